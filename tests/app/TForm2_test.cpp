/*
 * Qt Test cases for the modal help window, covering its text, layout, placement, focus and keys.
 * Each test that is not a data table builds its own Fixture, a shown and active main window plus a
 * new TForm2, so no window state carries from one test to another. Tests of modal behaviour go
 * through showModal, which queues the actions before entering the blocking ShowModal call and
 * brings back a Showing with what was observed while the window was open. The assertions then run
 * after the window has closed.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <functional>
#include <memory>

#include "BitBtn.h"
#include "FormLayout.h"
#include "HelpText.h"
#include "TForm2.h"

namespace {

// The help lines are stored as Windows-1252 byte strings, so they are converted to Unicode here
// before being compared with what the memo returns.
QStringList HelpLinesShown()
{
    QStringList lines;
    for (const std::string& line : HelpLines()) lines.append(FromWindows1252(line));
    return lines;
}

// A stand-in for the main window, at a known place, with the focus on a line edit that is not
// the first control of its tab chain.
struct Fixture {
    // Declared before help, so it is destroyed after it. The two line edits are its children and
    // are deleted with it.
    QWidget main;
    // Comes before edit in the tab chain, so focus that was merely reset to the start of the chain
    // would land here and be told apart from focus that was really restored.
    QLineEdit* first = new QLineEdit(&main);
    QLineEdit* edit = new QLineEdit(&main);
    std::unique_ptr<TForm2> help;

    explicit Fixture(QPoint mainCorner = QPoint(Form1Layout::kForm.left, Form1Layout::kForm.top))
    {
        main.setWindowTitle(QStringLiteral("Ravinelle"));
        main.setFixedSize(Form1Layout::kForm.clientWidth, Form1Layout::kForm.clientHeight);
        main.move(mainCorner);
        first->setGeometry(8, 350, 200, 21);
        edit->setGeometry(8, 380, 200, 21);
        main.show();
        main.activateWindow();
        edit->setFocus();
        // A failed activation only warns and the test goes on, so a later focus failure may have
        // its cause here.
        if (!QTest::qWaitForWindowActive(&main)) qWarning("the main window did not become active");
        QCoreApplication::processEvents();  // as the event loop would before any user action
        help = std::make_unique<TForm2>(&main);
    }
};

struct Showing {
    // Starts at a value the tests never expect, so a match proves that ShowModal supplied the
    // result.
    int result = -1;
    bool stayedOpen = false;         // after the actions
    QWidget* focusAtShow = nullptr;  // when the window had just opened
    QPoint corner;                   // outer top-left corner while open
    bool mainEnabled = true;         // while open
};

// Shows the help window modally, runs the actions inside its loop, then closes it by its close
// box if they did not.
Showing showModal(TForm2& help, const std::function<void()>& actions = {})
{
    Showing s;
    // Must be queued before ShowModal, which blocks: the zero timer fires once the modal loop
    // processes events. Capturing locals by reference works because this function does not return
    // until ShowModal does.
    QTimer::singleShot(0, &help, [&] {
        // Read before the actions run, so it reports where the window itself put the focus, even
        // if the actions then move it.
        s.focusAtShow = QApplication::focusWidget();
        s.corner = help.frameGeometry().topLeft();
        // Qt's own modality blocks input without changing isEnabled, so this detects windows that
        // were explicitly disabled. One other visible, enabled top-level window is enough to set
        // it back to true.
        s.mainEnabled = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &help && w->isVisible() && w->isEnabled()) s.mainEnabled = true;
        if (actions) actions();
        // Recorded before the close below, which would otherwise hide whether the actions had
        // closed the window.
        s.stayedOpen = help.isVisible();
        if (help.isVisible()) help.close();
    });
    s.result = help.ShowModal();
    return s;
}

// Looks up the focus widget at every call, so in a sequence a key sent after Tab goes to the newly
// focused widget. Some widget must have the focus.
void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, m);
}

}  // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data is not a test
// itself: it fills the table for the slot of the same name, which then runs once per row.
class TForm2Test : public QObject {
    Q_OBJECT
private slots:
    void memoHoldsTheEightLines();
    void noLineWraps();
    void windowSettings();
    void firstShowingIsCentredOnMainWindow_data();
    void firstShowingIsCentredOnMainWindow();
    void laterShowingsStayWhereLeft();
    void focusAtFirstShowingAndRemembered();
    void tabIntoMemoSelectsNothing();
    void keys_data();
    void keys();
    void mainWindowActiveAgainWithItsFocus();
};

void TForm2Test::memoHoldsTheEightLines()
{
    Fixture f;
    QCOMPARE(f.help->Memo1->toPlainText().split(QLatin1Char('\n')), HelpLinesShown());
    QCOMPARE(f.help->Memo1->document()->blockCount(), 8);
}

void TForm2Test::noLineWraps()
{
    Fixture f;
    f.help->show();  // lays the text out at the memo's real width
    QPlainTextEdit* memo = f.help->Memo1;
    QVERIFY(QFontInfo(memo->font()).fixedPitch());
    QCOMPARE(QFontInfo(memo->font()).family(), QStringLiteral("DejaVu Sans Mono"));
    int rows = 0;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        QVERIFY(b.layout());
        // A block is one paragraph of the text, and its layout holds one line per displayed row,
        // so a wrapped paragraph would count 2 or more.
        QCOMPARE(b.layout()->lineCount(), 1);
        rows += b.layout()->lineCount();
    }
    QCOMPARE(rows, 8);
    // Every row is inside the memo: the eight lines fit without scrolling.
    QTextCursor end(memo->document());
    end.movePosition(QTextCursor::End);
    const QRect lastRow = memo->cursorRect(end);
    QVERIFY2(lastRow.bottom() < memo->viewport()->height(),
             qPrintable(QString::number(lastRow.bottom())));
    // The first row sits exactly one document margin below the viewport's top, which shows that
    // the text is not scrolled.
    QCOMPARE(memo->cursorRect(QTextCursor(memo->document())).top(),
             int(memo->document()->documentMargin()));
    const int longest = QFontMetrics(memo->font()).horizontalAdvance(HelpLinesShown()[1]);
    // The margin applies on the left and the right, hence twice.
    QVERIFY(longest + 2 * memo->document()->documentMargin() <= memo->viewport()->width());
    f.help->hide();
}

void TForm2Test::windowSettings()
{
    Fixture f;
    TForm2& help = *f.help;
    QCOMPARE(help.windowTitle(), QStringLiteral("Ravinelle - Aide"));
    const QSize client(Form2Layout::kForm.clientWidth, Form2Layout::kForm.clientHeight);
    QCOMPARE(help.size(), client);
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(help.minimumSize(), client);
    QCOMPARE(help.maximumSize(), client);
    const Qt::WindowFlags flags = help.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags
              & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                 | Qt::WindowContextHelpButtonHint)));
    QVERIFY(!help.parentWidget());  // owned by the application, not by the main window
    QVERIFY(!help.isVisible());

    QCOMPARE(help.Memo1->geometry(), Geometry(Form2Layout::kMemo1.rect));
    QVERIFY(help.Memo1->isReadOnly());
    QVERIFY(help.Memo1->tabChangesFocus());
    QCOMPARE(help.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(help.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(help.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(help.BitBtn1->geometry(), Geometry(Form2Layout::kBitBtn1.rect));
    QCOMPARE(help.BitBtn1->text(), Caption(Form2Layout::kBitBtn1));
    QVERIFY(!help.BitBtn1->isDefault() && !help.BitBtn1->autoDefault());
}

void TForm2Test::firstShowingIsCentredOnMainWindow_data()
{
    QTest::addColumn<QPoint>("mainCorner");
    QTest::addColumn<QPoint>("expected");
    // Both outer frames alike: (688 - 266) / 2 = 211 right, (470 - 206) / 2 = 132 down.
    QTest::newRow("design place") << QPoint(216, 238) << QPoint(427, 370);
    QTest::newRow("top left of the screen") << QPoint(0, 0) << QPoint(211, 132);
    // -300 + 211 = -89, which is raised to 0, while 40 + 132 = 172 stays. Each axis is clamped by
    // itself.
    QTest::newRow("left clamped at 0") << QPoint(-300, 40) << QPoint(0, 172);
    QTest::newRow("top clamped at 0") << QPoint(50, -200) << QPoint(261, 0);
    QTest::newRow("both clamped") << QPoint(-212, -133) << QPoint(0, 0);
    // -211 + 211 and -132 + 132 give exactly 0 without the clamp. The row above is one pixel
    // further out on both axes, so it would give -1 and needs it.
    QTest::newRow("just not clamped") << QPoint(-211, -132) << QPoint(0, 0);
}

void TForm2Test::firstShowingIsCentredOnMainWindow()
{
    QFETCH(QPoint, mainCorner);
    QFETCH(QPoint, expected);
    Fixture f(mainCorner);
    // The expected corners hold only if the main window's outer frame really is at the requested
    // place, so that is checked first.
    QCOMPARE(f.main.frameGeometry().topLeft(), mainCorner);
    const Showing s = showModal(*f.help);
    QCOMPARE(s.result, 2);
    QCOMPARE(s.corner, expected);
    // The rule itself, from the two outer frames as they are once both are shown.
    const QRect main = f.main.frameGeometry();
    const QRect help = f.help->frameGeometry();
    QCOMPARE(help.topLeft(), QPoint(std::max(0, main.left() + (main.width() - help.width()) / 2),
                                    std::max(0, main.top() + (main.height() - help.height()) / 2)));
}

void TForm2Test::laterShowingsStayWhereLeft()
{
    Fixture f;
    QCOMPARE(showModal(*f.help).corner, QPoint(427, 370));
    f.main.move(10, 20);  // the help window is not centred again
    QCOMPARE(showModal(*f.help).corner, QPoint(427, 370));
    // Moved while open, then closed by showModal. The next showing must reopen at this place
    // although the main window has moved again.
    showModal(*f.help, [&] { f.help->move(50, 60); });
    f.main.move(300, 200);
    QCOMPARE(showModal(*f.help).corner, QPoint(50, 60));
}

void TForm2Test::focusAtFirstShowingAndRemembered()
{
    Fixture f;
    TForm2& help = *f.help;
    QCOMPARE(showModal(help).focusAtShow, help.BitBtn1);
    const Showing clicked = showModal(help, [&] {
        QTest::mouseClick(help.Memo1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    });
    // The click came after the focus was noted, so this showing still opened on the button. The
    // click shows its effect only at the next opening.
    QCOMPARE(clicked.focusAtShow, help.BitBtn1);
    QCOMPARE(showModal(help).focusAtShow, help.Memo1);
    // This showing opens with the memo focused, as remembered, so a single Tab leads out of it to
    // the button.
    showModal(help, [&] { key(Qt::Key_Tab); });  // back to the button
    QCOMPARE(showModal(help).focusAtShow, help.BitBtn1);
}

void TForm2Test::tabIntoMemoSelectsNothing()
{
    Fixture f;
    // Starts as true so that the test fails if the actions never run.
    bool selected = true;
    QWidget* focus = nullptr;
    showModal(*f.help, [&] {
        key(Qt::Key_Tab);
        // Taken while the window is open, because closing it moves the focus elsewhere.
        focus = QApplication::focusWidget();
        selected = f.help->Memo1->textCursor().hasSelection();
    });
    QCOMPARE(focus, f.help->Memo1);
    QVERIFY(!selected);
}

void TForm2Test::keys_data()
{
    QTest::addColumn<bool>("inMemo");  // where the focus is before the keys
    QTest::addColumn<QList<int>>("keys");
    // Modifiers travel as a plain int and are turned back into Qt flags when the keys are sent.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("focusInMemoAfter");  // if it stays open

    const int none = Qt::NoModifier;
    using K = QList<int>;
    QTest::newRow("Enter on the button") << false << K {Qt::Key_Return} << none << true << false;
    QTest::newRow("space on the button") << false << K {Qt::Key_Space} << none << true << false;
    QTest::newRow("F on the button") << false << K {Qt::Key_F} << none << true << false;
    QTest::newRow("Shift+F on the button")
        << false << K {Qt::Key_F} << int(Qt::ShiftModifier) << true << false;
    QTest::newRow("Alt+F on the button")
        << false << K {Qt::Key_F} << int(Qt::AltModifier) << true << false;
    QTest::newRow("Alt+F in the memo")
        << true << K {Qt::Key_F} << int(Qt::AltModifier) << true << false;
    QTest::newRow("Escape on the button") << false << K {Qt::Key_Escape} << none << false << false;
    QTest::newRow("Escape in the memo") << true << K {Qt::Key_Escape} << none << false << true;
    QTest::newRow("Enter in the memo")
        << true << K {Qt::Key_Return, Qt::Key_Enter} << none << false << true;
    QTest::newRow("F in the memo") << true << K {Qt::Key_F} << none << false << true;
    // The first four keys would edit a writable memo, and the text is compared afterwards. The
    // closing Tab moves to the button, hence false in the last column.
    QTest::newRow("typing in the memo")
        << true << K {Qt::Key_X, Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Tab}
        << none << false << false;
    QTest::newRow("other letter on the button") << false << K {Qt::Key_X} << none << false << false;
    // With the button focused, arrow keys move the focus to the memo, just as Tab does.
    QTest::newRow("Right on the button") << false << K {Qt::Key_Right} << none << false << true;
    QTest::newRow("Up on the button") << false << K {Qt::Key_Up} << none << false << true;
    QTest::newRow("Tab on the button") << false << K {Qt::Key_Tab} << none << false << true;
    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier still set, so both are given.
    QTest::newRow("Shift+Tab in the memo")
        << true << K {Qt::Key_Backtab} << int(Qt::ShiftModifier) << false << false;
    QTest::newRow("caret keys in the memo")
        << true << K {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_Left}
        << none << false << true;
}

void TForm2Test::keys()
{
    QFETCH(bool, inMemo);
    QFETCH(QList<int>, keys);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    QFETCH(bool, focusInMemoAfter);

    Fixture f;
    TForm2& help = *f.help;
    QWidget* focusAfter = nullptr;
    const Showing s = showModal(help, [&] {
        if (inMemo) help.Memo1->setFocus(Qt::MouseFocusReason);
        for (int k : keys) {
            key(Qt::Key(k), Qt::KeyboardModifiers(modifiers));
            // Once the window has closed, further keys would go to whatever widget has the focus
            // then.
            if (!help.isVisible()) break;
        }
        focusAfter = QApplication::focusWidget();
    });
    // The result is 2 whether the keys closed the window or showModal did, so only stayedOpen
    // tells the two apart.
    QCOMPARE(s.result, 2);
    QCOMPARE(!s.stayedOpen, closes);
    if (!closes)
        QCOMPARE(focusAfter, focusInMemoAfter ? static_cast<QWidget*>(help.Memo1) : help.BitBtn1);
    // Checked for every row, so no key may alter the text, wherever the focus was.
    QCOMPARE(help.Memo1->toPlainText().split(QLatin1Char('\n')), HelpLinesShown());
    QVERIFY(!help.isVisible());
}

void TForm2Test::mainWindowActiveAgainWithItsFocus()
{
    Fixture f;
    f.edit->setText(QStringLiteral("Commande non reconnue"));
    // The selection serves as a marker: it must survive the focus leaving the line edit and coming
    // back.
    f.edit->selectAll();
    QCoreApplication::processEvents();
    const Showing s = showModal(*f.help, [&] { key(Qt::Key_Return); });
    QVERIFY(!s.mainEnabled);  // disabled while the help window is open
    QVERIFY(!s.stayedOpen);
    QVERIFY(f.main.isEnabled());
    // Activation arrives asynchronously from the window system, so this retries until it happens.
    // The focus check below is meaningful only after that.
    QTRY_COMPARE(QApplication::activeWindow(), &f.main);
    QCOMPARE(QApplication::focusWidget(), f.edit);
    QCOMPARE(f.edit->selectedText(), QStringLiteral("Commande non reconnue"));
}

// Supplies main with a QApplication and runs the slots. The .moc include that follows is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TForm2Test)
#include "TForm2_test.moc"
