/*
 * Works on the calling thread's top-level windows only; those already disabled are skipped, so a
 * nested instance leaves them to the outer one.
 */
#include "DisabledWindows.h"

DisabledWindows::DisabledWindows(HWND except) noexcept : except_(except)
{
    EnumThreadWindows(GetCurrentThreadId(), Disable, reinterpret_cast<LPARAM>(this));
}

DisabledWindows::~DisabledWindows()
{
    // A window may have been destroyed while the others were disabled.
    for (HWND hwnd : disabled_)
        if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
}

BOOL CALLBACK DisabledWindows::Disable(HWND hwnd, LPARAM self) noexcept
{
    auto* windows = reinterpret_cast<DisabledWindows*>(self);
    if (hwnd == windows->except_ || !IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) return TRUE;
    try {
        windows->disabled_.push_back(hwnd);  // remembered first: every window disabled comes back
    } catch (...) {
        return TRUE;  // out of memory: this one stays enabled
    }
    EnableWindow(hwnd, FALSE);
    return TRUE;
}
