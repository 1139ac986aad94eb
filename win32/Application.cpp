#include "Application.h"

#include <cstdio>
#include <vector>

#include "ApplicationTitle.h"
#include "DisabledWindows.h"
#include "ErrorBox.h"
#include "Failure.h"
#include "FailureText.h"
#include "TForm1.h"
#include "TForm2.h"
#include "Windows1252.h"

namespace {

std::wstring ExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring FileNameOf(const std::wstring& path)
{
    return path.substr(path.find_last_of(L"\\/") + 1);  // npos + 1 is 0
}

}  // namespace

void Application::Initialize(HINSTANCE instance)
{
    instance_ = instance;
    // Held until the process ends: the installer and the uninstaller see the program running.
    CreateMutexW(nullptr, FALSE, RAVINELLE_RUNNING_MUTEX);
    // The icon's image for each of the system's two icon sizes, chosen from its five sizes.
    const auto load = [instance](int size) {
        return static_cast<HICON>(
            LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR | LR_SHARED));
    };
    icon_ = load(GetSystemMetrics(SM_CXICON));
    smallIcon_ = load(GetSystemMetrics(SM_CXSMICON));

    WNDCLASSEXW wc {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hIcon = icon_;
    wc.hIconSm = smallIcon_;
    wc.lpszClassName = L"TApplication";
    if (!RegisterClassExW(&wc)) throw EOutOfResources("Out of system resources");

    // A zero-sized window of its own, shown without activation: the task-list entry, with the
    // title and the icon, belongs to the application, not to the main window.
    const std::wstring title = TitleFromExecutable(ExecutablePath());
    handle_ = CreateWindowExW(0, wc.lpszClassName, title.c_str(),
                              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                              nullptr, nullptr, instance, nullptr);
    if (!handle_) throw EOutOfResources("Out of system resources");
}

LRESULT CALLBACK Application::WindowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l)
{
    return Deliver([&]() -> LRESULT {
        if (message == WM_CLOSE) {  // the task-list entry's close command closes the main window
            if (Form1) PostMessageW(Form1->Handle(), WM_CLOSE, 0, 0);
            return 0;
        }
        if (message == WM_ACTIVATE && LOWORD(w) != WA_INACTIVE && Form1
            && IsWindowEnabled(Form1->Handle())) {
            SetActiveWindow(Form1->Handle());  // activating the entry activates the main window
            return 0;
        }
        return DefWindowProcW(hwnd, message, w, l);
    });
}

int Application::Run()
{
    ShowWindow(handle_, SW_SHOWNA);
    while (ProcessMessage()) { }
    MSG quit {};
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);  // the one re-posted above
    return static_cast<int>(quit.wParam);
}

bool Application::ProcessMessage()
{
    MSG msg {};
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
        PostQuitMessage(got == 0 ? static_cast<int>(msg.wParam) : 1);
        return false;
    }
    // The dialog keys (Tab, arrows, mnemonics, Enter, Escape) of the form that holds the window.
    const HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (Form1 && root == Form1->Handle() && Form1->PreTranslate(msg)) return true;
    if (Form2 && root == Form2->Handle() && Form2->PreTranslate(msg)) return true;
    if (root
        && (root == (Form1 ? Form1->Handle() : nullptr)
            || root == (Form2 ? Form2->Handle() : nullptr))
        && IsDialogMessageW(root, &msg))
        return true;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

std::wstring Application::TitleFromExecutable(const std::wstring& path)
{
    // The system's case mapping, for a character of the basic plane: a pointer below 0x10000 is
    // taken as one character, and one comes back.
    const auto lower = [](char32_t c) -> char32_t {
        if (c > 0xFFFF) return c;
        return static_cast<char32_t>(reinterpret_cast<UINT_PTR>(
                   CharLowerW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(c)))))
               & 0xFFFF;
    };
    return WideFromUtf16(ApplicationTitle(Utf16FromWide(path), u"\\/", lower));
}

void Application::ReportFailure(const std::exception& failure) noexcept
{
    std::string message;
    try {
        message = FailureMessage(failure);
    } catch (...) {
        message = "Out of memory";
    }
    ReportFailure(message);
}

void Application::ReportFailure(const std::string& message) noexcept
{
    try {
        if (const HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);

        const std::wstring text = WideFromWindows1252(FailureText(message));
        wchar_t caption[256] = L"";  // read anew for every failure, at most 255 characters
        GetWindowTextW(handle_, caption, 256);

        const HWND active = GetActiveWindow();
        const HWND focus = GetFocus();
        {
            const DisabledWindows others;
            ShowErrorBox(handle_, text, caption);
        }
        // Without a window manager nothing gives the activation back when the box closes.
        if (active && IsWindow(active)) {
            SetActiveWindow(active);
            if (focus && IsWindow(focus) && GetAncestor(focus, GA_ROOT) == active) SetFocus(focus);
        }
    } catch (...) {
        MessageBoxW(handle_, L"Out of memory.", L"", MB_OK | MB_ICONERROR);
    }
}

int Application::ReportFatalFailure(const std::exception* failure) noexcept
{
    // A quit posted on the way here (a main window destroyed by the failure posts one) would close
    // the box as soon as it opened: it is taken out of the queue, the program ends anyway.
    MSG quit {};
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) { }
    try {
        // A C++ exception does not carry the place it was raised; the address given is the
        // caller's, the catch point, relative to the executable's load address.
        const auto caller = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
        const auto base = reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
        const std::string module = Windows1252FromWide(FileNameOf(ExecutablePath()));
        const std::string text =
            FatalFailureText(FailureKind(failure), module, caller - base,
                             failure ? FailureMessage(*failure) : std::string());
        ShowErrorBox(nullptr, WideFromWindows1252(text), L"Application Error", MB_TASKMODAL);
    } catch (...) {
        MessageBoxW(nullptr, L"Out of memory.", L"Application Error",
                    MB_OK | MB_ICONERROR | MB_TASKMODAL);
    }
    return 1;
}
