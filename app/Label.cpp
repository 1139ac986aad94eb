#include "Label.h"

#include <QPainter>

Label::Label(const QString& caption, const QFont& font, QWidget* parent) : QWidget(parent) {
    setFont(font);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetCaption(caption);
}

void Label::SetCaption(const QString& caption) {
    caption_ = caption;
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
