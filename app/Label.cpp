#include "Label.h"

#include <QPainter>

#include "AccessibleRoles.h"

Label::Label(const QString& caption, const QFont& font, QWidget* parent) : QWidget(parent) {
    setFont(font);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    AccessibleRoles::Install();
    SetCaption(caption);
}

void Label::SetCaption(const QString& caption) {
    caption_ = caption;
    // Qt tells a screen reader of every setting, even of the same text.
    if (caption != accessibleName()) setAccessibleName(caption);
    resize(sizeHint());
    update();
}

QSize Label::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(caption_), metrics.height()};
}

void Label::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
}
