#include "SpriteView.h"

#include <QPainter>

#include "AccessibleRoles.h"
#include "QtPictureLimits.h"
#include "SpriteImage.h"

SpriteView::SpriteView(QWidget* parent) : QWidget(parent), model_(&QtPictureLimits::Instance())
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    AccessibleRoles::Install();
    model_.changed = [this] { Follow(); };
    Follow();
}

void SpriteView::Follow()
{
    // Left, Top and the picture's size may be anything in 32 bits: the widget only ever covers
    // the part inside the client area, so that no coordinate overflows in Qt's geometry and no
    // widget is larger than the window.
    const QRect client = parentWidget() ? parentWidget()->rect() : QRect();
    shown_ = model_.VisibleIn(client.width(), client.height());
    if (!shown_.Empty()) setGeometry(shown_.left, shown_.top, shown_.width, shown_.height);
    setVisible(!shown_.Empty());
    update();
}

void SpriteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);  // solid blocks, as the drawing
    painter.drawImage(0, 0, SpriteImage(model_, shown_));
}
