#include "CommandEdit.h"

#include <limits>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QStyleFactory>

#include "Windows1252.h"

namespace {

// The application's style, except that the caret shows beside a selection only while the edit box
// has the focus: Qt shows it as soon as text is selected, in an edit box without the focus too.
class CaretStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_BlinkCursorWhenTextSelected && widget && !widget->hasFocus()) return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

}  // namespace

CommandEdit::CommandEdit(QWidget* parent) : QLineEdit(parent)
{
    auto* style = new CaretStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(this);
    setStyle(style);
    DrawSelection(false);  // until it first gets the focus
    // No limit of the program's own: QLineEdit keeps 32,767 characters unless told otherwise.
    setMaxLength(std::numeric_limits<int>::max());
}

void CommandEdit::DrawSelection(bool shown)
{
    if (shown) {
        setPalette(QPalette());  // the window's colours, highlight included
        return;
    }
    // The selected text is drawn as the rest, in every state of the window: active, inactive, and
    // disabled while a modal window is open.
    QPalette hidden;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        hidden.setColor(group, QPalette::Highlight, palette().color(group, QPalette::Base));
        hidden.setColor(group, QPalette::HighlightedText, palette().color(group, QPalette::Text));
    }
    setPalette(hidden);
}

bool CommandEdit::event(QEvent* e)
{
    // When the window is activated, Qt drops the selection of a line edit that does not have the
    // focus; here the selection stays, so QLineEdit's own handling of it is skipped.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): on purpose, as said above
    if (e->type() == QEvent::WindowActivate) return QWidget::event(e);
    return QLineEdit::event(e);
}

void CommandEdit::focusInEvent(QFocusEvent* e)
{
    DrawSelection(true);
    // Gaining the focus by keyboard selects the whole text, even when part of it was left
    // selected.
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason) selectAll();
    QLineEdit::focusInEvent(e);
}

void CommandEdit::focusOutEvent(QFocusEvent* e)
{
    if (e->reason() == Qt::PopupFocusReason) {  // a context menu: the edit box stays as it is
        QLineEdit::focusOutEvent(e);
        return;
    }
    // Qt drops the selection when the focus goes to another control or the window is disabled,
    // and keeps it only when the window loses the activation; here it is always kept.
    QFocusEvent keepSelection(e->type(), Qt::ActiveWindowFocusReason);
    QLineEdit::focusOutEvent(&keepSelection);
    DrawSelection(false);
}

void CommandEdit::keyPressEvent(QKeyEvent* e)
{
    // Up and Down move the caret back and forward as Left and Right do, with the same modifiers:
    // Shift extends the selection, Control moves by words. Qt's line edit ignores them.
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        QKeyEvent asArrow(e->type(), e->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                          e->modifiers(), e->text(), e->isAutoRepeat(), e->count());
        QLineEdit::keyPressEvent(&asArrow);
        e->setAccepted(asArrow.isAccepted());
        return;
    }
    const std::string typed = ToWindows1252(e->text());
    if (!onKeyPress || typed.size() != 1) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    char key = typed[0];
    onKeyPress(key);  // may throw: the key then ends here
    if (key == 0) return;
    if (key == typed[0]) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QKeyEvent changed(e->type(), 0, e->modifiers(), FromWindows1252(std::string(1, key)));
    QLineEdit::keyPressEvent(&changed);
}
