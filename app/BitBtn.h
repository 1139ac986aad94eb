#pragma once

#include <QPixmap>

#include "PushButton.h"

// A bitmap button: an 18 x 18 picture 4 pixels left of the caption, the pair centred; the
// picture is the enabled or the disabled half of a 36 x 18 strip whose olive is transparent.
class BitBtn : public PushButton {
    Q_OBJECT
public:
    enum Kind { bkClose, bkHelp };
    BitBtn(Kind kind, const QString& caption, QWidget* parent);
    // bkClose: a click closes the window that holds the button; no clicked handler is needed.

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Kind kind_;
    QPixmap enabledPicture_;   // left half of the strip
    QPixmap disabledPicture_;  // right half
};
