#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QTest>

#include "Application.h"
#include "Pictures.h"

// The program decodes its pictures from the XPM data compiled into it; the test reads the same
// files through Qt's image reader (compiled into the test as resources), and the two must agree
// pixel for pixel, transparency included.
class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void samePixelsAsTheFile_data()
    {
        QTest::addColumn<QImage>("decoded");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("MAINICON") << Pictures::MainIcon() << ":/MAINICON.xpm" << QSize(32, 32);
        QTest::newRow("BBCLOSE") << Pictures::CloseStrip() << ":/BBCLOSE.xpm" << QSize(36, 18);
        QTest::newRow("BBHELP") << Pictures::HelpStrip() << ":/BBHELP.xpm" << QSize(36, 18);
    }

    void samePixelsAsTheFile()
    {
        QFETCH(QImage, decoded);
        QFETCH(QString, file);
        QFETCH(QSize, size);
        const QImage read(file);
        QVERIFY2(!read.isNull(), qPrintable(file));
        QCOMPARE(decoded.size(), size);
        QCOMPARE(decoded.hasAlphaChannel(), read.hasAlphaChannel());
        QCOMPARE(decoded.convertToFormat(QImage::Format_ARGB32),
                 read.convertToFormat(QImage::Format_ARGB32));
    }

    // The icon in the task list: the whole picture at 32 x 32, its transparent corners too.
    void applicationIconIsMainIcon()
    {
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
        const QImage shown = icon.pixmap(QSize(32, 32)).toImage();
        const QImage file(QStringLiteral(":/MAINICON.xpm"));
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
                 file.convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
    }
};

int main(int argc, char** argv)
{
    Application app(argc, argv);  // sets the icon, as at start-up
    PicturesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "Pictures_test.moc"
