/*
 * Checks how Application words and shows failures: the title it derives from the executable's
 * name, the box for an exception that escapes an event handler, and the last-resort report that
 * yields an exit status. A report blocks until its box is closed, so in each of these tests a
 * MessageBoxWatcher starts watching first, the failure is raised next, and the watcher's Result is
 * read once control has come back.
 */
#include <new>
#include <stdexcept>

#include <QTest>
#include <QWidget>

#include "Application.h"
#include "Failure.h"
#include "MessageBoxWatcher.h"

// A failure kind whose name holds what looks like an HTML tag, "Marked<b>".
struct b { };
// Both types stay in the global namespace because the report prints the type's name: inside the
// unnamed namespace below, the name would carry a prefix and no longer read "Marked<b>".
template<typename>
struct Marked : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace {

// Throws the failure it was given when it receives a custom event.
class Thrower : public QObject {
public:
    // Must be set before the event is sent; calling an empty std::function throws
    // bad_function_call instead of the failure wanted.
    std::function<void()> raise;

protected:
    // QObject::event calls this for types from QEvent::User up, so the exception leaves through
    // Qt's event delivery, as it would from a real handler.
    void customEvent(QEvent*) override { raise(); }
};

}  // namespace

class ReportFailureTest : public QObject {
    Q_OBJECT

private slots:
    void titleComesFromTheExecutablesName()
    {
        // The title is the part after the last slash, cut at its first dot, with everything but
        // the first character in lower case. "/opt/x/Mon.Prog.exe" gives "Mon.Prog.exe" and then
        // "Mon"; ".hidden" has nothing before its dot, so its title is empty.
        const struct {
            const char* path;
            const char* title;
        } rows[] = {
            {"/usr/bin/Ravinelle", "Ravinelle"},
            {"/usr/bin/ravinelle", "ravinelle"},  // the first character keeps its case
            {"TORTUE.EXE", "Tortue"},
            {"/opt/x/Mon.Prog.exe", "Mon"},
            {"/a.b/c.d/Prog", "Prog"},  // dots in the folders do not count
            {"rAVINELLE-2", "ravinelle-2"},
            {"/usr/bin/.hidden", ""},
            {"/usr/bin/", ""},
        };
        for (const auto& row : rows)
            QCOMPARE(Application::TitleFromExecutable(QString::fromLatin1(row.path)),
                     QString::fromLatin1(row.title));
        // A first letter outside ASCII counts as one character too: É is kept and "COLE" becomes
        // "cole".
        QCOMPARE(Application::TitleFromExecutable(QStringLiteral("/x/\u00c9COLE.EXE")),
                 QStringLiteral("\u00c9cole"));
    }

    void applicationNameIsTheTitleWithoutDisplayName()
    {
        // The executable is ReportFailure_test; the capital F is lowered by the title rule.
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Reportfailure_test"));
        // Qt answers with the application name when no display name has been set.
        QVERIFY(QGuiApplication::applicationDisplayName() == QCoreApplication::applicationName());
    }

    void failureInAnEventIsReportedAndTheDeliveryGoesOn()
    {
        // Whatever the exception's kind, the box shows its message with a full stop added;
        // bad_alloc is the exception, with the fixed words "Out of memory" in place of its own
        // text.
        const struct {
            std::function<void()> raise;
            QString text;
        } rows[] = {
            {[] { throw EFOpenError("Cannot open file Tortue010.bmp"); },
             QStringLiteral("Cannot open file Tortue010.bmp.")},
            {[] { throw std::bad_alloc(); }, QStringLiteral("Out of memory.")},
            {[] { throw std::runtime_error("plain failure"); }, QStringLiteral("plain failure.")},
            {[] { throw EConvertError("'AV ' is not a valid integer value"); },
             QStringLiteral("'AV ' is not a valid integer value.")},
            // Tags and entities are shown as typed, not taken for rich text.
            {[] { throw EConvertError("'<B>1</B> &AMP;' is not a valid integer value"); },
             QStringLiteral("'<B>1</B> &AMP;' is not a valid integer value.")},
            {[] { throw EConvertError("<!DOCTYPE html><p>&lt;x&gt;"); },
             QStringLiteral("<!DOCTYPE html><p>&lt;x&gt;.")},
            {[] { throw EConvertError("&lt;&Fermer"); }, QStringLiteral("&lt;&Fermer.")},
        };
        for (const auto& row : rows) {
            Thrower thrower;
            thrower.raise = row.raise;
            MessageBoxWatcher watcher;
            // Has to come before sendEvent, which returns only when the box has been closed.
            watcher.Watch();
            QEvent event(QEvent::User);
            QVERIFY(QCoreApplication::sendEvent(&thrower, &event));  // handled, as far as Qt knows
            const auto& seen = watcher.Result();
            QVERIFY(seen.shown);
            QCOMPARE(seen.text, row.text);
            QCOMPARE(seen.shownText, row.text);
            QCOMPARE(seen.icon, QMessageBox::Critical);
            QCOMPARE(seen.buttons, 1);
            QVERIFY(!seen.hasParent);
        }
    }

