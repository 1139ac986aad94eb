#pragma once

// Wires the page's events to the two windows and the error box: each click by the control's id,
// every key through the window that has the focus, each inside the one catch point.
void ConnectEvents();
