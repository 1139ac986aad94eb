// Writes the program icon as a PNG of the given size: export_icon ICON.xpm SIZE OUT.png
// The icon is pixel art, so it is only ever enlarged by whole factors, pixel for pixel.
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: export_icon ICON.xpm SIZE OUT.png\n");
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[3]);
    bool sizeOk = false;
    const int size = QString::fromLocal8Bit(argv[2]).toInt(&sizeOk);

    QImage icon;
    if (!icon.load(in)) {
        std::fprintf(stderr, "export_icon: cannot read %s as a picture\n", argv[1]);
        return 1;
    }
    if (icon.width() != icon.height()) {
        std::fprintf(stderr, "export_icon: %s is %dx%d, not square\n", argv[1], icon.width(),
                     icon.height());
        return 1;
    }
    if (!sizeOk || size < icon.width() || size % icon.width() != 0) {
        std::fprintf(stderr, "export_icon: size %s is not a whole multiple of %d\n", argv[2],
                     icon.width());
        return 1;
    }

    icon = icon.convertToFormat(QImage::Format_ARGB32);
    const int factor = size / icon.width();
    QImage scaled(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) scaled.setPixel(x, y, icon.pixel(x / factor, y / factor));
    if (!scaled.save(out, "PNG")) {
        std::fprintf(stderr, "export_icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
