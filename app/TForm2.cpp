#include "TForm2.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "BitBtn.h"
#include "Fonts.h"
#include "FormLayout.h"
#include "HelpText.h"

TForm2* Form2 = nullptr;

namespace {

constexpr int kCancel = 2;  // the result of every showing

// Makes the window the active one at once, as a deactivation and activation would, without waiting
// for the window system: QWidget::activateWindow() only asks, and the answer comes later, after the
// keys the user has already typed. Qt 6.5 marks QApplication::setActiveWindow as deprecated for
// that difference; here the difference is the point.
void ActivateNow(QWidget* window)
{
    window->activateWindow();
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
}

}  // namespace

TForm2::TForm2(QWidget* mainWindow) : QDialog(nullptr), mainWindow_(mainWindow)
{
    // Owned by the application, not by the main window: no parent, so Qt neither centres it on
    // the main window by itself nor ties their stacking.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_QuitOnClose, false);
    namespace L = Form2Layout;
    setWindowTitle(FromWindows1252(L::kForm.caption));
    setFixedSize(L::kForm.clientWidth, L::kForm.clientHeight);
    move(L::kForm.left, L::kForm.top);  // replaced by the centred place before the first showing
    setFont(WindowFont());
    QPalette face = palette();  // the window face is the desktop's button face colour
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(Geometry(L::kMemo1.rect));
    Memo1->setFont(FixedsysFont());  // 8 pixels a character: the longest line fits unwrapped
    Memo1->setPlainText(FromWindows1252(HelpText("\n")));
    Memo1->setReadOnly(true);
    // Read-only still lets the caret move and text be selected from the keyboard.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WordWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    Memo1->setUndoRedoEnabled(false);
    Memo1->setAccessibleName(QStringLiteral("Aide : liste des commandes"));
    // The window is described by its text: a screen reader reads the list of commands as the
    // window opens, before the focused button.
    setAccessibleDescription(Memo1->toPlainText());

    BitBtn1 = new BitBtn(BitBtn::bkClose, Caption(L::kBitBtn1), this);
    BitBtn1->setGeometry(Geometry(L::kBitBtn1.rect));

    setTabOrder(BitBtn1, Memo1);
}

int TForm2::ShowModal()
{
    if (isVisible()) return kCancel;

    QWidget* previous = QApplication::activeWindow();
    QWidget* previousFocus = previous ? previous->focusWidget() : nullptr;

    if (!placed_) {
        placeOnMainWindow();
        placed_ = true;
        lastFocus_ = BitBtn1;
    }
    if (lastFocus_) lastFocus_->setFocus(Qt::ActiveWindowFocusReason);

    show();
    // Take the activation now, not when the desktop gets round to it: keys go here from the
    // start, and the other windows lose the focus as on a deactivation before they are
    // disabled (losing it to a disabling, a line edit would drop its selection).
    ActivateNow(this);

    QList<QPointer<QWidget>> disabled;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible() && w->isEnabled()) {
            w->setEnabled(false);
            disabled.append(w);
        }
    }

    exec();

    const bool wasActive = QApplication::activeWindow() == this || !QApplication::activeWindow();
    if (isVisible())  // the loop ended because the program is ending
        done(Rejected);
    for (const QPointer<QWidget>& w : disabled) {
        if (w) w->setEnabled(true);
    }
    // Without a window manager nobody gives the activation back.
    if (wasActive && previous && previous->isVisible()) {
        ActivateNow(previous);
        if (previousFocus && previousFocus->window() == previous && previousFocus->isEnabled())
            previousFocus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return kCancel;
}

void TForm2::done(int r)
{
    // Hiding moves the focus about inside the window; remember it before.
    lastFocus_ = focusWidget() ? focusWidget() : static_cast<QWidget*>(BitBtn1);
    QDialog::done(r);
}

void TForm2::keyPressEvent(QKeyEvent* e)
{
    // No cancel button and no default button: Escape and Enter that reach the window do nothing.
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: e->accept(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void TForm2::placeOnMainWindow()
{
    if (!mainWindow_) return;
    const QRect main = mainWindow_->frameGeometry();
    // Before its first showing this window's frame is unknown; it is the same frame as the
    // main window's.
    QSize outer = frameGeometry().size();
    if (outer == size()) outer = size() + (main.size() - mainWindow_->size());
    const int left = main.left() + (main.width() - outer.width()) / 2;
    const int top = main.top() + (main.height() - outer.height()) / 2;
    move(std::max(left, 0), std::max(top, 0));
}
