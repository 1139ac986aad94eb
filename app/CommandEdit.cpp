#include "CommandEdit.h"

#include <QKeyEvent>

#include "Windows1252.h"

CommandEdit::CommandEdit(QWidget* parent) : QLineEdit(parent)
{
    // The selection shows only while the edit box has the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Inactive, QPalette::Base));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Inactive, QPalette::Text));
    setPalette(pal);
}

void CommandEdit::keyPressEvent(QKeyEvent* e)
{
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
