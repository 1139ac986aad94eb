/*
 * Types Logo commands into the main window and compares what Qt's accessibility layer then reports
 * with the French names, roles and descriptions expected. Record, installed once as Qt's update
 * handler, appends each event to the global list heard; CountHeard and Announced read that list,
 * while Of gives the current state of a control. The windows are made anew for each test, and the
 * list is emptied once they are open, so a count covers only what the test itself caused. A test
 * that counts events for several commands empties the list again in between.
 */
#include <vector>

#include <QAccessible>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "Application.h"
#include "BitBtn.h"
#include "CommandEdit.h"
#include "Label.h"
#include "MainWindowFixture.h"
#include "MessageBoxWatcher.h"
#include "PushButton.h"
#include "RasterView.h"
#include "SpriteView.h"
#include "TForm1.h"
#include "TForm2.h"
#include "Turtle.h"
#include "WorkingDirectory.h"

namespace {

// What a screen reader would be told: every accessibility event, by object and kind.
struct Heard {
    QObject* object;
    QAccessible::Event type;
    QString announced;  // the text of an announcement
};
// Filled by Record and emptied by the tests before a step they count. The object pointers are only
// compared, not followed, so an entry may outlive its object.
std::vector<Heard> heard;

void Record(QAccessibleEvent* event)
{
    // Stays empty for other kinds of event and for an announcement that is not polite, which is
    // how Announced() passes over them. Before Qt 6.8 the branch is not compiled, so the text is
    // empty for every event.
    QString announced;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement) {
        auto* announcement = static_cast<QAccessibleAnnouncementEvent*>(event);
        if (announcement->politeness() == QAccessible::AnnouncementPoliteness::Polite)
            announced = announcement->message();
    }
#endif
    heard.push_back({event->object(), event->type(), announced});
}

// The polite announcements heard, in order.
std::vector<QString> Announced()
{
    std::vector<QString> texts;
    for (const Heard& h : heard) {
        if (!h.announced.isEmpty()) texts.push_back(h.announced);
    }
    return texts;
}

// Goes by object and kind alone, so an announcement counts here even if Record left its text
// empty.
int CountHeard(QObject* object, QAccessible::Event type)
{
    int n = 0;
    for (const Heard& h : heard) n += h.object == object && h.type == type;
    return n;
}

// The interface belongs to Qt's own cache, so callers must not delete it. The result is null for
// an object Qt has no interface for.
QAccessibleInterface* Of(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

}  // namespace

