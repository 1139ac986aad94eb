#pragma once

#include <memory>

#include <QWidget>

class BitBtn;
class CommandEdit;
class CommandLineAdapter;
class Label;
class LabelAdapter;
class PushButton;
class RasterView;
class SpriteView;

// The main window: the drawing area, the turtle sprite, the labels of the turtle's state, the
// command line and the three buttons. Fixed size, close box only.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    BitBtn* BitBtn1 = nullptr;         // "&Fermer"
    RasterView* P = nullptr;           // the drawing area
    CommandEdit* Edit1 = nullptr;      // the command line
    PushButton* ButtonExec = nullptr;  // "Exécuter"
    Label* LabelCap = nullptr;
    Label* LabelX = nullptr;
    Label* LabelY = nullptr;
    Label* LabelCrayon = nullptr;
    SpriteView* T1 = nullptr;   // the turtle sprite
    BitBtn* BitBtn2 = nullptr;  // "&Aide"

    void InterpreteLigne(QObject* sender);  // runs the command line through the interpreter
    void ButtonExecClick(QObject* sender);
    void FormCreate(QObject* sender);
    void Edit1KeyPress(QObject* sender, char& key);
    void BitBtn2Click(QObject* sender);

private:
    void DescribeTurtle();  // the drawing area's accessible description: where the turtle is

    std::unique_ptr<CommandLineAdapter> commandLine_;
    std::unique_ptr<LabelAdapter> labelCap_, labelX_, labelY_, labelCrayon_;
};

extern TForm1* Form1;
