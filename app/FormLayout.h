#pragma once

#include <QRect>
#include <QString>

#include "Layout.h"
#include "Windows1252.h"

// The shared layout in Qt's terms.
inline QRect Geometry(const LayoutRect& r)
{
    return {r.left, r.top, r.width, r.height};
}

inline QString Caption(const ControlLayout& control)
{
    return FromWindows1252(control.caption);
}
