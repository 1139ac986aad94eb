#include "PushButton.h"

#include <QKeyEvent>
#include <QShortcutEvent>

namespace {

// The key of a button's accelerator letter ("&Fermer" gives Qt::Key_F), or 0 without one.
int accelKey(const QAbstractButton& button)
{
    const QKeySequence mnemonic = button.shortcut();
    return mnemonic.isEmpty() ? 0 : mnemonic[0].key();
}

bool isPlain(const QKeyEvent& e)
{
    return (e.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isLetterTyped(const QKeyEvent& e)
{
    const Qt::KeyboardModifiers m = e.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return m == Qt::NoModifier && e.text().size() == 1 && e.text()[0].isLetter();
}

}  // namespace

PushButton::PushButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // In a dialog a push button would become the default one as soon as it had the focus.
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

bool PushButton::event(QEvent* e)
{
    // Qt's own accelerator handling animates the click later and may take the focus; here
    // Alt+letter is one immediate click and the focus stays where it is.
    if (e->type() == QEvent::Shortcut) {
        auto* se = static_cast<QShortcutEvent*>(e);
        if (se->key() == shortcut() && !se->isAmbiguous()) {
            if (isEnabled()) click();
            return true;
        }
    }
    return QPushButton::event(e);
}

void PushButton::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && isPlain(*e)) {
        e->accept();
        click();
        return;
    }
    if (isPlain(*e) && (key == Qt::Key_Left || key == Qt::Key_Up)) {
        e->accept();
        focusPreviousChild();
        return;
    }
    if (isPlain(*e) && (key == Qt::Key_Right || key == Qt::Key_Down)) {
        e->accept();
        focusNextChild();
        return;
    }
    if (isLetterTyped(*e)) {
        // On a button a letter alone stands for its Alt+letter: the first button of this window
        // that carries it as accelerator is clicked; any other letter does nothing.
        e->accept();
        for (PushButton* b : window()->findChildren<PushButton*>()) {
            if (b->window() == window() && b->isVisible() && b->isEnabled()
                && accelKey(*b) == key) {
                b->click();
                return;
            }
        }
        return;
    }
    QPushButton::keyPressEvent(e);
}

void PushButton::keyReleaseEvent(QKeyEvent* e)
{
    // Enter acts on the press; its release must not reach the window.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isPlain(*e)) {
        e->accept();
        return;
    }
    QPushButton::keyReleaseEvent(e);
}
