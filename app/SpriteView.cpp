#include "SpriteView.h"

#include <QPainter>

#include "AccessibleRoles.h"

namespace {

QImage ShownPicture(const Bitmap& picture, std::optional<Color> transparent)
{
    QImage image(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
    for (std::int32_t y = 0; y < picture.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (std::int32_t x = 0; x < picture.width; ++x) {
            const Color c = picture.At(x, y);
            line[x] = (transparent && c == *transparent) ? 0u : (c | 0xFF000000u);
        }
    }
    return image;
}

}  // namespace

SpriteView::SpriteView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    AccessibleRoles::Install();
    model_.changed = [this] { Follow(); };
    Follow();
}

void SpriteView::Follow()
{
    const Bitmap& picture = model_.Picture();
    shown_ = ShownPicture(picture, model_.TransparentColor());  // 27 x 27: cheap to redo
    update();
    // Left and Top may be anywhere in 32 bits; a sprite wholly outside the client area is not
    // seen, and is kept out of Qt's geometry so that no coordinate overflows there.
    const QRect client = parentWidget() ? parentWidget()->rect() : QRect();
    const std::int64_t left = model_.Left(), top = model_.Top();
    const bool inside = left < client.width() && top < client.height() && left + picture.width > 0
                        && top + picture.height > 0;
    if (inside)
        setGeometry(static_cast<int>(left), static_cast<int>(top), picture.width, picture.height);
    setVisible(model_.Visible() && inside && !picture.Empty());
}

void SpriteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);  // solid blocks, as the drawing
    painter.drawImage(0, 0, shown_);
}
