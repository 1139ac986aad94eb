#include <cmath>
#include <functional>
#include <vector>

#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include "Application.h"
#include "BitBtn.h"
#include "CommandEdit.h"
#include "FormLayout.h"
#include "Label.h"
#include "MainWindowFixture.h"
#include "PushButton.h"
#include "Raster.h"
#include "RasterView.h"
#include "SpriteView.h"
#include "TForm1.h"
#include "TForm2.h"
#include "Turtle.h"

// The windows on a high-density screen: QT_SCALE_FACTOR (2 unless the run sets another) scales
// them as a whole; the drawing, the sprite and the button pictures show each of their pixels as
// a solid block of device pixels; the text is drawn at the device's resolution and fits.
namespace {

QRgb Opaque(QRgb c)
{
    return c | 0xFF000000u;
}

// The pixels of a picture that a device pixel may show when the picture is scaled up by a ratio
// with nearest-neighbour sampling: the one its centre lies in, or either of two when the centre
// falls on their common edge (at 1.5, every third device pixel).
struct Source {
    int first;
    int last;
};
Source SourceOf(int device, qreal ratio)
{
    const double centre = (device + 0.5) / ratio;
    const int inside = static_cast<int>(std::floor(centre));
    return centre == inside ? Source {inside - 1, inside} : Source {inside, inside};
}

// Whether a device pixel shows one of the colours of the logical pixels it may show; colour()
// gives 0 for a pixel that may show anything (a transparent one).
bool ShowsOneOf(QRgb shown, Source x, Source y, const std::function<QRgb(int, int)>& colour)
{
    for (int sy = y.first; sy <= y.last; ++sy)
        for (int sx = x.first; sx <= x.last; ++sx)
            if (const QRgb c = colour(sx, sy); c == 0 || c == Opaque(shown)) return true;
    return false;
}

// Device pixels that differ from their neighbour within the same logical pixel, at a whole
// scale: there are none in a picture drawn at logical resolution and scaled up.
int DetailFinerThanALogicalPixel(const QImage& image, int scale)
{
    int finer = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x + 1 < image.width(); ++x)
            finer += (x + 1) % scale != 0 && image.pixel(x, y) != image.pixel(x + 1, y);
    return finer;
}

}  // namespace

class HighDpiTest : public QObject, MainWindowFixture {
    Q_OBJECT

private:
    qreal scale = 1;
    int wholeScale = 0;  // the scale if it is a whole number, else 0

    static QImage Grab(QWidget* w)
    {
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // What the window shows at a logical point of the drawing area: the sprite's picture where it
    // is not transparent, the raster elsewhere.
    QRgb Expected(int x, int y) const
    {
        const SpriteModel& sprite = form->T1->Model();
        const Bitmap& picture = sprite.Picture();
        const int sx = x - sprite.Left(), sy = y - sprite.Top();
        if (sprite.Visible() && sx >= 0 && sy >= 0 && sx < picture.width && sy < picture.height
            && picture.At(sx, sy) != sprite.TransparentColor())
            return Opaque(picture.At(sx, sy));
        return Opaque(form->P->Canvas().Image().At(x - 8, y - 8));
    }

    // Whether the enabled picture of a bitmap button appears in its grab as solid blocks of its own
    // colours, starting on some device pixel.
    bool ShowsItsPictureSharp(BitBtn* button, const QString& strip) const
    {
        const QImage picture =
            QImage(strip).copy(0, 0, 18, 18).convertToFormat(QImage::Format_RGB32);
        const QRgb transparent = picture.pixel(0, 17);
        const auto colour = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= 18 || y >= 18) return QRgb(0);
            const QRgb c = picture.pixel(x, y);
            return c == transparent ? QRgb(0) : c;
        };
        const QImage shown = Grab(button);
        const int size = qRound(18 * scale);
        const qreal ratio = size / 18.0;
        for (int top = 0; top + size <= shown.height(); ++top)
            for (int left = 0; left + size <= shown.width(); ++left) {
                bool all = true;
                for (int y = 0; all && y < size; ++y)
                    for (int x = 0; all && x < size; ++x)
                        all = ShowsOneOf(shown.pixel(left + x, top + y), SourceOf(x, ratio),
                                         SourceOf(y, ratio), colour);
                if (all) return true;
            }
        return false;
    }

