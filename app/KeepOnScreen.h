#pragma once

#include <QObject>

class QWidget;

// Keeps a top-level window wholly in its screen's work area: where it stands when it fits, else
// moved just enough. It fits the window at once, with the client area standing for the frame,
// and again when the window first shows, with the frame that the platform then gives it.
class KeepOnScreen final : public QObject {
    Q_OBJECT
public:
    static void Install(QWidget* window);  // owned by the window

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit KeepOnScreen(QWidget* window);
    static void Fit(QWidget* window);
};
