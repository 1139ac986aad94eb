#pragma once

#include <QDialog>
#include <QPointer>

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

    void done(int r) override;  // every way of closing ends here

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void placeOnMainWindow();

    QPointer<QWidget> mainWindow_;
    QPointer<QWidget> lastFocus_;  // the control that had the focus when the window last closed
    bool placed_ = false;          // centred once, at the first showing
};

extern TForm2* Form2;
