// What the Qt program does with a picture file: the sprite loads it from the working directory
// with the Qt program's limits, then the parts the client area shows, at places on every side of
// it, are made into images and painted as the window paints them, on Qt's offscreen platform.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "Failure.h"
#include "QtPictureLimits.h"
#include "SpriteImage.h"
#include "SpriteModel.h"

namespace {

constexpr int kClientWidth = 688;
constexpr int kClientHeight = 470;

void Check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_sprite";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    // The picture is read by bare name, as the program reads it: from a folder of our own.
    static std::string folder = "/tmp/fuzz_sprite.XXXXXX";
    Check(mkdtemp(folder.data()) != nullptr && chdir(folder.c_str()) == 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QImage window(kClientWidth, kClientHeight, QImage::Format_ARGB32_Premultiplied);
    std::FILE* file = std::fopen("Tortue090.bmp", "wb");
    Check(file != nullptr);
    Check(size == 0 || std::fwrite(data, 1, size, file) == size);
    Check(std::fclose(file) == 0);

    SpriteModel sprite(&QtPictureLimits::Instance());
    try {
        sprite.LoadFromFile("Tortue090.bmp");
    } catch (const Exception& failure) {
        Check(*failure.what() != '\0');  // the error box would show nothing
        return 0;
    }
    const std::int32_t w = sprite.Width(), h = sprite.Height();
    QPainter painter(&window);
    for (const auto& [left, top] : {std::pair {332, 180}, std::pair {-w + 1, -h + 1},
                                    std::pair {kClientWidth - 1, kClientHeight - 1},
                                    std::pair {-7, 100}, std::pair {INT32_MIN, INT32_MAX}}) {
        sprite.SetLeft(left);
        sprite.SetTop(top);
        const PixelRect shown = sprite.VisibleIn(kClientWidth, kClientHeight);
        const QImage image = SpriteImage(sprite, shown);
        Check(image.isNull() == shown.Empty());
        if (shown.Empty()) continue;
        Check(image.width() == shown.width && image.height() == shown.height);
        Check(shown.width <= kClientWidth && shown.height <= kClientHeight);
        painter.drawImage(shown.left, shown.top, image);
    }
    return 0;
}