private slots:
    void initTestCase()
    {
        scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
        QVERIFY(scale > 1);
        wholeScale = scale == std::floor(scale) ? static_cast<int>(scale) : 0;
    }

    void init() { OpenWindows(); }

    void cleanup() { CloseWindows(); }

    void theWholeWindowScales()
    {
        QCOMPARE(form->devicePixelRatioF(), scale);
        const FormLayout& main = Form1Layout::kForm;
        const LayoutRect& p = Form1Layout::kP.rect;
        // logical pixels, as at scale 1
        QCOMPARE(form->size(), QSize(main.clientWidth, main.clientHeight));
        QCOMPARE(form->P->geometry(), Geometry(p));
        QCOMPARE(form->P->Canvas().Width(), p.width);
        QCOMPARE(form->P->Canvas().Height(), p.height);
        QCOMPARE(Grab(form).size(),
                 QSize(qRound(main.clientWidth * scale), qRound(main.clientHeight * scale)));
        QCOMPARE(help->size(),
                 QSize(Form2Layout::kForm.clientWidth, Form2Layout::kForm.clientHeight));
    }

    // "AV 100" draws column 332 of the raster, window column 340, from row 180 up to 81; the
    // sprite covers the top of it. At scale 2 that is two device columns of black, white beside.
    void aDrawnLineIsSolidBlackBetweenWhite()
    {
        Type(QStringLiteral("AV 100"));
        const QImage window = Grab(form);
        int black = 0;
        for (int x = qFloor(338 * scale); x < qCeil(343 * scale); ++x) {
            const Source column = SourceOf(x, scale);
            if (column.first != column.last) continue;  // on an edge: either side will do
            const QRgb expected = column.first == 340 ? kBlackPixel : kWhitePixel;
            black += expected == kBlackPixel;
            for (int y = qCeil(100 * scale); y < qFloor(189 * scale); ++y)
                QCOMPARE(Opaque(window.pixel(x, y)), expected);
        }
        if (scale == 2) QCOMPARE(black, 2);
        QVERIFY(black >= 1);
    }

    // Every device pixel of the drawing area shows the logical pixel it lies in, the sprite's
    // included: no blurring, no seams, and the sprite over the turtle's point as at scale 1.
    void theDrawingAndTheSpriteAreShownInSolidBlocks()
    {
        for (const char* line : {"AV 100", "DR 45", "AV 37", "GA 135", "RE 51"})
            Type(QString::fromLatin1(line));
        QVERIFY(!form->T1->Model().Picture().Empty());
        const QImage window = Grab(form);
        const QRect area(8, 8, 665, 361);
        const auto colour = [&](int x, int y) {
            return area.contains(x, y) ? Expected(x, y) : QRgb(0);
        };
        int wrong = 0;
        for (int y = 0; y < window.height(); ++y) {
            for (int x = 0; x < window.width(); ++x) {
                const Source sx = SourceOf(x, scale), sy = SourceOf(y, scale);
                if (!area.contains(sx.first, sy.first) || !area.contains(sx.last, sy.last))
                    continue;
                if (!ShowsOneOf(window.pixel(x, y), sx, sy, colour) && wrong++ < 5)
                    qWarning("device pixel (%d, %d) shows %08x", x, y, window.pixel(x, y));
            }
        }
        QCOMPARE(wrong, 0);
    }

    void buttonPicturesStaySharp()
    {
        help->show();
        QVERIFY(ShowsItsPictureSharp(form->BitBtn1, QStringLiteral(":/BBCLOSE.xpm")));
        QVERIFY(ShowsItsPictureSharp(form->BitBtn2, QStringLiteral(":/BBHELP.xpm")));
        QVERIFY(ShowsItsPictureSharp(help->BitBtn1, QStringLiteral(":/BBCLOSE.xpm")));
    }

    // Each label's text, drawn without its clip, lies wholly inside the label, and in finer detail
    // than a logical pixel.
    void labelTextIsSharpAndWhole_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("at start") << QStringList {};
        // The longest captions there are: a heading of three digits, positions of ten.
        QTest::newRow("long numbers") << QStringList {"DR 359", "AV -2147483647", "LC"};
    }

    void labelTextIsSharpAndWhole()
    {
        QFETCH(QStringList, lines);
        for (const QString& line : lines) Type(line);
        for (Label* label : {form->LabelCap, form->LabelX, form->LabelY, form->LabelCrayon}) {
            const QByteArray caption = label->Caption().toUtf8();
            const int margin = 8;
            QImage free((label->size() + QSize(2 * margin, 2 * margin)) * scale,
                        QImage::Format_RGB32);
            free.setDevicePixelRatio(scale);
            free.fill(Qt::white);
            {
                QPainter p(&free);
                p.setFont(label->font());
                p.setPen(Qt::black);
                p.drawText(QRect(QPoint(margin, margin), label->size() * 4),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, label->Caption());
            }
            QRect ink;
            for (int y = 0; y < free.height(); ++y)
                for (int x = 0; x < free.width(); ++x)
                    if (free.pixel(x, y) != kWhitePixel) ink |= QRect(x, y, 1, 1);
            // A glyph may reach left of its origin (the bold Y does, at every scale): that much
            // is the font's, as at scale 1.
            const qreal overhang =
                std::max(0.0, -QFontMetricsF(label->font()).leftBearing(label->Caption()[0]));
            const QRect inside(QPoint(qFloor((margin - overhang) * scale), qRound(margin * scale)),
                               QPoint(qRound((margin + label->width()) * scale) - 1,
                                      qRound((margin + label->height()) * scale) - 1));
            QVERIFY2(inside.contains(ink), caption.constData());
            if (wholeScale > 1)
                QVERIFY2(DetailFinerThanALogicalPixel(Grab(label), wholeScale) > 10,
                         caption.constData());
        }
    }

    void buttonCaptionsCommandLineAndHelpTextFit()
    {
        for (BitBtn* button : {form->BitBtn1, form->BitBtn2, help->BitBtn1})
            QVERIFY(button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() + 18
                        + 4
                    < button->width() - 12);
        QVERIFY(form->ButtonExec->fontMetrics().horizontalAdvance(form->ButtonExec->text())
                < form->ButtonExec->width() - 12);
        QVERIFY(form->Edit1->fontMetrics().height() + 4 <= form->Edit1->height());

        help->show();
        QPlainTextEdit* memo = help->Memo1;
        for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
            QCOMPARE(b.layout()->lineCount(), 1);
        QTextCursor end(memo->document());
        end.movePosition(QTextCursor::End);
        QVERIFY(memo->cursorRect(end).bottom() < memo->viewport()->height());
        if (wholeScale > 1) QVERIFY(DetailFinerThanALogicalPixel(Grab(memo), wholeScale) > 10);
    }
};

int main(int argc, char** argv)
{
    // The scale must be set before the application is made.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
    Application app(argc, argv);
    HighDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HighDpi_test.moc"
