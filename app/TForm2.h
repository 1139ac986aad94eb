#pragma once

#include <QDialog>

class QPlainTextEdit;
class BitBtn;

// The help window: the list of commands, read-only, and "&Fermer". Made once, hidden; shown
// modally, centred on the main window at its first showing and where it was left afterwards.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* mainWindow);
    int ShowModal();  // returns when closed; always the cancel code 2

    QPlainTextEdit* Memo1 = nullptr;
    BitBtn* BitBtn1 = nullptr;
};

extern TForm2* Form2;
