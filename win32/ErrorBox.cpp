#include "ErrorBox.h"

#include <algorithm>

#include "Placement.h"

namespace {

constexpr int kTextId = 0xFFFF;  // the message box's text control
constexpr int kIconId = 0x0440;  // and its icon
constexpr UINT_PTR kLayOutTimer = 0x5241;

void CALLBACK LayOut(HWND box, UINT, UINT_PTR timer, DWORD) noexcept;

thread_local HHOOK hook = nullptr;
thread_local bool fitted = false;  // the box of this call has been fitted

RECT ChildRect(HWND box, HWND child)
{
    RECT r {};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void FitBox(HWND box)
{
    RECT outer {};
    GetWindowRect(box, &outer);
    const POINT centre {outer.left + (outer.right - outer.left) / 2,
                        outer.top + (outer.bottom - outer.top) / 2};
    MONITORINFO monitor {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromPoint(centre, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& work = monitor.rcWork;
    const LayoutRect area {work.left, work.top, work.right - work.left, work.bottom - work.top};
    const int width = std::min<int>(outer.right - outer.left, area.width);
    const int height = std::min<int>(outer.bottom - outer.top, area.height);
    const LayoutRect place =
        FitIntoWorkArea({centre.x - width / 2, centre.y - height / 2, width, height}, area);
    if (place.left == outer.left && place.top == outer.top && width == outer.right - outer.left
        && height == outer.bottom - outer.top)
        return;  // it fits as the system made it

    SetWindowPos(box, nullptr, place.left, place.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (width == outer.right - outer.left && height == outer.bottom - outer.top) return;  // moved
    SetTimer(box, kLayOutTimer, 0, LayOut);
}

// Lays the box out again in the room there is, with the icon's margin all round: the icon at the
// top left, OK centred at the bottom, the text between them, cut at its edges. Once the box shows:
// Wine paints no child moved while the box is being shown.
void CALLBACK LayOut(HWND box, UINT, UINT_PTR timer, DWORD) noexcept
{
    KillTimer(box, timer);
    RECT client {};
    GetClientRect(box, &client);
    const HWND icon = GetDlgItem(box, kIconId);
    const HWND ok = GetDlgItem(box, IDOK);
    const HWND text = GetDlgItem(box, kTextId);
    const RECT iconRect = icon ? ChildRect(box, icon) : RECT {};
    const LONG margin = icon ? std::max(iconRect.left, 4L) : 8;
    LONG okTop = client.bottom;
    if (icon)
        SetWindowPos(icon, nullptr, iconRect.left, margin, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (ok) {
        const RECT r = ChildRect(box, ok);
        const LONG w = r.right - r.left, h = r.bottom - r.top;
        okTop = std::max(client.bottom - margin - h, 0L);
        SetWindowPos(ok, HWND_TOP, (client.right - w) / 2, okTop, w, h,
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    if (text) {
        const RECT r = ChildRect(box, text);
        const LONG left = std::clamp(r.left, 0L, client.right);
        SetWindowPos(text, nullptr, left, margin, std::max(client.right - margin - left, 0L),
                     std::max(okTop - 2 * margin, 0L), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT CALLBACK WatchBox(int code, WPARAM w, LPARAM l) noexcept
{
    if (code == HCBT_ACTIVATE && !fitted) {
        const auto box = reinterpret_cast<HWND>(w);
        wchar_t name[16] = L"";
        GetClassNameW(box, name, 16);
        if (std::wstring_view(name) == L"#32770") {  // the dialog class of message boxes
            fitted = true;
            FitBox(box);
        }
    }
    return CallNextHookEx(hook, code, w, l);
}

}  // namespace

void ShowErrorBox(HWND owner, const std::wstring& text, const wchar_t* caption,
                  UINT extraFlags) noexcept
{
    // The hook sees the box's first activation, when it has its size and before it shows.
    const HHOOK outer = hook;
    const bool outerFitted = fitted;
    hook = SetWindowsHookExW(WH_CBT, WatchBox, nullptr, GetCurrentThreadId());
    fitted = false;
    MessageBoxW(owner, text.c_str(), caption, MB_OK | MB_ICONERROR | extraFlags);
    if (hook) UnhookWindowsHookEx(hook);
    hook = outer;
    fitted = outerFitted;
}
