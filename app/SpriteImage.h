#pragma once

#include <QImage>

#include "SpriteModel.h"

// The part of the sprite that the client area shows, as an image of that part's size: opaque
// where the picture is, alpha 0 at its transparent colour. Null when nothing shows. Its cost is
// that of the part shown, whatever the picture's size.
QImage SpriteImage(const SpriteModel& sprite, const PixelRect& shown);
