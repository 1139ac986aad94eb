/*
 * Checks how PushButton and BitBtn answer keys, mouse and focus, and how BitBtn paints its
 * picture. The focus tests each build a TestWindow, wait until it is active, send input to a
 * control and compare the click counts kept by signal spies with those expected; keys() does so
 * once for each row of keys_data(). The painting test needs no visible window: it grabs a button
 * as an image and searches that for the right half of the picture strip.
 */
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <memory>

#include "BitBtn.h"
#include "PushButton.h"

namespace {

// A dialog, as the help window is, since that is where Qt would make buttons default: a line
// edit and three buttons in tab order.
struct TestWindow {
    // Declared first because the initialisers below take its address as parent. It owns the edit
    // and the buttons, and Qt takes their order of creation as the tab order. The spies, declared
    // last, go before the widgets they watch.
    QDialog window;
    QLineEdit* edit = new QLineEdit(&window);
    std::array<PushButton*, 3> buttons {new PushButton(QStringLiteral("&Fermer"), &window),
                                        new PushButton(QStringLiteral("Ex\u00e9cuter"), &window),
                                        new PushButton(QStringLiteral("&Aide"), &window)};
    // Held by pointer because a QSignalSpy needs its sender when it is constructed; the
    // constructor makes them once the buttons exist.
    std::array<std::unique_ptr<QSignalSpy>, 3> clicks;

    TestWindow()
    {
        edit->setGeometry(8, 8, 200, 21);
        for (int i = 0; i < 3; ++i) {
            // The buttons start at x 8, 88 and 168, so the last ends at 243, inside the window's
            // width of 260.
            buttons[i]->setGeometry(8 + 80 * i, 40, 75, 25);
            clicks[i] = std::make_unique<QSignalSpy>(buttons[i], &QAbstractButton::clicked);
        }
        window.resize(260, 80);
    }

    // Takes the control numbers of the keys() table, 0 to 3, which run one ahead of the array:
    // control(2) is buttons[1], "Exécuter".
    QWidget* control(int index)
    {
        return index == 0 ? static_cast<QWidget*>(edit) : buttons[index - 1];
    }

    std::array<int, 3> clickCounts() const
    {
        return {int(clicks[0]->count()), int(clicks[1]->count()), int(clicks[2]->count())};
    }
};

// False if the window does not become active within Qt's time limit. Callers check this first,
// since keyboard focus goes only to a widget in an active window.
bool showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

}  // namespace

class PushButtonTest : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void acceleratorDoesNotMoveFocus();
    void mouseClickGivesFocus();
    void noDefaultButton();
    void closeButtonClosesItsWindow();
    void bitmapButtonDrawsPictureWithoutOlive_data();
    void bitmapButtonDrawsPictureWithoutOlive();
};

// Controls: 0 the line edit, 1 "&Fermer", 2 "Exécuter", 3 "&Aide".
void PushButtonTest::keys_data()
{
    // The values streamed into a row must match these columns in order and in type, which is why
    // the Qt enums below are cast to int.
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("clicked");  // the button clicked once, 0 for none
    QTest::addColumn<int>("focusAfter");
    QTest::addColumn<QString>("text");  // of the line edit afterwards

    const int none = Qt::NoModifier;
    // Reads as: focus on control 2, Return, no modifier; button 2 is clicked once, the focus stays
    // on control 2 and the edit stays empty.
    QTest::newRow("Enter clicks the focused button")
        << 2 << int(Qt::Key_Return) << none << 2 << 2 << "";
    QTest::newRow("keypad Enter clicks the focused button")
        << 3 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 3 << 3 << "";
    QTest::newRow("space clicks the focused button")
        << 1 << int(Qt::Key_Space) << none << 1 << 1 << "";
    QTest::newRow("Left goes to the previous control")
        << 2 << int(Qt::Key_Left) << none << 0 << 1 << "";
    QTest::newRow("Up goes to the previous control")
        << 3 << int(Qt::Key_Up) << none << 0 << 2 << "";
    QTest::newRow("Right goes to the next control")
        << 1 << int(Qt::Key_Right) << none << 0 << 2 << "";
    QTest::newRow("Down goes to the next control")
        << 2 << int(Qt::Key_Down) << none << 0 << 3 << "";
    // The four controls form a ring, so after control 3 comes control 0, the edit.
    QTest::newRow("Right from the last button goes round")
        << 3 << int(Qt::Key_Right) << none << 0 << 0 << "";
    QTest::newRow("Left from the first button goes to the edit")
        << 1 << int(Qt::Key_Left) << none << 0 << 0 << "";
    QTest::newRow("Alt+F from the edit")
        << 0 << int(Qt::Key_F) << int(Qt::AltModifier) << 1 << 0 << "";
    QTest::newRow("Alt+A from a button")
        << 2 << int(Qt::Key_A) << int(Qt::AltModifier) << 3 << 2 << "";
    // On a button the accelerator letter works without Alt; in the edit the same key is text, as
    // the last two rows show.
    QTest::newRow("F alone on another button") << 2 << int(Qt::Key_F) << none << 1 << 2 << "";
    QTest::newRow("a alone on another button") << 1 << int(Qt::Key_A) << none << 3 << 1 << "";
    QTest::newRow("Shift+F on a button")
        << 3 << int(Qt::Key_F) << int(Qt::ShiftModifier) << 1 << 3 << "";
    QTest::newRow("another letter on a button does nothing")
        << 2 << int(Qt::Key_X) << none << 0 << 2 << "";
    // The caption "Exécuter" has no ampersand, so no letter stands for it.
    QTest::newRow("E on a button is no accelerator") << 1 << int(Qt::Key_E) << none << 0 << 1 << "";
    // Without Shift, QTest sends the lower-case letter for the key, hence "f".
    QTest::newRow("F in the edit is typed") << 0 << int(Qt::Key_F) << none << 0 << 0 << "f";
    QTest::newRow("A in the edit is typed") << 0 << int(Qt::Key_A) << none << 0 << 0 << "a";
}

