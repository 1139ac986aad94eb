/*
 * Checks which language Qt's own texts appear in: context menu entries turn French once
 * InstallQtTranslation has loaded its file, stay English when the folder has no usable file, and
 * the error box keeps its "OK" button. The windows are opened before each test and closed after
 * it. The tests that load French hold the returned translator in a unique_ptr; destroying a
 * QTranslator takes it out of the application, so one test's French does not reach the next.
 */
#include <memory>

#include <QContextMenuEvent>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "Application.h"
#include "MainWindowFixture.h"
#include "QtTranslation.h"

namespace {

const QStringList kFrenchEditMenu = {
    QStringLiteral("Annuler"),
    QStringLiteral("Rétablir"),
    QStringLiteral("Couper"),
    QStringLiteral("Copier"),
    QStringLiteral("Coller"),
    QStringLiteral("Supprimer"),
    QStringLiteral("Tout sélectionner"),
};
const QStringList kFrenchReadOnlyMenu = {QStringLiteral("Copier"),
                                         QStringLiteral("Tout sélectionner")};
const QStringList kEnglishEditMenu = {
    QStringLiteral("Undo"),       QStringLiteral("Redo"),  QStringLiteral("Cut"),
    QStringLiteral("Copy"),       QStringLiteral("Paste"), QStringLiteral("Delete"),
    QStringLiteral("Select All"),
};

// Opens the widget's context menu as the Menu key does, and returns the texts of its entries
// (accelerator marks and shortcuts left out), then closes it.
QStringList ContextMenuOf(QWidget* widget)
{
    // The Keyboard reason makes this the Menu key's event; it needs the same point twice, in the
    // widget's coordinates and in the screen's.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, widget->rect().center(),
                            widget->mapToGlobal(widget->rect().center()));
    QCoreApplication::sendEvent(widget, &event);
    // sendEvent returns once the widget has handled the event, and the menu pops up without a
    // blocking loop, so it is already the active popup here.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // A list with one telling entry makes the caller's comparison fail with a readable text.
    if (!menu) return {QStringLiteral("(no context menu)")};
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        // "&Undo\tCtrl+Z" becomes "Undo": section cuts at the tab, then remove drops the mark.
        texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    }
    menu->close();
    // Deleted now, without waiting for the event loop, so that the next call cannot meet this
    // menu.
    delete menu;
    return texts;
}

// Qt's messages while the code runs.
QStringList MessagesDuring(const std::function<void()>& code)
{
    // Static, because a message handler is a plain function pointer and its lambda can capture
    // nothing.
    static QStringList* messages = nullptr;
    QStringList seen;
    messages = &seen;
    const auto previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { *messages << text; });
    code();
    qInstallMessageHandler(previous);
    messages = nullptr;
    return seen;
}

}  // namespace

// Qt's own texts are French whatever the locale; the ctest run sets LANG=C and LC_ALL=C.
class QtTranslationTest : public QObject, MainWindowFixture {
    Q_OBJECT

private slots:
    // If this fails, QTest runs none of the other tests.
    void initTestCase() { QCOMPARE(QLocale::system().language(), QLocale::C); }

    void init() { OpenWindows(); }
    void cleanup() { CloseWindows(); }

    void contextMenusAreFrench()
    {
        std::unique_ptr<QTranslator> french(InstallQtTranslation());
        QVERIFY2(french, "qtbase_fr.qm is missing from Qt's translations folder");

        QCOMPARE(ContextMenuOf(form->Edit1), kFrenchEditMenu);
        form->Edit1->setText(QStringLiteral("AV 100"));
        // Run again with text in the box: the entries must be the same, since only their enabled
        // state may differ.
        QCOMPARE(ContextMenuOf(form->Edit1), kFrenchEditMenu);

        help->show();
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QCOMPARE(ContextMenuOf(help->Memo1->viewport()), kFrenchReadOnlyMenu);
        help->hide();
    }

    // A missing or broken translation file leaves Qt's English texts, without a word.
    void withoutTheFileMenusStayEnglish()
    {
        QTemporaryDir empty;
        QTemporaryDir broken;
        QFile junk(broken.filePath(QStringLiteral("qtbase_fr.qm")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a translation file");
        junk.close();

        // The first folder lacks the file, the second has one that opens but holds no translation.
        for (const QString& folder : {empty.path(), broken.path()}) {
            QTranslator* translator = nullptr;
            const QStringList messages =
                MessagesDuring([&] { translator = InstallQtTranslation(folder); });
            QVERIFY2(!translator, qPrintable(folder));
            QCOMPARE(messages, QStringList());
            QCOMPARE(ContextMenuOf(form->Edit1), kEnglishEditMenu);
        }
    }

    // The French translation leaves the error box's button "OK".
    void errorBoxButtonStaysOk()
    {
        std::unique_ptr<QTranslator> french(InstallQtTranslation());
        QVERIFY(french);
        QString button = QStringLiteral("(no error box)");
        QTimer poll;
        poll.setInterval(10);
        int tries = 0;
        // ReportFailure does not return while its box is open, so a timer firing in the box's own
        // event loop has to read the button and close it.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                // About five seconds at 10 ms a try; after that the placeholder text stays in
                // button and the comparison reports it.
                if (++tries > 500) poll.stop();
                return;
            }
            poll.stop();
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            button = ok ? ok->text() : QStringLiteral("(no OK button)");
            box->done(QMessageBox::Ok);
        });
        poll.start();
        Application::ReportFailure(std::string("Stream read error"));
        QCOMPARE(button, QStringLiteral("OK"));
    }
};

int main(int argc, char** argv)
{
    Application app(argc, argv);
    QtTranslationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "QtTranslation_test.moc"
