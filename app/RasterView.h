#pragma once

#include <memory>

#include <QWidget>

class Raster;

// The drawing area P: shows its raster one to one from its top-left corner. The raster is made
// at the widget's size by the first call of Canvas(), all white with its current point at (0, 0).
class RasterView : public QWidget {
    Q_OBJECT
public:
    explicit RasterView(QWidget* parent);
    ~RasterView() override;

    Raster& Canvas();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::unique_ptr<Raster> raster_;
};