void PushButtonTest::keys()
{
    QFETCH(int, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, clicked);
    QFETCH(int, focusAfter);
    QFETCH(QString, text);

    TestWindow t;
    QVERIFY(showActive(t.window));
    t.control(focus)->setFocus(Qt::OtherFocusReason);
    // Makes sure that the row really starts from its own control; otherwise a later failure would
    // point to the wrong cause.
    QCOMPARE(QApplication::focusWidget(), t.control(focus));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    std::array<int, 3> expected {};
    // For clicked 2 this gives {0, 1, 0}; for 0 all stay zero. Comparing all three counts also
    // catches a click on a second button, or two clicks on the right one.
    if (clicked) expected[clicked - 1] = 1;
    QCOMPARE(t.clickCounts(), expected);
    QCOMPARE(QApplication::focusWidget(), t.control(focusAfter));
    QCOMPARE(t.edit->text(), text);
    // None of these buttons is connected to the dialog, so a closed window would mean that the key
    // itself had reached it.
    QVERIFY(t.window.isVisible());
}

void PushButtonTest::acceleratorDoesNotMoveFocus()
{
    // Typed after Alt+F, the text still lands in the edit: the click left the focus there.
    TestWindow t;
    QVERIFY(showActive(t.window));
    t.edit->setFocus();
    QTest::keyClick(t.edit, Qt::Key_F, Qt::AltModifier);
    // Sent to whatever has the focus, not to the edit by name. Had Alt+F moved the focus to a
    // button, the "a" would click "&Aide" and both checks below would fail.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("av 10"));
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE(t.clickCounts(), (std::array<int, 3> {1, 0, 0}));
    QCOMPARE(t.edit->text(), QStringLiteral("av 10"));
}

void PushButtonTest::mouseClickGivesFocus()
{
    TestWindow t;
    QVERIFY(showActive(t.window));
    t.edit->setFocus();
    QTest::mouseClick(t.buttons[2], Qt::LeftButton);
    QCOMPARE(t.clickCounts(), (std::array<int, 3> {0, 0, 1}));
    QCOMPARE(QApplication::focusWidget(), t.buttons[2]);
    // Tab reaches the buttons as well.
    QTest::keyClick(t.buttons[2], Qt::Key_Tab);
    // "&Aide" is last in the tab order, so Tab goes round to the edit.
    QCOMPARE(QApplication::focusWidget(), t.edit);
}

void PushButtonTest::noDefaultButton()
{
    // Even after a button has had the focus, Enter elsewhere clicks none.
    TestWindow t;
    QVERIFY(showActive(t.window));
    // In a QDialog, an auto-default button becomes the default one when it gets the focus, and
    // Enter in a line edit clicks the default button. Passing through a button first gives that
    // mechanism its chance.
    t.buttons[0]->setFocus(Qt::TabFocusReason);
    t.edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(t.edit, Qt::Key_Return);
    QCOMPARE(t.clickCounts(), (std::array<int, 3> {0, 0, 0}));
    for (PushButton* b : t.buttons) QVERIFY(!b->isDefault() && !b->autoDefault());
    QVERIFY(t.window.isVisible());
}

