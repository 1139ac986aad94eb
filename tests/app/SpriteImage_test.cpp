#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Failure.h"
#include "QtPictureLimits.h"
#include "SpriteImage.h"
#include "SpriteModel.h"
#include "WorkingDirectory.h"

namespace {

// A 40-byte-header BMP file of width x height (negative: top-down) at 24 bits with the pixel
// data as given and nothing else; its image size field holds the data's length.
std::vector<char> Bmp24(std::int32_t width, std::int32_t height, const std::string& data)
{
    std::vector<char> out = {'B', 'M'};
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)  // little-endian, zeros past the value's four bytes
            out.push_back(i < 4 ? static_cast<char>(value >> (8 * i)) : '\0');
    };
    put(0, 12);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(static_cast<std::uint32_t>(data.size()), 4);
    put(0, 16);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

void Write(const char* name, const std::vector<char>& bytes)
{
    std::ofstream(name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// "Kind: message" of what CheckCanMake throws, or "can make".
QString Outcome(std::int32_t width, std::int32_t height)
{
    try {
        QtPictureLimits::Instance().CheckCanMake(width, height);
    } catch (const Exception& failure) {
        return QString::fromLatin1(failure.Kind()) + ": " + QString::fromLatin1(failure.Message());
    }
    return QStringLiteral("can make");
}

// The process's data size, from /proc/self/status (VmData), in bytes.
std::uint64_t DataSize()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        std::uint64_t kib = 0;
        if (key == "VmData:" && status >> kib) return kib * 1024;
    }
    return 0;
}

}  // namespace

// What the Qt program can hold as a sprite picture, and the image of the part of it that shows.
class SpriteImageTest : public QObject {
    Q_OBJECT

private slots:
    void limits_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("a line of 2^31 bits")
            << 67108864 << 1 << "EInvalidGraphic: Bitmap image is not valid";
        QTest::newRow("a line just under") << 67108863 << 1 << "can make";
        QTest::newRow("the reader's largest square") << 8192 << 8192 << "can make";
        QTest::newRow("one pixel") << 1 << 1 << "can make";
    }

    void limits()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, outcome);
        QCOMPARE(Outcome(width, height), outcome);
    }

    // A process allowed little more memory than it has cannot hold the picture: said before any
    // of it is allocated.
    void picturesBeyondTheMemoryLeft()
    {
#ifdef __SANITIZE_ADDRESS__
        QSKIP("AddressSanitizer's shadow memory counts as the process's data");
#endif
        rlimit saved {};
        QVERIFY(getrlimit(RLIMIT_DATA, &saved) == 0);
        rlimit lowered = saved;
        lowered.rlim_cur = DataSize() + (std::uint64_t {64} << 20);
        QVERIFY(lowered.rlim_cur < saved.rlim_cur);
        QVERIFY(setrlimit(RLIMIT_DATA, &lowered) == 0);
        rlimit now {};
        if (getrlimit(RLIMIT_DATA, &now) != 0 || now.rlim_cur != lowered.rlim_cur) {
            QVERIFY(setrlimit(RLIMIT_DATA, &saved) == 0);
            QSKIP("the limit is not applied here (qemu-user keeps memory limits to itself)");
        }
        const QString big = Outcome(8192, 8192);
        const QString small = Outcome(1024, 1024);
        QVERIFY(setrlimit(RLIMIT_DATA, &saved) == 0);
        QCOMPARE(big, QStringLiteral("EOutOfMemory: Out of memory"));
        QCOMPARE(small, QStringLiteral("can make"));
    }

    // A 8192 x 8192 picture whose file holds only the top row's first 100 pixels (red): the rest
    // is black, its transparent colour. The image is the part inside the client area.
    void imageOfThePartShown_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<QRect>("shown");
        QTest::addColumn<int>("redPixels");
        QTest::newRow("at the start place") << 332 << 180 << QRect(332, 180, 356, 290) << 100;
        QTest::newRow("its corner off the top left") << -50 << -1 << QRect(0, 0, 688, 470) << 0;
        QTest::newRow("its top row showing from x 0") << -50 << 0 << QRect(0, 0, 688, 470) << 50;
        QTest::newRow("at the bottom right pixel") << 687 << 469 << QRect(687, 469, 1, 1) << 1;
        QTest::newRow("wholly outside") << 688 << 0 << QRect() << 0;
        QTest::newRow("far outside") << INT32_MIN << INT32_MIN << QRect() << 0;
    }

    void imageOfThePartShown()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(QRect, shown);
        QFETCH(int, redPixels);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const WorkingDirectory in(folder.path());
        std::string row;
        for (int i = 0; i < 100; ++i) row += std::string("\0\0\xFF", 3);  // blue, green, red
        Write("Tortue090.bmp", Bmp24(8192, -8192, row));
        SpriteModel sprite(&QtPictureLimits::Instance());
        sprite.LoadFromFile("Tortue090.bmp");
        QCOMPARE(sprite.Width(), 8192);
        sprite.SetLeft(left);
        sprite.SetTop(top);
        const PixelRect rect = sprite.VisibleIn(688, 470);
        QCOMPARE(QRect(rect.left, rect.top, rect.width, rect.height), shown);
        const QImage image = SpriteImage(sprite, rect);
        QCOMPARE(image.size(), shown.size());
        int red = 0, other = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (pixel == qRgb(255, 0, 0))
                    ++red;
                else if (qAlpha(pixel) != 0)
                    ++other;
            }
        QCOMPARE(red, redPixels);
        QCOMPARE(other, 0);  // all the rest is the transparent black
    }

    // Inputs on which the sprite fuzzer, or a user, once found a fault: each now loads or fails
    // with a message, and the image of every part shown is made.
    void fuzzRegressionsLoadOrFailCleanly()
    {
        const QDir regressions(
            QDir::current().filePath(QStringLiteral("../fuzz/regressions/sprite")));
        QVERIFY(regressions.exists());
        for (const QString& name : regressions.entryList(QDir::Files)) {
            SpriteModel sprite(&QtPictureLimits::Instance());
            try {
                sprite.LoadFromFile(regressions.filePath(name).toStdString());
            } catch (const Exception& failure) {
                QVERIFY2(!failure.Message().empty(), qPrintable(name));
                continue;
            }
            for (const int left : {332, -sprite.Width() + 1, 687}) {
                sprite.SetLeft(left);
                const PixelRect rect = sprite.VisibleIn(688, 470);
                QCOMPARE(SpriteImage(sprite, rect).isNull(), rect.Empty());
            }
        }
    }
};

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    SpriteImageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SpriteImage_test.moc"
