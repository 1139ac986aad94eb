#include "BitBtn.h"

#include <QBitmap>
#include <QImage>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "Pictures.h"

namespace {

constexpr int kPicture = 18;  // each half of a strip is 18 x 18
constexpr int kSpacing = 4;   // between picture and caption

// One half of a 36 x 18 strip, the strip's bottom-left colour made transparent. Null if the
// strip has the wrong size.
QPixmap loadHalf(BitBtn::Kind kind, bool enabled)
{
    const QImage strip = kind == BitBtn::bkClose ? Pictures::CloseStrip() : Pictures::HelpStrip();
    if (strip.width() != 2 * kPicture || strip.height() != kPicture) return {};
    const QImage half = strip.copy(enabled ? 0 : kPicture, 0, kPicture, kPicture)
                            .convertToFormat(QImage::Format_ARGB32);
    QPixmap picture = QPixmap::fromImage(half);
    picture.setMask(QBitmap::fromImage(
        half.createMaskFromColor(strip.pixel(0, kPicture - 1), Qt::MaskInColor)));
    return picture;
}

// The pictures are pixel art: on a high-density screen each of their pixels becomes a block of
// device pixels (of one or two at a fractional scale), never a blend, and the picture starts on
// a device pixel. The style may leave smooth scaling on.
void drawSharp(QPainter& p, QPoint at, const QPixmap& picture)
{
    const qreal ratio = p.device()->devicePixelRatioF();
    const QSize device(qRound(picture.width() * ratio), qRound(picture.height() * ratio));
    QPixmap scaled = picture.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    scaled.setDevicePixelRatio(ratio);
    const QTransform toDevice = p.deviceTransform();
    const QPointF corner = toDevice.map(QPointF(at));
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawPixmap(toDevice.inverted().map(QPointF(qRound(corner.x()), qRound(corner.y()))), scaled);
    p.restore();
}

}  // namespace

BitBtn::BitBtn(Kind kind, const QString& caption, QWidget* parent)
    : PushButton(caption, parent), kind_(kind), enabledPicture_(loadHalf(kind, true)),
      disabledPicture_(loadHalf(kind, false))
{
    if (kind_ == bkClose)
        connect(this, &QAbstractButton::clicked, this, [this] { window()->close(); });
}

void BitBtn::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, option);

    // Picture and caption as one centred pair, shifted like a label while the button is down.
    const QPixmap& picture = isEnabled() ? enabledPicture_ : disabledPicture_;
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int textWidth = option.fontMetrics.size(Qt::TextShowMnemonic, caption).width();
    int left = contents.left() + (contents.width() - (kPicture + kSpacing + textWidth)) / 2;
    int top = contents.top() + (contents.height() - kPicture) / 2;
    if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
        const int dx = style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this);
        const int dy = style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this);
        left += dx;
        top += dy;
    }
    if (!picture.isNull()) drawSharp(p, QPoint(left, top), picture);
    const QRect textRect(left + kPicture + kSpacing, top, textWidth, kPicture);
    p.drawItemText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                   option.palette, isEnabled(), caption, QPalette::ButtonText);
}