    void captionIsTheTitleReadAnew()
    {
        // The application name is shared by the whole process, so it is put back for the tests
        // that follow.
        const QString before = QCoreApplication::applicationName();
        // Two names in turn show that the caption is read at each report and not remembered from
        // the first.
        for (const QString& title : {QStringLiteral("Tortue"), QStringLiteral("Mon")}) {
            QCoreApplication::setApplicationName(title);
            MessageBoxWatcher watcher;
            watcher.Watch();
            Application::ReportFailure("x");
            QCOMPARE(watcher.Result().title, title);
        }
        QCoreApplication::setApplicationName(before);
    }

    void windowsAreDisabledWhileTheBoxIsOpenAndActiveAfter()
    {
        // hidden is never shown and must stay enabled: just the windows on screen are disabled.
        QWidget first, second, hidden;
        first.setWindowTitle(QStringLiteral("first"));
        second.setWindowTitle(QStringLiteral("second"));
        first.show();
        second.show();
        second.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&second));
        MessageBoxWatcher watcher;
        // The watcher evaluates this while the box is open and keeps the answer in whileOpen.
        watcher.Watch(
            [&] { return !first.isEnabled() && !second.isEnabled() && hidden.isEnabled(); });
        Application::ReportFailure("Bitmap image is not valid");
        QVERIFY(watcher.Result().whileOpen);
        QVERIFY(first.isEnabled());
        QVERIFY(second.isEnabled());
        // Activation comes back from the window system through events, so the check is repeated
        // until it holds or times out.
        QTRY_COMPARE(QApplication::activeWindow(), &second);
    }

    void mouseGrabIsReleasedBeforeTheBox()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grabMouse();
        // Confirms that the grab took hold; without it the null check during the box would prove
        // nothing.
        QCOMPARE(QWidget::mouseGrabber(), &window);
        MessageBoxWatcher watcher;
        watcher.Watch([] { return QWidget::mouseGrabber() == nullptr; });
        Application::ReportFailure("x");
        QVERIFY(watcher.Result().whileOpen);
    }

    void lastResortReportEndsWithStatusOne()
    {
        // Only the start and the end of the text are compared, as what follows "at" varies between
        // runs. The module name keeps its capitals, unlike the title derived from the same
        // executable.
        const struct {
            std::function<void()> raise;
            QString head;
            QString tail;
        } rows[] = {
            {[] { throw EOutOfResources("Out of system resources"); },
             QStringLiteral("Exception EOutOfResources in module ReportFailure_test at "),
             QStringLiteral(".\nOut of system resources.")},
            // A kind whose name reads as a tag: the text is still shown as it is.
            {[] { throw Marked<b>("<i>x</i> &amp;"); },
             QStringLiteral("Exception Marked<b> in module ReportFailure_test at "),
             QStringLiteral(".\n<i>x</i> &amp;.")},
        };
        for (const auto& row : rows) {
            MessageBoxWatcher watcher;
            watcher.Watch();
            // Starts at 0 so that the 1 can come only from ReportFatalFailure.
            int status = 0;
            try {
                row.raise();
            } catch (const std::exception& failure) {
                // The failure is caught by reference and passed by address, which keeps its real
                // type: the report can name EOutOfResources although it receives a std::exception
                // pointer.
                status = Application::ReportFatalFailure(&failure);
            }
            QCOMPARE(status, 1);
            const auto& seen = watcher.Result();
            QVERIFY(seen.shown);
            QCOMPARE(seen.title, QStringLiteral("Application Error"));
            QVERIFY2(seen.text.startsWith(row.head), qPrintable(seen.text));
            QVERIFY2(seen.text.endsWith(row.tail), qPrintable(seen.text));
            QCOMPARE(seen.shownText, seen.text);
            QCOMPARE(seen.icon, QMessageBox::Critical);
        }
    }
};

// The Application must exist before any test runs, since they read its name and open windows.
int main(int argc, char** argv)
{
    Application app(argc, argv);
    ReportFailureTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ReportFailure_test.moc"
