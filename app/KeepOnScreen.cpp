/*
 * Fits a window into its screen's work area twice: at installation, then from an event filter at
 * the first show event, after which the filter removes and deletes itself.
 */
#include "KeepOnScreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "Placement.h"

KeepOnScreen::KeepOnScreen(QWidget* window) : QObject(window) { }

void KeepOnScreen::Install(QWidget* window)
{
    Fit(window);
    window->installEventFilter(new KeepOnScreen(window));
}

bool KeepOnScreen::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Show) {
        auto* window = static_cast<QWidget*>(watched);
        window->removeEventFilter(this);  // the first showing only
        Fit(window);
        // Deferred, because this object is still inside its own event handler.
        deleteLater();
    }
    return false;
}

void KeepOnScreen::Fit(QWidget* window)
{
    const QRect frame = window->frameGeometry();
    QScreen* screen = QGuiApplication::screenAt(frame.topLeft());  // the one it stands on
    // screenAt gives null when the corner lies on no screen, for instance left of them all.
    if (!screen) screen = window->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const LayoutRect place = FitIntoWorkArea({frame.x(), frame.y(), frame.width(), frame.height()},
                                             {area.x(), area.y(), area.width(), area.height()});
    if (place.left != frame.x() || place.top != frame.y()) window->move(place.left, place.top);
}
