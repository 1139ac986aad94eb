#pragma once

#include <QPushButton>

// A button as the program's windows need it: never a default button; Enter and the space bar
// click it while it has the focus; the arrow keys move the focus to the previous or next control
// of the tab chain; its accelerator (Alt+letter anywhere in its window, or the letter alone while
// any button of the window has the focus) clicks it without moving the focus.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(const QString& caption, QWidget* parent);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
};
