/*
 * Drives the main window as a user does, with keys, clicks and focus changes, then checks what can
 * be observed: geometry, captions, selection, focus and the pixels of grabbed images. init opens
 * the windows for each test and cleanup closes them. Commands go in through Type or the "Exécuter"
 * button, and their effects are read from the labels, the raster behind P and the sprite model
 * behind T1. A failing command opens a box that blocks until it is closed, so a MessageBoxWatcher
 * must be watching before the command is sent.
 */
#include <algorithm>

#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "Application.h"
#include "BitBtn.h"
#include "BmpReader.h"
#include "CommandEdit.h"
#include "FormLayout.h"
#include "Label.h"
#include "MainWindowFixture.h"
#include "MessageBoxWatcher.h"
#include "PushButton.h"
#include "Raster.h"
#include "RasterView.h"
#include "SpriteView.h"
#include "TForm1.h"
#include "TForm2.h"
#include "Turtle.h"
#include "TurtlePicture.h"
#include "WorkingDirectory.h"

namespace {

// Counts the paint events that a widget receives.
class PaintCounter : public QObject {
public:
    // Running total; a test sets it to 0 before the action it measures.
    int paints = 0;

protected:
    // Returning false lets the widget receive the event as well, so counting does not stop it from
    // painting.
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

}  // namespace

class TForm1Test : public QObject, MainWindowFixture {
    Q_OBJECT

private:
    // Grabs the form with its child widgets. RGB32 has no transparency, so two grabs differ only
    // where their colours do.
    QImage Window() const { return form->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage CommandLine() const
    {
        return form->Edit1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The defaults are what QLineEdit reports with no selection: start -1 and length 0. The caret
    // is kept as well, because it tells which end of a selection is the moving one.
    struct Selection {
        int start = -1;
        int length = 0;
        int cursor = -1;
        bool operator==(const Selection&) const = default;
    };
    // A failure's message: the selection seen and the one the row expected.
    static QByteArray Described(const char* row, const Selection& seen, const Selection& expected)
    {
        return QStringLiteral("%1: selection %2+%3, caret %4; expected %5+%6, caret %7")
            .arg(QString::fromUtf8(row))
            .arg(seen.start)
            .arg(seen.length)
            .arg(seen.cursor)
            .arg(expected.start)
            .arg(expected.length)
            .arg(expected.cursor)
            .toUtf8();
    }
    Selection SelectionOf(const QLineEdit& edit) const
    {
        return {edit.selectionStart(), edit.selectionLength(), edit.cursorPosition()};
    }

    // Whether the command line's selection is drawn: the command line, as it stands, drawn with
    // and without its selection.
    bool SelectionDrawn()
    {
        CommandEdit& edit = *form->Edit1;
        const Selection kept = SelectionOf(edit);
        const QImage with = CommandLine();
        // Without this, the temporary changes below would emit selection and caret signals, and a
        // slot could react to a mere measurement.
        const QSignalBlocker quiet(edit);
        edit.deselect();
        // Puts the caret back where it was, so that the two images can differ only by the
        // selection.
        edit.setCursorPosition(kept.cursor);
        const QImage without = CommandLine();
        if (kept.length > 0) {
            // The anchor is the end opposite the caret. For start 3, length 2 and caret 3 it is 5,
            // and setSelection(5, -2) selects the same two characters with the caret at 3 again;
            // selecting forwards would leave it at 5.
            const int anchor = kept.cursor == kept.start ? kept.start + kept.length : kept.start;
            edit.setSelection(anchor, kept.cursor - anchor);
        }
        // With no selection both images show the same state, so the answer is false.
        return with != without;
    }
    // Forces the alpha byte to opaque, so that the result compares equal to the opaque colour
    // constants.
    static QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

private slots:
    // QTest calls this before each test and cleanup after it, even a failed one, so a test need
    // not undo its commands.
    void init() { OpenWindows(); }

    void cleanup() { CloseWindows(); }

    void windowIsFixedWithCloseBoxOnly()
    {
        const FormLayout& layout = Form1Layout::kForm;
        const QSize client(layout.clientWidth, layout.clientHeight);
        QCOMPARE(form->windowTitle(), QStringLiteral("Ravinelle"));
        QCOMPARE(form->size(), client);
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(form->minimumSize(), client);
        QCOMPARE(form->maximumSize(), client);
        QCOMPARE(form->pos(), QPoint(layout.left, layout.top));
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        // This hint turns off the default title bar set, so that just the buttons asked for
        // appear.
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
        // The form takes the button colour as its background, while the command line must keep the
        // normal colour of an entry field.
        QCOMPARE(form->palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Button));
        QCOMPARE(form->Edit1->palette().color(QPalette::Base),
                 QApplication::palette().color(QPalette::Base));
        QCOMPARE(QFontMetrics(form->font()).height(), 13);
        QVERIFY(QApplication::windowIcon().availableSizes().contains(QSize(32, 32)));
    }

    // At the designed place when the whole window fits in the screen's work area, else moved
    // just enough: inside it, and against its edge on each axis where it moved.
    void placedWhollyOnTheScreen()
    {
        // The available geometry leaves out areas such as task bars, and frameGeometry includes
        // the title bar and borders: it is the whole window that has to fit.
        const QRect area = form->screen()->availableGeometry();
        const QRect frame = form->frameGeometry();
        const QPoint designed(Form1Layout::kForm.left, Form1Layout::kForm.top);
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())
                                                      .arg(area.width())
                                                      .arg(area.height())));
        // Unmoved on an axis, the frame's corner stands at the designed point, or the client
        // area's where the platform puts the frame round the corner it was given (offscreen).
        const QRect client = form->geometry();
        // Either the window was not moved on this axis, or it was pushed back just far enough to
        // touch the right edge. The next check is the same for the vertical axis.
        QVERIFY(frame.x() == designed.x() || client.x() == designed.x()
                || frame.right() == area.right());
        QVERIFY(frame.y() == designed.y() || client.y() == designed.y()
                || frame.bottom() == area.bottom());
        // If the designed place fits as it is, no move at all is accepted.
        if (area.contains(QRect(designed, frame.size()))) QCOMPARE(form->pos(), designed);
    }

    void controlsStandWhereTheLayoutPutsThem()
    {
        namespace L = Form1Layout;
        // The layout is held by reference, which works because the table refers to the layout
        // constants and not to temporaries.
        struct Row {
            QWidget* control;
            const ControlLayout& layout;
        };
        const std::vector<Row> rows = {
            {form->P, L::kP},
            {form->BitBtn1, L::kBitBtn1},
            {form->Edit1, L::kEdit1},
            {form->ButtonExec, L::kButtonExec},
            {form->BitBtn2, L::kBitBtn2},
        };
        for (const Row& row : rows) {
            QVERIFY2(row.control->parentWidget() == form, row.layout.name);
            QVERIFY2(row.control->isVisible(), row.layout.name);
            QCOMPARE(row.control->geometry(), Geometry(row.layout.rect));
            // The cast gives null for the drawing area and the command line, so only buttons have
            // their caption compared.
            if (auto* button = qobject_cast<QAbstractButton*>(row.control))
                QCOMPARE(button->text(), Caption(row.layout));
        }
        QCOMPARE(form->ButtonExec->text(), QStringLiteral("Exécuter"));  // the accent as typed
        // FormCreate has moved the sprite to the drawing area's centre.
        QCOMPARE(form->T1->parentWidget(), form);
        // The drawing is 665 x 361, and whole division gives 332 and 180. These are the place of
        // the sprite's top left corner, not of its middle.
        QCOMPARE(form->T1->geometry(), QRect(332, 180, 27, 27));
        QCOMPARE(form->Edit1->text(), QString());
        QCOMPARE(QFontMetrics(form->Edit1->font()).height(), 15);
        QVERIFY(QFontInfo(form->Edit1->font()).fixedPitch());
        // The casts give the list one element type; the three buttons are not all of the same
        // class.
        for (QPushButton* button :
             {static_cast<QPushButton*>(form->BitBtn1), static_cast<QPushButton*>(form->ButtonExec),
              static_cast<QPushButton*>(form->BitBtn2)}) {
            QCOMPARE(button->font(), form->font());
            // In a dialog a default or auto-default button would be clicked by Enter, which here
            // belongs to the command line.
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
            // The caption, and the picture of a bitmap button, fit with room to spare.
            const int picture = qobject_cast<BitBtn*>(button) ? 18 + 4 : 0;
            QVERIFY(button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width()
                        + picture
                    < button->width() - 12);
        }
    }

    void labelsAreSizedToTheirTextInTheirFonts()
    {
        namespace L = Form1Layout;
        struct Row {
            Label* label;
            const ControlLayout& layout;
        };
        const std::vector<Row> rows = {
            {form->LabelCap, L::kLabelCap},
            {form->LabelX, L::kLabelX},
            {form->LabelY, L::kLabelY},
            {form->LabelCrayon, L::kLabelCrayon},
        };
        for (const Row& row : rows) {
            const QString caption = Caption(row.layout);
            QCOMPARE(row.label->Caption(), caption);
            // The layout's width is that of the caption in the Windows font; here it is the
            // caption's in the font that stands for it.
            QCOMPARE(row.label->geometry().topLeft(), Geometry(row.layout.rect).topLeft());
            QCOMPARE(row.label->height(), row.layout.rect.height);
            // The width follows the text exactly, a rule that labelsFollowTheCommands checks again
            // after captions have changed.
            QCOMPARE(row.label->width(), row.label->fontMetrics().horizontalAdvance(caption));
            QCOMPARE(row.label->focusPolicy(), Qt::NoFocus);
        }
        QVERIFY(form->LabelCap->font().bold());
        QVERIFY(QFontInfo(form->LabelCrayon->font()).fixedPitch());
    }

    void spriteLiesAboveDrawingAndLabelsBelowEditBoxAndButtons()
    {
        // Raising or lowering a widget moves it within its parent's child list, so positions in
        // the list can stand for what covers what.
        const QObjectList& order = form->children();  // Qt's stacking order, lowest first
        const auto at = [&](QObject* o) { return order.indexOf(o); };
        for (QObject* below :
             {static_cast<QObject*>(form->P), static_cast<QObject*>(form->LabelCap),
              static_cast<QObject*>(form->LabelX), static_cast<QObject*>(form->LabelY),
              static_cast<QObject*>(form->LabelCrayon)})
            QVERIFY(at(below) < at(form->T1));
        for (QObject* above :
             {static_cast<QObject*>(form->Edit1), static_cast<QObject*>(form->BitBtn1),
              static_cast<QObject*>(form->ButtonExec), static_cast<QObject*>(form->BitBtn2)})
            QVERIFY(at(above) > at(form->T1));
    }

    void caretIsInTheEmptyCommandLineAtFirstShowing()
    {
        // The tests that send keys to the focused widget start from this state.
        QCOMPARE(QApplication::focusWidget(), form->Edit1);
        QCOMPARE(form->Edit1->cursorPosition(), 0);
    }

    void tabGoesRoundEditFermerExecuterAide()
    {
        // Starts from the command line, which has the focus at first showing. Four steps through
        // four controls end where they began, and the second list walks the same ring the other
        // way.
        const std::vector<QWidget*> chain = {form->BitBtn1, form->ButtonExec, form->BitBtn2,
                                             form->Edit1};
        for (QWidget* next : chain) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        const std::vector<QWidget*> back = {form->BitBtn2, form->ButtonExec, form->BitBtn1,
                                            form->Edit1};
        for (QWidget* previous : back) {
            // Qt delivers Shift+Tab as the key Backtab with Shift held, so the test sends that
            // pair.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), previous);
        }
    }

    void tabIntoTheCommandLineSelectsItAllButAClickDoesNot()
    {
        form->Edit1->setText(QStringLiteral("av 10"));
        // This reason moves the focus without the select-all that Tab brings, so the selection
        // seen afterwards can come only from the Tab key.
        form->BitBtn2->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(form->BitBtn2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->Edit1);
        QCOMPARE(form->Edit1->selectedText(), QStringLiteral("av 10"));

        form->BitBtn2->setFocus(Qt::OtherFocusReason);
        // The point lies to the right of the short text: the click only places the caret.
        QTest::mouseClick(form->Edit1, Qt::LeftButton, {}, QPoint(200, 10));
        QCOMPARE(QApplication::focusWidget(), form->Edit1);
        QCOMPARE(form->Edit1->selectedText(), QString());
    }

    void commandLineKeepsItsSelectionButHidesItWithoutTheFocus()
    {
        struct Row {
            const char* name;
            QString text;
            std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> select;  // from the line's end
            // Takes the focus away and calls whileAway at the moment it is elsewhere. A callback
            // is needed because in the help window row the whole absence happens inside one
            // blocking call.
            std::function<void(const std::function<void()>& whileAway)> away;
            std::function<void()> back;
            // Selections are start, length, caret. Shift+Home over "av 10" gives {0, 5, 0}, as the
            // caret travels to the front; coming back by Tab selects all anew and leaves the caret
            // at 5. Coming back from another window keeps the selection as it was.
            Selection kept;  // while the focus is away
            Selection after;
        };
        const auto shiftLeft =
            std::make_pair(Qt::Key_Left, Qt::KeyboardModifiers(Qt::ShiftModifier));
        const auto shiftHome =
            std::make_pair(Qt::Key_Home, Qt::KeyboardModifiers(Qt::ShiftModifier));
        // Goes to whichever widget has the focus at the time of the call, so consecutive keys
        // follow the focus as it moves.
        const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
            QTest::keyClick(QApplication::focusWidget(), k, m);
        };
        // Declared before the table because its functions refer to it.
        QWidget other;
        const std::vector<Row> rows = {
            {"Tab to Fermer, Shift+Tab back: all selected",
             QStringLiteral("av 10"),
             {shiftHome},
             [&](const auto& whileAway) {
                 key(Qt::Key_Tab);
                 QCOMPARE(QApplication::focusWidget(), form->BitBtn1);
                 whileAway();
             },
             [&] { key(Qt::Key_Backtab, Qt::ShiftModifier); },
             {0, 5, 0},
             {0, 5, 5}},
            {"part selected, Tab away and back: all selected",
             QStringLiteral("av 10"),
             {shiftLeft, shiftLeft},
             [&](const auto& whileAway) {
                 key(Qt::Key_Tab);
                 whileAway();
             },
             [&] { key(Qt::Key_Backtab, Qt::ShiftModifier); },
             {3, 2, 3},
             {0, 5, 5}},
            {"Exécuter clicked on the empty line",
             QString(),
             {},
             [&](const auto& whileAway) {
                 // An empty line is not a known command, so the click puts the 21 characters of
                 // "Commande non reconnue" in the command line, all selected, while the button has
                 // the focus.
                 QTest::mouseClick(form->ButtonExec, Qt::LeftButton);
                 QCOMPARE(QApplication::focusWidget(), form->ButtonExec);
                 whileAway();
             },
             [&] {
                 // Two steps back: from "Exécuter" to "Fermer", then to the command line.
                 key(Qt::Key_Backtab, Qt::ShiftModifier);
                 key(Qt::Key_Backtab, Qt::ShiftModifier);
             },
             {0, 21, 21},
             {0, 21, 21}},
            {"help window open, main window disabled",
             QStringLiteral("av 10"),
             {shiftHome},
             [&](const auto& whileAway) {
                 // Queued before the click below, because that click does not return until the
                 // help window closes. The timer fires inside the help window's event loop, runs
                 // the checks and closes it; without that the test would hang.
                 QTimer::singleShot(0, help, [&] {
                     QVERIFY(!form->isEnabled());
                     whileAway();
                     help->BitBtn1->click();
                 });
                 form->BitBtn2->click();
             },
             [] {},
             {0, 5, 0},
             {0, 5, 0}},
            {"another window active",
             QStringLiteral("av 10"),
             {shiftLeft},
             [&](const auto& whileAway) {
                 other.show();
                 other.activateWindow();
                 // Activation is asynchronous; checking earlier could still find the command line
                 // focused.
                 QVERIFY(QTest::qWaitForWindowActive(&other));
                 whileAway();
             },
             [&] {
                 other.hide();
                 form->activateWindow();
                 QVERIFY(QTest::qWaitForWindowActive(form));
             },
             {4, 1, 4},
             {4, 1, 4}},
        };
        for (const Row& row : rows) {
            // A reason other than Tab, so that the row starts with no selection but the one its
            // own keys make.
            form->Edit1->setFocus(Qt::OtherFocusReason);
            form->Edit1->setText(row.text);
            for (const auto& [k, m] : row.select) QTest::keyClick(form->Edit1, k, m);
            // QVERIFY2 inside the function passed to away leaves only that function. The flag
            // carries the outcome to the test itself, and also shows that whileAway was called at
            // all.
            bool checked = false;
            row.away([&] {
                QVERIFY2(!form->Edit1->hasFocus(), row.name);
                QVERIFY2(SelectionOf(*form->Edit1) == row.kept,
                         Described(row.name, SelectionOf(*form->Edit1), row.kept));
                QVERIFY2(!SelectionDrawn(), row.name);
                checked = true;
            });
            QVERIFY2(checked, row.name);
            row.back();
            QTRY_COMPARE(QApplication::focusWidget(), form->Edit1);
            QVERIFY2(SelectionOf(*form->Edit1) == row.after,
                     Described(row.name, SelectionOf(*form->Edit1), row.after));
            // The selection must be painted again, not just be remembered.
            QVERIFY2(SelectionDrawn(), row.name);
        }
    }

    void upAndDownMoveTheCaretAsLeftAndRight()
    {
        // The positions refer to "AV 10 100", nine characters long, whose words start at 0, 3 and
        // 6. Ctrl+Up from 9 therefore lands on 6 and Ctrl+Down from 0 on 3. At either end of the
        // line the caret stays put: Up at 0 and Down at 9 change nothing.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int from;
            Selection after;
        } rows[] = {
            {Qt::Key_Up, {}, 9, {-1, 0, 8}},
            {Qt::Key_Down, {}, 3, {-1, 0, 4}},
            {Qt::Key_Up, {}, 0, {-1, 0, 0}},
            {Qt::Key_Down, {}, 9, {-1, 0, 9}},
            {Qt::Key_Up, Qt::ShiftModifier, 9, {8, 1, 8}},
            {Qt::Key_Down, Qt::ShiftModifier, 3, {3, 1, 4}},
            {Qt::Key_Up, Qt::ControlModifier, 9, {-1, 0, 6}},  // by words, as Ctrl+Left
            {Qt::Key_Down, Qt::ControlModifier, 0, {-1, 0, 3}},
            {Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, 9, {6, 3, 6}},
            {Qt::Key_Up, Qt::KeypadModifier, 5, {-1, 0, 4}},  // the keypad's arrows
            {Qt::Key_Down, Qt::KeypadModifier | Qt::ShiftModifier, 5, {5, 1, 6}},
        };
        for (const auto& row : rows) {
            form->Edit1->setText(QStringLiteral("AV 10 100"));
            form->Edit1->setCursorPosition(row.from);
            QTest::keyClick(form->Edit1, row.key, row.modifiers);
            const QString name = QStringLiteral("%1 from %2 with %3")
                                     .arg(QKeySequence(row.key).toString())
                                     .arg(row.from)
                                     .arg(row.modifiers.toInt(), 0, 16);
            QVERIFY2(SelectionOf(*form->Edit1) == row.after,
                     Described(qPrintable(name), SelectionOf(*form->Edit1), row.after));
            // The arrows may move the caret or select, but must neither edit the line nor pass the
            // focus on.
            QCOMPARE(form->Edit1->text(), QStringLiteral("AV 10 100"));
            QCOMPARE(QApplication::focusWidget(), form->Edit1);
        }
        // Shift+Up twice then typing replaces the two selected characters.
        form->Edit1->setCursorPosition(9);
        QTest::keyClick(form->Edit1, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(form->Edit1, Qt::Key_Up, Qt::ShiftModifier);
        // The two selected characters are the final "00" of "100", so "5" turns it into "15".
        QTest::keyClicks(form->Edit1, QStringLiteral("5"));
        QCOMPARE(form->Edit1->text(), QStringLiteral("AV 10 15"));
    }

    // A pasted line of any length is taken whole and run: Qt's line edit keeps 32,767 characters
    // by default, Windows' edit box 30,000.
    void longPastedLinesRunWhole()
    {
        // One past the edit box's limit, one past the line edit's, and one far beyond both.
        for (const int length : {30001, 32768, 100000}) {
            // Three characters, length - 5 zeros and two digits make exactly length characters.
            // The leading zeros leave the value at 60, so losing the end of the line would change
            // the distance moved.
            const QString line = QStringLiteral("AV ") + QString(length - 5, QLatin1Char('0'))
                                 + QStringLiteral("60");
            QApplication::clipboard()->setText(line);
            form->Edit1->setFocus();
            QTest::keySequence(form->Edit1, QKeySequence::Paste);
            QCOMPARE(form->Edit1->text().size(), length);
            QTest::keyClick(form->Edit1, Qt::Key_Return);
            QCOMPARE(form->Edit1->text(), QString());
            QCOMPARE(form->LabelY->Caption(), QStringLiteral("Y : 60"));
            // Brings the turtle back to its start; otherwise the next length would end at Y 120
            // and not at 60.
            Type(QStringLiteral("ORIGINE"));
        }
    }

    void enterRunsTheLineAndClicksNoButton()
    {
        QSignalSpy exec(form->ButtonExec, &QAbstractButton::clicked);
        QSignalSpy fermer(form->BitBtn1, &QAbstractButton::clicked);
        QSignalSpy aide(form->BitBtn2, &QAbstractButton::clicked);
        Type(QStringLiteral("AV 100"));
        QCOMPARE(form->Edit1->text(), QString());
        QCOMPARE(form->LabelY->Caption(), QStringLiteral("Y : 100"));
        // The line has been run by the Enter key itself; a click of "Exécuter" on the way would
        // count here.
        QCOMPARE(exec.count() + fermer.count() + aide.count(), 0);
        QVERIFY(form->isVisible());
        QVERIFY(!help->isVisible());
        QCOMPARE(QApplication::focusWidget(), form->Edit1);
    }

    void unknownCommandAnswerIsSelectedAndTypingReplacesIt()
    {
        // The answer takes the place of the typed line and is selected as a whole, which is what
        // lets the next command be typed straight over it.
        Type(QStringLiteral("xyz"));
        QCOMPARE(form->Edit1->text(), QStringLiteral("Commande non reconnue"));
        QCOMPARE(form->Edit1->selectedText(), QStringLiteral("Commande non reconnue"));
        QTest::keyClick(form->Edit1,
                        Qt::Key_Return);  // the answer itself is unknown again; Enter adds nothing
        QCOMPARE(form->Edit1->text(), QStringLiteral("Commande non reconnue"));
        QCOMPARE(form->Edit1->selectedText(), QStringLiteral("Commande non reconnue"));
        // Typed with the answer still selected: the first character removes it and the rest
        // follow.
        QTest::keyClicks(form->Edit1, QStringLiteral("DR 10"));
        QCOMPARE(form->Edit1->text(), QStringLiteral("DR 10"));
    }

    void escapeDoesNothing()
    {
        QTest::keyClicks(form->Edit1, QStringLiteral("av"));
        QTest::keyClick(form->Edit1, Qt::Key_Escape);
        QCOMPARE(form->Edit1->text(), QStringLiteral("av"));
        QVERIFY(form->isVisible());
        QCOMPARE(QApplication::focusWidget(), form->Edit1);
        // Tried from a button as well, since the command line could have consumed the key before
        // the window saw it; a dialog closes on Escape by default.
        form->ButtonExec->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(form->ButtonExec, Qt::Key_Escape);
        QVERIFY(form->isVisible());
        QCOMPARE(form->Edit1->text(), QStringLiteral("av"));
    }

    void executerRunsTheLine()
    {
        // Lower case is accepted. RE moves backwards, so from the start with heading 0 the turtle
        // ends at Y -20.
        QTest::keyClicks(form->Edit1, QStringLiteral("re 20"));
        QTest::mouseClick(form->ButtonExec, Qt::LeftButton);
        QCOMPARE(form->LabelY->Caption(), QStringLiteral("Y : -20"));
        QCOMPARE(form->Edit1->text(), QString());
        QCOMPARE(QApplication::focusWidget(), form->ButtonExec);
    }

    void labelsFollowTheCommands()
    {
        // The rows run in order on one turtle and build on each other: after DR 90 the cap is 90,
        // and GA 100 gives 90 - 100 = -10, shown as 350. The spacing is part of the check: a move
        // writes "X : 0", ORIGINE writes "X: 0".
        const struct {
            const char* line;
            Label* label;
            QString caption;
        } rows[] = {
            {"LC", form->LabelCrayon, QStringLiteral("Crayon levé")},
            {"BC", form->LabelCrayon, QStringLiteral("Crayon baissé")},
            {"DR 90", form->LabelCap, QStringLiteral("Cap: 90")},
            {"GA 100", form->LabelCap, QStringLiteral("Cap: 350")},
            {"AV 0", form->LabelX, QStringLiteral("X : 0")},
            {"RE 0", form->LabelY, QStringLiteral("Y : 0")},
            {"ORIGINE", form->LabelX, QStringLiteral("X: 0")},
        };
        for (const auto& row : rows) {
            const QPoint left = row.label->pos();
            Type(QString::fromLatin1(row.line));
            QCOMPARE(row.label->Caption(), row.caption);
            // A new caption changes the width on the right only; the label's corner must not move.
            QCOMPARE(row.label->pos(), left);
            QCOMPARE(row.label->width(), row.label->fontMetrics().horizontalAdvance(row.caption));
        }
    }

    void drawingShowsTheLineOneToOne()
    {
        Type(QStringLiteral("AV 100"));
        const Bitmap& raster = form->P->Canvas().Image();
        // The sprite and the labels are children of the form and not of P, so this grab shows the
        // drawing alone.
        const QImage shown = form->P->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(665, 361));
        int black = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                QCOMPARE(Rgb(shown, x, y), QRgb(raster.At(x, y)));
                black += Rgb(shown, x, y) == kBlackPixel;
            }
        // The line covers rows 180 up to 81, which is 100 pixels. The end point, row 80, is not
        // drawn, as the checks below confirm.
        QCOMPARE(black, 100);
        QCOMPARE(Rgb(shown, 332, 180), kBlackPixel);
        QCOMPARE(Rgb(shown, 332, 81), kBlackPixel);
        QCOMPARE(Rgb(shown, 332, 80), kWhitePixel);
    }

    void drawingIsRepaintedOncePerCommand()
    {
        PaintCounter counter;
        form->P->installEventFilter(&counter);
        for (const char* line : {"AV 100", "VG", "RE 50"}) {
            counter.paints = 0;
            Type(QString::fromLatin1(line));
            // Waits for the first paint event, which comes through the event loop after Type has
            // returned. The pause that follows gives a second one time to arrive, and the count
            // must still be 1.
            QTRY_COMPARE(counter.paints, 1);
            QTest::qWait(50);
            QCOMPARE(counter.paints, 1);
        }
        const Bitmap& raster = form->P->Canvas().Image();
        QCOMPARE(std::count(raster.pixels.begin(), raster.pixels.end(), kBlack),
                 50);  // VG cleared the first line
    }

    void penUpLeavesOnlyTheSecondHalf()
    {
        // The first AV 50 passes over rows 180 to 131 with the pen up and leaves no trace; the
        // second, after BC, draws rows 130 to 81.
        for (const char* line : {"LC", "AV 50", "BC", "AV 50"}) Type(QString::fromLatin1(line));
        const QImage shown = Window();
        // The drawing area starts at (8, 8) in the window, so 8 is added to both drawing
        // coordinates before they are looked up in the grabbed window.
        for (int row = 81; row <= 130; ++row) QCOMPARE(Rgb(shown, 8 + 332, 8 + row), kBlackPixel);
        // Rows 131 to 180 lie clear of the sprite, which now stands at (325, 73).
        for (int row = 131; row <= 180; ++row) QCOMPARE(Rgb(shown, 8 + 332, 8 + row), kWhitePixel);
    }

    void spriteStandsAtWindowCoordinatesWithoutItsWhitePixels()
    {
        Type(QStringLiteral("AV 100"));
        // After a move the sprite's corner is 7 pixels left of and above the turtle's position:
        // 332 - 7 = 325 and 180 - 100 - 7 = 73.
        QCOMPARE(form->T1->geometry(), QRect(325, 73, 27, 27));
        const QImage shown = Window();
        QCOMPARE(Rgb(shown, 325 + 6, 73 + 14), kBlackPixel);   // a black pixel of the turtle
        QCOMPARE(Rgb(shown, 325, 73), kWhitePixel);            // a white one: the drawing shows
        // Window point (340, 98) is (332, 90) in the drawing, which lies on the line's rows 81 to
        // 180.
        QCOMPARE(Rgb(shown, 325 + 15, 73 + 25), kBlackPixel);  // the line through a white pixel
    }

    void ctHidesAndMtShowsTheSprite()
    {
        Type(QStringLiteral("CT"));
        QVERIFY(!form->T1->isVisible());
        QVERIFY(!form->T1->Model().Visible());
        // This picture pixel is black when the sprite is shown, as the last check of this test
        // confirms at the new place; white here means that the drawing is seen instead.
        QCOMPARE(Rgb(Window(), 332 + 13, 180 + 1), kWhitePixel);
        Type(QStringLiteral("AV 30"));  // moves while hidden
        // The position is kept up to date while hidden, so that MT shows the sprite where the
        // turtle now is.
        QCOMPARE(form->T1->Model().Top(), 180 - 30 - 7);
        Type(QStringLiteral("MT"));
        QVERIFY(form->T1->isVisible());
        QCOMPARE(form->T1->geometry(), QRect(325, 143, 27, 27));
        QCOMPARE(Rgb(Window(), 325 + 13, 143 + 1), kBlackPixel);
    }

    void spriteIsDrawnOverLabelsAndUnderTheEditBox()
    {
        SpriteModel& sprite = form->T1->Model();
        struct Row {
            QWidget* control;
            bool spriteShows;
        };
        // The label lies below the sprite and must be covered; the edit box and the button lie
        // above and must look the same with or without it.
        for (const Row& row : {Row {form->LabelCap, true}, Row {form->Edit1, false},
                               Row {form->ButtonExec, false}}) {
            // Places the sprite so that it overlaps the control's upper left part.
            sprite.SetLeft(row.control->x() + 2);
            sprite.SetTop(row.control->y() - 2);
            // Both images are taken with the sprite at one place, so visibility is the sole
            // difference between them.
            sprite.SetVisible(false);
            const QImage without = Window();
            sprite.SetVisible(true);
            const QImage with = Window();
            int changed = 0;
            // Only the area common to both widgets counts; around the control the sprite may well
            // be seen.
            const QRect area = row.control->geometry() & form->T1->geometry();
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    changed += with.pixel(x, y) != without.pixel(x, y);
            QVERIFY2((changed > 0) == row.spriteShows, row.control->metaObject()->className());
        }
    }

    void spriteOutsideTheClientAreaIsNotShown()
    {
        SpriteModel& sprite = form->T1->Model();
        // The largest int: the sprite's right edge, left plus width, would not fit in an int, yet
        // the sprite must count as outside.
        sprite.SetLeft(2147483647);
        QVERIFY(!form->T1->isVisible());
        // The picture is 27 wide, so at -27 its last column is at x -1, just outside; at -26 one
        // column remains, at x 0.
        sprite.SetLeft(-27);
        QVERIFY(!form->T1->isVisible());
        sprite.SetLeft(-26);
        QVERIFY(form->T1->isVisible());
        // The widget covers only the column that shows, however far the picture reaches.
        QCOMPARE(form->T1->geometry(), QRect(0, sprite.Top(), 1, sprite.Height()));
    }

    void turnLoadsTheHeadingsPicture()
    {
        Type(QStringLiteral("DR 90"));
        // Read by relative name, so the test must run in the folder that holds the pictures. The
        // file is decoded separately here, to compare the sprite's picture with it pixel by pixel.
        const Bitmap expected = LoadBmpFile("Tortue090.bmp");
        QVERIFY(form->T1->Model().Picture() == expected);
        QCOMPARE(form->T1->size(), QSize(expected.width, expected.height));
    }

    void failedConversionShowsTheBoxAndKeepsTheLine()
    {
        MessageBoxWatcher watcher;
        // Has to be set before Type, which returns only after the box has been closed. The
        // condition is evaluated while the box is open.
        watcher.Watch([this] { return !form->isEnabled(); });
        Type(QStringLiteral("AV"));
        const auto& seen = watcher.Result();
        QVERIFY(seen.shown);
        // "AV" has nothing after the command, so the text to convert is empty.
        QCOMPARE(seen.text, QStringLiteral("'' is not a valid integer value."));
        QCOMPARE(seen.title, QCoreApplication::applicationName());
        QVERIFY(seen.title != form->windowTitle());
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, 1);
        QVERIFY(!seen.hasParent);
        QVERIFY(seen.whileOpen);  // the main window was disabled while the box was open

        QVERIFY(form->isEnabled());
        QTRY_COMPARE(QApplication::activeWindow(), form);
        QCOMPARE(QApplication::focusWidget(), form->Edit1);
        QCOMPARE(form->Edit1->text(), QStringLiteral("AV"));  // the Enter was not passed on
        // The caption still has its starting form, without the space that a move puts before the
        // colon: the command failed before it changed anything.
        QCOMPARE(form->LabelY->Caption(), QStringLiteral("Y: 0"));
        QCOMPARE(form->T1->pos(), QPoint(332, 180));

        // The failed line has been kept, so it is emptied before another command is typed.
        form->Edit1->clear();
        Type(QStringLiteral("AV 10"));  // the next command runs normally
        QCOMPARE(form->LabelY->Caption(), QStringLiteral("Y : 10"));
    }

    void failedCommandLeavesTheCommandLineAsItWas()
    {
        const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
        // The box quotes the argument in upper case, as it is left after the first three
        // characters: "AVANCE 10" gives "NCE 10" and "av 1o" gives "1O". The selection expected
        // afterwards is the one made before the run: two steps left in the five characters of "av
        // 1o" put the caret at 3.
        const struct {
            const char* name;
            QString typed;
            std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;  // after the typing
            bool byButton;  // run by a click on "Exécuter", not by Enter
            QString boxText;
            Selection after;
        } rows[] = {
            {"AV, all selected by Shift+Home",
             QStringLiteral("AV"),
             {{Qt::Key_Home, shift}},
             false,
             QStringLiteral("'' is not a valid integer value."),
             {0, 2, 0}},
            {"caret inside, nothing selected",
             QStringLiteral("av 1o"),
             {{Qt::Key_Left, {}}, {Qt::Key_Left, {}}},
             false,
             QStringLiteral("'1O' is not a valid integer value."),
             {-1, 0, 3}},
            {"part selected forwards",
             QStringLiteral("AVANCE 10"),
             {{Qt::Key_Home, {}}, {Qt::Key_Right, shift}, {Qt::Key_Right, shift}},
             false,
             QStringLiteral("'NCE 10' is not a valid integer value."),
             {0, 2, 2}},
            {"tags and entities shown as typed",
             QStringLiteral("AV <b>1</b> &amp;"),
             {},
             false,
             QStringLiteral("'<B>1</B> &AMP;' is not a valid integer value."),
             {-1, 0, 17}},
            {"Exécuter clicked with AV selected",
             QStringLiteral("AV"),
             {{Qt::Key_Home, shift}},
             true,
             QStringLiteral("'' is not a valid integer value."),
             {0, 2, 0}},
        };
        for (const auto& row : rows) {
            form->Edit1->clear();
            form->Edit1->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(form->Edit1, row.typed);
            for (const auto& [k, m] : row.keys) QTest::keyClick(form->Edit1, k, m);
            MessageBoxWatcher watcher;
            // Measuring changes the selection for a moment and restores it, so it does not disturb
            // the comparison made after the box.
            watcher.Watch([this] { return !SelectionDrawn(); });  // hidden while the box is open
            if (row.byButton)
                QTest::mouseClick(form->ButtonExec, Qt::LeftButton);
            else
                QTest::keyClick(form->Edit1, Qt::Key_Return);
            const auto& seen = watcher.Result();
            QVERIFY2(seen.shown, row.name);
            QVERIFY2(seen.whileOpen, row.name);
            QCOMPARE(seen.text, row.boxText);
            QCOMPARE(seen.shownText, row.boxText);

            // The focus returns to whichever widget started the command.
            QWidget* const focus = row.byButton ? static_cast<QWidget*>(form->ButtonExec)
                                                : static_cast<QWidget*>(form->Edit1);
            QTRY_COMPARE(QApplication::activeWindow(), form);
            QCOMPARE(QApplication::focusWidget(), focus);
            QCOMPARE(form->Edit1->text(), row.typed);
            QVERIFY2(SelectionOf(*form->Edit1) == row.after,
                     Described(row.name, SelectionOf(*form->Edit1), row.after));
            // After a click the button has the focus, so the command line still has its selection
            // but does not draw it.
            QCOMPARE(SelectionDrawn(), row.after.length > 0 && !row.byButton);
        }
    }

    void failureFromTheExecuterButtonShowsTheSameBox()
    {
        MessageBoxWatcher watcher;
        watcher.Watch();
        QTest::keyClicks(form->Edit1, QStringLiteral("av 1o"));
        QTest::mouseClick(form->ButtonExec, Qt::LeftButton);
        const auto& seen = watcher.Result();
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, QStringLiteral("'1O' is not a valid integer value."));
        QCOMPARE(form->Edit1->text(), QStringLiteral("av 1o"));
        QTRY_COMPARE(QApplication::activeWindow(), form);
        QCOMPARE(QApplication::focusWidget(), form->ButtonExec);
        // A click starts with a mouse press; the box that opens during it must leave no widget
        // holding the mouse.
        QVERIFY(QWidget::mouseGrabber() == nullptr);
    }

    void characterOutsideWindows1252ReachesTheEngineAsQuestionMark()
    {
        MessageBoxWatcher watcher;
        watcher.Watch();
        QTest::keyClicks(form->Edit1, QStringLiteral("AV 1"));
        // l with stroke is not in Windows-1252, the euro sign is.
        for (const QString& typed : {QStringLiteral("\u0142"), QStringLiteral("\u20AC")})
            QTest::sendKeyEvent(QTest::Click, form->Edit1, Qt::Key_unknown, typed, Qt::NoModifier);
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        const auto& seen = watcher.Result();
        QVERIFY(seen.shown);
        // The first character has turned into "?", while the euro sign survives the way to
        // Windows-1252 and back into the message.
        QCOMPARE(seen.text, QStringLiteral("'1?\u20AC' is not a valid integer value."));
    }

    void missingPictureLeavesTheTurnDoneAndTheLineInPlace()
    {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        // Pictures are opened by relative name, so none can be found from an empty folder. This is
        // declared after the temporary folder and is therefore destroyed before it.
        WorkingDirectory here(empty.path());
        MessageBoxWatcher watcher;
        watcher.Watch();
        Type(QStringLiteral("DR 90"));
        const auto& seen = watcher.Result();
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, QStringLiteral("Cannot open file Tortue090.bmp."));
        // The heading and its label change before the picture is loaded, so a failed load does not
        // undo the turn. The sprite keeps the built-in picture.
        QCOMPARE(form->LabelCap->Caption(), QStringLiteral("Cap: 90"));
        QCOMPARE(form->Edit1->text(), QStringLiteral("DR 90"));
        QVERIFY(form->T1->Model().Picture() == BuiltInTurtle());

        form->Edit1->clear();
        Type(QStringLiteral("AV 10"));
        // X and not Y has grown by 10, which proves that the turtle really heads for 90 although
        // its picture did not change.
        QCOMPARE(form->LabelX->Caption(), QStringLiteral("X : 10"));
        QCOMPARE(form->Edit1->text(), QString());
    }
};

// The Application is created before the test object and outlives it, as widgets need one. The
// result of qExec becomes the exit status, which is 0 when no test has failed.
int main(int argc, char** argv)
{
    Application app(argc, argv);
    TForm1Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "TForm1_test.moc"
