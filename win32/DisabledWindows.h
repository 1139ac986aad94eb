#pragma once

#include <vector>

#include <windows.h>

// While it lives, the program's other top-level windows that are visible and enabled are disabled,
// as a modal window or box needs; each that still exists is enabled again when it ends. It never
// throws: a window that it could not remember is left enabled rather than lost.
class DisabledWindows {
public:
    explicit DisabledWindows(HWND except = nullptr) noexcept;  // except: the modal window itself
    ~DisabledWindows();
    DisabledWindows(const DisabledWindows&) = delete;
    DisabledWindows& operator=(const DisabledWindows&) = delete;

private:
    static BOOL CALLBACK Disable(HWND hwnd, LPARAM self) noexcept;

    HWND except_;
    std::vector<HWND> disabled_;
};
