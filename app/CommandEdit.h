#pragma once

#include <functional>

#include <QLineEdit>

// The command line Edit1: a one-line edit box that hands every typed character, as one
// Windows-1252 byte, to its key-press handler before its own processing. The handler may set
// the character to 0 to keep it from the edit box; if the handler fails, the character is not
// passed on either.
//
// Its selection is kept while it does not have the focus, but not drawn; it shows again when the
// focus comes back. Gaining the focus by keyboard selects the whole text. Up and Down move the
// caret as Left and Right do.
class CommandEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CommandEdit(QWidget* parent);

    std::function<void(char& key)> onKeyPress;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void DrawSelection(bool shown);
};
