#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include <windows.h>

// The application object: the title from the executable's name, the icon, the hidden top-level
// window that owns both forms and the error box, the message loop with the dialog keys, and the
// one catch point around every window procedure call, which reports a failure in an error box.
class Application {
public:
    static void Initialize(HINSTANCE instance);  // computes the title, makes the hidden window
    static HINSTANCE Instance() { return instance_; }
    static HWND Handle() { return handle_; }  // the hidden window; its text is the title
    static HICON Icon() { return icon_; }            // MAINICON at the system's icon size
    static HICON SmallIcon() { return smallIcon_; }  // and at its small icon size

    // Shows the application's task-list entry, then dispatches messages until WM_QUIT; returns
    // its exit code.
    static int Run();
    // Fetches and dispatches one message; false on WM_QUIT (re-posted for the outer loop).
    static bool ProcessMessage();

    // Runs one window procedure call inside the catch point: a failure is reported and the call
    // returns 0, as if the message had been handled.
    template<typename Call>
    static LRESULT Deliver(Call&& call) noexcept
    {
        try {
            return call();
        } catch (const std::exception& failure) {
            ReportFailure(failure);
        } catch (...) {
            ReportFailure(std::string());
        }
        return 0;
    }

    // "TORTUE.EXE" -> "Tortue": after the last "\", up to the first dot, the rest lower-cased.
    static std::wstring TitleFromExecutable(const std::wstring& path);

    // Shows the message (Windows-1252) in a modal error box captioned with the application
    // title, and returns when the box is closed. Raises nothing.
    static void ReportFailure(const std::string& message) noexcept;
    static void ReportFailure(const std::exception& failure) noexcept;

    // The report of a failure outside every catch point (failure is null when it is not a
    // std::exception); returns the exit status 1.
    static int ReportFatalFailure(const std::exception* failure) noexcept;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l);

    static inline HINSTANCE instance_ = nullptr;
    static inline HWND handle_ = nullptr;
    static inline HICON icon_ = nullptr;
    static inline HICON smallIcon_ = nullptr;
};
