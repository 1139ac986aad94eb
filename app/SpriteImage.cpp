/*
 * Has the sprite paint the shown part straight into a new image's pixels.
 */
#include "SpriteImage.h"

QImage SpriteImage(const SpriteModel& sprite, const PixelRect& shown)
{
    if (shown.Empty()) return {};
    QImage image(shown.width, shown.height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    // A new QImage's pixels are uninitialised, so they are cleared first.
    image.fill(Qt::transparent);
    sprite.PaintOnto({reinterpret_cast<std::uint32_t*>(image.bits()), shown.left, shown.top,
                      shown.width, shown.height, image.bytesPerLine() / 4});
    return image;
}
