#include "RasterView.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include "AccessibleRoles.h"
#include "Raster.h"

RasterView::RasterView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    AccessibleRoles::Install();
}

RasterView::~RasterView() = default;

Raster& RasterView::Canvas()
{
    if (!raster_) {
        raster_ = std::make_unique<Raster>(width(), height());
        // Qt merges the requests of one command into a single repaint after it returns.
        raster_->repaintRequested = [this] { update(); };
    }
    return *raster_;
}

void RasterView::paintEvent(QPaintEvent* e)
{
    QPainter painter(this);
    if (!raster_) {
        painter.fillRect(e->rect(), palette().window());
        return;
    }
    // Until the first drawing the raster is all white and its pixels are not written out: the
    // same white, on the same device pixels, from a single pixel stretched over its area.
    if (raster_->Blank()) {
        QImage white(1, 1, QImage::Format_RGB32);
        white.fill(kWhite);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(0, 0, raster_->Width(), raster_->Height()), white);
        return;
    }
    const Bitmap& image = raster_->Image();
    // The raster's 0xFFRRGGBB pixels are QImage's RGB32 layout: wrap them, no copy.
    const QImage view(reinterpret_cast<const uchar*>(image.pixels.data()), image.width,
                      image.height, static_cast<qsizetype>(image.width) * 4, QImage::Format_RGB32);
    // On a high-density screen every pixel becomes a solid block, never a blend of black and
    // white. The whole image is drawn, clipped to the region: at a fractional scale a part
    // drawn from its own corner could fall on other device pixels than the rest.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(0, 0, view);
}
