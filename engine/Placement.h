#pragma once

#include "Layout.h"

// Where a window stands on the screen: its designed place when its whole outer frame fits in the
// work area (the screen less the task bar and the docks), otherwise moved just enough on each
// axis to lie inside it. A window larger than the work area on an axis takes the area's left or
// top edge there, so that its caption and its left edge stay on the screen.
LayoutRect FitIntoWorkArea(const LayoutRect& window, const LayoutRect& workArea);
