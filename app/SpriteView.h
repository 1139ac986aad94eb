#pragma once

#include <QImage>
#include <QWidget>

#include "SpriteModel.h"

// The turtle sprite T1: a child of the main window placed at the model's Left and Top in client
// coordinates, at its picture's size, painted without the transparent-colour pixels.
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
    QImage shown_;  // the picture with its transparent colour at alpha 0
};