void PushButtonTest::closeButtonClosesItsWindow()
{
    // A plain widget with nothing connected here, so if it closes, the close button did it by
    // itself.
    QWidget window;
    auto* close = new BitBtn(BitBtn::bkClose, QStringLiteral("&Fermer"), &window);
    auto* help = new BitBtn(BitBtn::bkHelp, QStringLiteral("&Aide"), &window);
    close->setGeometry(8, 8, 75, 25);
    help->setGeometry(90, 8, 75, 25);
    QVERIFY(showActive(window));
    // The help button goes first, while the window is still open; after the close its check could
    // show nothing.
    help->click();
    QVERIFY(window.isVisible());
    close->click();
    QVERIFY(!window.isVisible());
}

void PushButtonTest::bitmapButtonDrawsPictureWithoutOlive_data()
{
    // Carried as int and turned back into BitBtn::Kind by the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("close, enabled") << int(BitBtn::bkClose) << "&Fermer" << true;
    QTest::newRow("close, disabled") << int(BitBtn::bkClose) << "&Fermer" << false;
    QTest::newRow("help, enabled") << int(BitBtn::bkHelp) << "&Aide" << true;
    QTest::newRow("help, disabled") << int(BitBtn::bkHelp) << "&Aide" << false;
}

// The button shows its half of the strip, every olive pixel letting the face through, the
// picture and the caption centred as a pair.
void PushButtonTest::bitmapButtonDrawsPictureWithoutOlive()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);

    const QImage strip(kind == BitBtn::bkClose ? QStringLiteral(":/BBCLOSE.xpm")
                                               : QStringLiteral(":/BBHELP.xpm"));
    QCOMPARE(strip.size(), QSize(36, 18));
    // qRgb sets alpha to 255, and so does pixel() on an RGB32 image, so the two can be compared as
    // plain numbers.
    const QRgb olive = qRgb(128, 128, 0);
    // The bottom left pixel of the strip has the colour that is to be transparent. QColor ignores
    // the alpha of the value it is given, so only the colour counts here.
    QCOMPARE(QColor(strip.pixel(0, 17)).rgb(), olive);
    // Columns 0 to 17 hold the enabled picture, 18 to 35 the disabled one.
    const QImage half =
        strip.copy(enabled ? 0 : 18, 0, 18, 18).convertToFormat(QImage::Format_RGB32);

    QWidget window;
    BitBtn button(BitBtn::Kind(kind), caption, &window);
    button.setGeometry(0, 0, 75, 25);
    button.setEnabled(enabled);
    const QImage shot = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Holds only at a device pixel ratio of 1, on which the coordinates below depend.
    QCOMPARE(shot.size(), QSize(75, 25));

    // Find the picture by its opaque pixels.
    auto matchesAt = [&](int left, int top) {
        // Where the picture is olive the button may show anything; every other pixel must be
        // equal.
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 18; ++x)
                if (half.pixel(x, y) != olive && shot.pixel(left + x, top + y) != half.pixel(x, y))
                    return false;
        return true;
    };
    QPoint found(-1, -1);
    // The bounds keep the 18 x 18 square inside the grab: top runs from 0 to 7, left from 0 to 57.
    // The break leaves only the inner loop, so the test of found.x() is what ends the outer one.
    for (int top = 0; top + 18 <= shot.height() && found.x() < 0; ++top)
        for (int left = 0; left + 18 <= shot.width(); ++left)
            if (matchesAt(left, top)) {
                found = QPoint(left, top);
                break;
            }
    QVERIFY2(found.x() >= 0, "the picture is not on the button");

    const int textWidth = button.fontMetrics().size(Qt::TextShowMnemonic, caption).width();
    // The picture is 18 wide, then comes a gap of 4 and the caption, measured without its
    // ampersand. A caption 31 wide makes a pair of 53, which starts at (75 - 53) / 2 = 11.
    const int pairLeft = (75 - (18 + 4 + textWidth)) / 2;
    QVERIFY2(qAbs(found.x() - pairLeft) <= 2, qPrintable(QString::number(found.x())));
    // (25 - 18) / 2 is 3 in whole numbers, so a top of 2, 3 or 4 passes.
    QVERIFY(qAbs(found.y() - (25 - 18) / 2) <= 1);
    // matchesAt passes over the olive places, so a picture painted with its olive would still be
    // found; this scan of the whole button rules that out.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            QVERIFY2(shot.pixel(x, y) != olive, "olive must be transparent");
}

// Supplies a main() with a plain QApplication, not the program's own Application.
QTEST_MAIN(PushButtonTest)
#include "PushButton_test.moc"
