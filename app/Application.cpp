#include "Application.h"

#include <cstdio>
#include <filesystem>

#include <dlfcn.h>

#include <QIcon>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "ApplicationTitle.h"
#include "FailureText.h"
#include "Pictures.h"
#include "Windows1252.h"

namespace {

// A modal box with the error icon and the single button OK; its text is shown as it is, never
// taken for rich text (a message may quote any line the user typed, tags and entities included).
void ShowErrorBox(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, QString(), QMessageBox::Ok);  // no parent
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.exec();
}

std::string ExecutableName()
{
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.filename().string();
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Also the X11 window class. No display name: Qt would append it to every caption.
    setApplicationName(TitleFromExecutable(applicationFilePath()));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::MainIcon())));
}

bool Application::notify(QObject* receiver, QEvent* e)
{
    try {
        return QApplication::notify(receiver, e);
    } catch (const std::exception& failure) {
        ReportFailure(failure);
        return true;
    }
}

QString Application::TitleFromExecutable(const QString& path)
{
    const std::u16string title = ApplicationTitle(
        Utf16Of(path), u"/", [](char32_t c) -> char32_t { return QChar::toLower(c); });
    return QString::fromUtf16(title.data(), static_cast<qsizetype>(title.size()));
}

void Application::ReportFailure(const std::exception& failure)
{
    ReportFailure(FailureMessage(failure));
}

void Application::ReportFailure(const std::string& message)
{
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    if (QWidget* grabber = QWidget::keyboardGrabber()) grabber->releaseKeyboard();

    const QString text = FromWindows1252(FailureText(message));
    const QString caption = applicationName().left(255);  // read anew for every failure

    const QPointer<QWidget> active = activeWindow();
    const QPointer<QWidget> focus = active ? active->focusWidget() : nullptr;
    QList<QPointer<QWidget>> disabled;
    for (QWidget* window : topLevelWidgets()) {
        if (window->isVisible() && window->isEnabled()) {
            window->setEnabled(false);
            disabled.append(window);
        }
    }

    ShowErrorBox(caption, text);  // the application's box: no parent

    for (const QPointer<QWidget>& window : disabled)
        if (window) window->setEnabled(true);
    // Without a window manager nothing gives the activation back when the box closes.
    if (active) {
        active->activateWindow();
        if (focus) focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

int Application::ReportFatalFailure(const std::exception* failure)
{
    // C++ exceptions do not carry the place they were raised; the address given is the caller's,
    // the catch point, relative to the executable's load address.
    const void* caller = __builtin_return_address(0);
    std::uintptr_t address = reinterpret_cast<std::uintptr_t>(caller);
    Dl_info info {};
    if (dladdr(caller, &info) != 0 && info.dli_fbase)
        address -= reinterpret_cast<std::uintptr_t>(info.dli_fbase);

    const std::string text = FatalFailureText(FailureKind(failure), ExecutableName(), address,
                                              failure ? FailureMessage(*failure) : std::string());
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        ShowErrorBox(QStringLiteral("Application Error"), FromWindows1252(text));
    } else {
        std::fprintf(stderr, "Application Error: %s\n", text.c_str());
    }
    return 1;
}
