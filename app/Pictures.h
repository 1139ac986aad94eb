#pragma once

#include <QImage>

// The icon and the button pictures, compiled into the program as XPM data and decoded from
// memory by Qt's own XPM reader: no file, no image-format plug-in and no resource look-up.
namespace Pictures {

QImage MainIcon();    // MAINICON: 32 x 32, transparent around the disc
QImage CloseStrip();  // BBCLOSE: 36 x 18, the enabled and the disabled picture side by side
QImage HelpStrip();   // BBHELP: the same for the help button

}  // namespace Pictures
