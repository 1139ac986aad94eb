#pragma once

#include <QWidget>

#include "SpriteModel.h"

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
