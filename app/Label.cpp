#include "Label.h"

#include <QPainter>
#include <QtMath>

#include "AccessibleRoles.h"

Label::Label(const QString& caption, const QFont& font, QWidget* parent) : QWidget(parent)
{
    setFont(font);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    AccessibleRoles::Install();
    SetCaption(caption);
}

void Label::SetCaption(const QString& caption)
{
    caption_ = caption;
    // Qt tells a screen reader of every setting, even of the same text.
    if (caption != accessibleName()) setAccessibleName(caption);
    resize(sizeHint());
    update();
}

QSize Label::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QSize whole(metrics.horizontalAdvance(caption_), metrics.height());
    if (devicePixelRatioF() == 1) return whole;
    // On a high-density screen the text is drawn to a fraction of a logical pixel, which whole
    // metrics round away: a descender's last device row would be cut off.
    const QFontMetricsF exact(font());
    return whole.expandedTo(QSize(qCeil(exact.horizontalAdvance(caption_)), qCeil(exact.height())));
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
}
