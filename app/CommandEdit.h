#pragma once

#include <functional>

#include <QLineEdit>

// The command line Edit1: a one-line edit box that hands every typed character, as one
// Windows-1252 byte, to its key-press handler before its own processing. The handler may set
// the character to 0 to keep it from the edit box; if the handler fails, the character is not
// passed on either.
class CommandEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CommandEdit(QWidget* parent);

    std::function<void(char& key)> onKeyPress;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
