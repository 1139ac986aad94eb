#pragma once

// Qt presents a widget of its own making as a bare pane to screen readers. This gives the
// program's own windows and controls their roles: the main window is a window, a Label is static
// text, the drawing area and the sprite are graphics. Names and descriptions are the widgets'
// accessible name and description.
class AccessibleRoles {
public:
    static void Install();  // may be called any number of times
};
