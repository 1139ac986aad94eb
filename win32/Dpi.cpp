/*
 * Finds the resolution of a monitor, and the window frame sizes at it, through functions looked up
 * at run time, and falls back to the system-wide ones where a function is missing or its call
 * fails.
 */
#include "Dpi.h"

namespace {

// The module is never freed, so the pointer stays good for the whole run; null means that the
// module or the function is absent.
template<typename Function>
Function Find(const wchar_t* module, const char* name)
{
    HMODULE loaded = GetModuleHandleW(module);
    if (!loaded) loaded = LoadLibraryExW(module, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // NOLINTNEXTLINE: a function pointer from GetProcAddress has to be cast to its real type
    return loaded
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(loaded, name)))
               : nullptr;
}

int SystemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : Dpi::kDesign;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : Dpi::kDesign;
}

}  // namespace

int Dpi::OfRect(const RECT& rect)
{
    using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    // Looked up once, at the first call; a null result is kept as well.
    static const auto getDpiForMonitor =
        Find<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    if (getDpiForMonitor
        && SUCCEEDED(getDpiForMonitor(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), 0, &x, &y))
        && y > 0)
        return static_cast<int>(y);
    return SystemDpi();
}

void Dpi::AdjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, int dpi)
{
    using AdjustFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjust = Find<AdjustFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (!adjust || !adjust(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}