class AccessibilityTest : public QObject, MainWindowFixture {
    Q_OBJECT

private:
    // The turtle's state is told by the drawing area P, not by the sprite T1.
    QString Description() const { return Of(form->P)->text(QAccessible::Description); }

private slots:
    void initTestCase()
    {
        // Qt tells of changes only while a screen reader listens, and the offscreen platform has
        // none: switch its accessibility on as a screen reader's arrival would.
        QAccessible::installUpdateHandler(Record);
        // The platform integration exists only once the application object does; main makes that
        // before qExec gets here.
        QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    void init()
    {
        OpenWindows();
        // Drops what was heard while the windows were being opened, which would otherwise add to
        // the first count of a test.
        heard.clear();
    }

    void cleanup() { CloseWindows(); }

    void everyControlHasAFrenchNameAndARole()
    {
        struct Row {
            const char* what;
            QWidget* control;
            QWidget* window;
            QAccessible::Role role;
            QString name;
        };
        // At the start the captions have no space before the colon, as in "Y: 0"; after a command
        // labelNamesFollowTheirCaptions expects "Y : 100".
        const std::vector<Row> rows = {
            {"Edit1", form->Edit1, form, QAccessible::EditableText,
             QStringLiteral("Ligne de commande")},
            {"BitBtn1", form->BitBtn1, form, QAccessible::Button, QStringLiteral("Fermer")},
            {"ButtonExec", form->ButtonExec, form, QAccessible::Button, QStringLiteral("Exécuter")},
            {"BitBtn2", form->BitBtn2, form, QAccessible::Button, QStringLiteral("Aide")},
            {"LabelCap", form->LabelCap, form, QAccessible::StaticText, QStringLiteral("Cap: 0")},
            {"LabelX", form->LabelX, form, QAccessible::StaticText, QStringLiteral("X: 0")},
            {"LabelY", form->LabelY, form, QAccessible::StaticText, QStringLiteral("Y: 0")},
            {"LabelCrayon", form->LabelCrayon, form, QAccessible::StaticText,
             QStringLiteral("Crayon baissé")},
            {"P", form->P, form, QAccessible::Graphic, QStringLiteral("Zone de dessin")},
            {"T1", form->T1, form, QAccessible::Graphic, QStringLiteral("Tortue")},
            {"Memo1", help->Memo1, help, QAccessible::EditableText,
             QStringLiteral("Aide : liste des commandes")},
            {"Form2.BitBtn1", help->BitBtn1, help, QAccessible::Button, QStringLiteral("Fermer")},
        };
        for (const Row& row : rows) {
            QAccessibleInterface* iface = Of(row.control);
            // QFAIL returns from the test function, so a null interface is not used by the checks
            // below. The row's first field tells which control it was.
            if (!iface || !iface->isValid()) QFAIL(row.what);
            QVERIFY2(iface->role() == row.role, row.what);
            QCOMPARE(iface->text(QAccessible::Name), row.name);
            // Reachable from its window, as a screen reader walks the tree.
            QVERIFY2(Of(row.window)->indexOfChild(iface) >= 0, row.what);
        }
        QCOMPARE(Of(form)->role(), QAccessible::Window);
        QCOMPARE(Of(form)->text(QAccessible::Name), QStringLiteral("Ravinelle"));
        QCOMPARE(Of(help)->role(), QAccessible::Dialog);
        QCOMPARE(Of(help)->text(QAccessible::Name), QStringLiteral("Ravinelle - Aide"));
    }

    void helpTextIsReadOnlyAndReadWhole()
    {
        QAccessibleInterface* memo = Of(help->Memo1);
        QVERIFY(memo->state().readOnly);
        QCOMPARE(memo->text(QAccessible::Value), help->Memo1->toPlainText());
        QVERIFY(memo->text(QAccessible::Value)
                    .startsWith(QStringLiteral("Les commandes Logo suivantes\n")));
        QVERIFY(memo->textInterface());
        // Both sides count QString characters, so a text interface that cut the help short would
        // show here.
        QCOMPARE(memo->textInterface()->characterCount(), help->Memo1->toPlainText().size());
        // The window is described by its text, read as the window opens.
        QCOMPARE(Of(help)->text(QAccessible::Description), help->Memo1->toPlainText());
    }

    void drawingAreaTellsWhereTheTurtleIsAfterEveryCommand()
    {
        QCOMPARE(Description(), QStringLiteral("Tortue en X 0, Y 0, cap 0, crayon baissé"));
        struct Row {
            const char* line;
            QString description;
        };
        // Each row starts from the state the row before it left, so their order matters. At
        // heading 90, RE 50 backs from X 0 to X -50; GA 135 then turns 90 to 90 - 135 = -45, which
        // is told as 315.
        const std::vector<Row> rows = {
            {"AV 100", QStringLiteral("Tortue en X 0, Y 100, cap 0, crayon baissé")},
            {"LC", QStringLiteral("Tortue en X 0, Y 100, cap 0, crayon levé")},
            {"DR 90", QStringLiteral("Tortue en X 0, Y 100, cap 90, crayon levé")},
            {"RE 50", QStringLiteral("Tortue en X -50, Y 100, cap 90, crayon levé")},
            {"CT", QStringLiteral("Tortue cachée en X -50, Y 100, cap 90, crayon levé")},
            {"BC", QStringLiteral("Tortue cachée en X -50, Y 100, cap 90, crayon baissé")},
            {"MT", QStringLiteral("Tortue en X -50, Y 100, cap 90, crayon baissé")},
            {"GA 135", QStringLiteral("Tortue en X -50, Y 100, cap 315, crayon baissé")},
            {"ORIGINE", QStringLiteral("Tortue en X 0, Y 0, cap 0, crayon baissé")},
        };
        for (const Row& row : rows) {
            // Emptied for each row, so that exactly one change must come from this command: none
            // or two would fail.
            heard.clear();
            Type(QString::fromLatin1(row.line));
            QCOMPARE(Description(), row.description);
            QVERIFY2(CountHeard(form->P, QAccessible::DescriptionChanged) == 1, row.line);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            // Said once, politely, on the command line, which keeps the focus.
            QCOMPARE(Announced(), std::vector<QString> {row.description});
            QCOMPARE(CountHeard(form->Edit1, QAccessible::Announcement), 1);
#endif
        }
        // A command that changes nothing of the turtle says nothing new.
        heard.clear();
        Type(QStringLiteral("xyz"));
        // The last row ended at the origin with the pen down, and that description must still
        // stand.
        QCOMPARE(Description(), rows.back().description);
        QCOMPARE(CountHeard(form->P, QAccessible::DescriptionChanged), 0);
        QVERIFY(Announced().empty());
    }

    void labelNamesFollowTheirCaptions()
    {
        Type(QStringLiteral("AV 100"));
        QCOMPARE(Of(form->LabelY)->text(QAccessible::Name), QStringLiteral("Y : 100"));
        // No clearing is needed before this first command, since init() has just done it.
        QCOMPARE(CountHeard(form->LabelY, QAccessible::NameChanged), 1);
        heard.clear();
        Type(QStringLiteral("LC"));
        QCOMPARE(Of(form->LabelCrayon)->text(QAccessible::Name), QStringLiteral("Crayon levé"));
        QCOMPARE(CountHeard(form->LabelCrayon, QAccessible::NameChanged), 1);
        QCOMPARE(CountHeard(form->LabelY, QAccessible::NameChanged), 0);  // rewritten, unchanged
        // Covers the labels whose events were not counted above too: whatever the caption is now,
        // the accessible name must equal it.
        for (Label* label : {form->LabelCap, form->LabelX, form->LabelY, form->LabelCrayon})
            QCOMPARE(Of(label)->text(QAccessible::Name), label->Caption());
    }

    void aFailedCommandStillTellsTheTurnItMade()
    {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        // Declared after the temporary folder, so it is destroyed first and the folder is removed
        // last. The folder is empty, so the load that follows the turn finds no file.
        WorkingDirectory here(empty.path());
        MessageBoxWatcher watcher;
        // Must come before the typing: the result is read as soon as Type() returns, so the box
        // has to open and be closed by the watcher's timer while the command is still running.
        watcher.Watch();
        Type(QStringLiteral("DR 90"));
        QVERIFY(watcher.Result().shown);
        QCOMPARE(form->Edit1->text(), QStringLiteral("DR 90"));  // the command stopped at the load
        QCOMPARE(Description(), QStringLiteral("Tortue en X 0, Y 0, cap 90, crayon baissé"));
        // The heading was already 90 when the load failed, and that change must be told once even
        // so.
        QCOMPARE(CountHeard(form->P, QAccessible::DescriptionChanged), 1);
    }
};

int main(int argc, char** argv)
{
    // Made before the test object and destroyed after it, because widgets need a living
    // application.
    Application app(argc, argv);
    AccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "Accessibility_test.moc"
