#include "TForm1.h"

#include "AccessibleRoles.h"
#include "Application.h"
#include "BitBtn.h"
#include "CommandEdit.h"
#include "CommandLineAdapter.h"
#include "Fonts.h"
#include "FormLayout.h"
#include "Interpreter.h"
#include "KeepOnScreen.h"
#include "Label.h"
#include "LabelAdapter.h"
#include "PushButton.h"
#include "Raster.h"
#include "RasterView.h"
#include "ScreenReader.h"
#include "SpriteView.h"
#include "TForm2.h"
#include "Turtle.h"
#include "Windows1252.h"

TForm1* Form1 = nullptr;

TForm1::TForm1()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint)
{
    AccessibleRoles::Install();
    namespace L = Form1Layout;
    setWindowTitle(FromWindows1252(L::kForm.caption));
    setFixedSize(L::kForm.clientWidth, L::kForm.clientHeight);
    move(L::kForm.left, L::kForm.top);  // the outer frame's corner
    KeepOnScreen::Install(this);
    setFont(WindowFont());
    // The window face is the desktop's button face colour.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    // Created in this order, which is also the stacking order: P lowest, then the labels, the
    // sprite over them, and the edit box and the buttons over the sprite.
    P = new RasterView(this);
    P->setGeometry(Geometry(L::kP.rect));
    const auto label = [this](const ControlLayout& layout, const QFont& font) {
        auto* made = new Label(Caption(layout), font, this);
        made->move(layout.rect.left, layout.rect.top);  // sized to its caption
        return made;
    };
    LabelCap = label(L::kLabelCap, SystemFont());
    LabelX = label(L::kLabelX, SystemFont());
    LabelY = label(L::kLabelY, SystemFont());
    LabelCrayon = label(L::kLabelCrayon, FixedsysFont());
    T1 = new SpriteView(this);
    BitBtn1 = new BitBtn(BitBtn::bkClose, Caption(L::kBitBtn1), this);
    BitBtn1->setGeometry(Geometry(L::kBitBtn1.rect));
    Edit1 = new CommandEdit(this);
    Edit1->setGeometry(Geometry(L::kEdit1.rect));
    Edit1->setFont(FixedsysFont());
    ButtonExec = new PushButton(Caption(L::kButtonExec), this);
    ButtonExec->setGeometry(Geometry(L::kButtonExec.rect));
    BitBtn2 = new BitBtn(BitBtn::bkHelp, Caption(L::kBitBtn2), this);
    BitBtn2->setGeometry(Geometry(L::kBitBtn2.rect));

    setTabOrder(Edit1, BitBtn1);
    setTabOrder(BitBtn1, ButtonExec);
    setTabOrder(ButtonExec, BitBtn2);
    Edit1->setFocus();  // the caret is in the command line when the window first shows

    // What a screen reader says; the buttons are named by their captions.
    P->setAccessibleName(QStringLiteral("Zone de dessin"));
    T1->setAccessibleName(QStringLiteral("Tortue"));
    Edit1->setAccessibleName(QStringLiteral("Ligne de commande"));

    commandLine_ = std::make_unique<CommandLineAdapter>(*Edit1);
    labelCap_ = std::make_unique<LabelAdapter>(*LabelCap);
    labelX_ = std::make_unique<LabelAdapter>(*LabelX);
    labelY_ = std::make_unique<LabelAdapter>(*LabelY);
    labelCrayon_ = std::make_unique<LabelAdapter>(*LabelCrayon);

    Edit1->onKeyPress = [this](char& key) { Edit1KeyPress(Edit1, key); };
    connect(ButtonExec, &QAbstractButton::clicked, this, [this] { ButtonExecClick(ButtonExec); });
    connect(BitBtn2, &QAbstractButton::clicked, this, [this] { BitBtn2Click(BitBtn2); });

    try {
        FormCreate(this);
    } catch (const std::exception& failure) {
        Application::ReportFailure(failure);
    }
}

TForm1::~TForm1() = default;

void TForm1::InterpreteLigne(QObject*)
{
    InterpreterTargets targets {*commandLine_, *labelCap_,  *labelX_,   *labelY_,
                                *labelCrayon_, P->Canvas(), T1->Model()};
    try {
        ::InterpreteLigne(Tortue, targets);
    } catch (...) {
        DescribeTurtle();  // the steps done before the failure stay done
        throw;
    }
    DescribeTurtle();
}

void TForm1::ButtonExecClick(QObject* sender)
{
    InterpreteLigne(sender);
}

void TForm1::FormCreate(QObject*)
{
    StartTurtle(Tortue, P->Canvas(), T1->Model());
    DescribeTurtle();
}

void TForm1::Edit1KeyPress(QObject* sender, char& key)
{
    if (key == '\r') InterpreteLigne(sender);
}

void TForm1::BitBtn2Click(QObject*)
{
    Form2->ShowModal();
}

void TForm1::DescribeTurtle()
{
    const QString description = FromWindows1252(TurtleDescription(Tortue, T1->Model().Visible()));
    // Qt tells a screen reader of every setting: only of a change here, so that a command that
    // changes nothing of the turtle says nothing new.
    if (description == P->accessibleDescription()) return;
    P->setAccessibleDescription(description);
    // A screen reader says nothing of that change, the drawing area never having the focus: the
    // new state is told where the pupil is, on the command line or on "Exécuter".
    ScreenReader::Announce(this, description);
}
