#pragma once

#include <QImage>
#include <QWidget>

#include "SpriteModel.h"

// The part of the sprite that the client area shows, as an image of that part's size: opaque
// where the picture is, alpha 0 at its transparent colour. Empty when nothing shows.
QImage SpriteImage(const SpriteModel& sprite, const PixelRect& shown);

// The turtle sprite T1: a child of the main window over the part of the sprite's rectangle that
// lies in the client area, painted without the transparent-colour pixels.
class SpriteView : public QWidget {
    Q_OBJECT
public:
    explicit SpriteView(QWidget* parent);

    SpriteModel& Model() { return model_; }
    const SpriteModel& Model() const { return model_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void Follow();  // takes the model's position, visibility and picture

    SpriteModel model_;
    PixelRect shown_;  // the client-area rectangle the widget covers
};
