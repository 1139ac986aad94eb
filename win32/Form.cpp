/*
 * Turns a form's layout tables into a native window and runs it. CreateFormWindow settles the
 * resolution and the font, then creates the window; WM_NCCREATE ties the window to its object, and
 * WM_CREATE calls OnCreate, where the controls are to be made. From then on messages pass through
 * WindowProc to Dispatch, with OnMessage taking what is left. CreateControl records each control
 * with its design rectangle and font, and ChangeDpi, PreTranslate and the handling of clicks work
 * from these records.
 */
#include "Form.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "Application.h"
#include "Dpi.h"
#include "Failure.h"
#include "Fonts.h"
#include "Placement.h"
#include "Windows1252.h"
#include "Windows1252Table.h"

// A window already destroyed has cleared hwnd_ in WM_NCDESTROY, so it is not destroyed twice.
Form::~Form()
{
    if (hwnd_) DestroyWindow(hwnd_);
}

LayoutRect Form::FitIntoWorkArea(const LayoutRect& window)
{
    // The work area of the monitor that holds most of the window, or the nearest one.
    const RECT wanted {window.left, window.top, window.left + window.width,
                       window.top + window.height};
    MONITORINFO monitor {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor))
        return window;
    const RECT& work = monitor.rcWork;
    return ::FitIntoWorkArea(window,
                             {work.left, work.top, work.right - work.left, work.bottom - work.top});
}

RECT Form::Scaled(const LayoutRect& r) const
{
    // Edges are scaled, not widths, so that controls that touch in the design still touch. At 144
    // dpi, with halves rounded up, left 5 and width 5 give the edges 8 and 15, and a neighbour at
    // 10 also starts at 15; a width scaled alone, 8, would overlap it by one pixel.
    return {Scaled(r.left), Scaled(r.top), Scaled(r.left + r.width), Scaled(r.top + r.height)};
}

UniqueFont Form::MakeScaledFont(const wchar_t* face, int height, int weight, BYTE charset,
                                BYTE pitchAndFamily) const
{
    return MakeFont(face, Scaled(height), weight, charset, pitchAndFamily);
}

void Form::MakeWindowFont()
{
    windowFont_ =
        MakeScaledFont(L"MS Sans Serif", -11, FW_NORMAL, DEFAULT_CHARSET, DEFAULT_PITCH | FF_SWISS);
}

void Form::CreateFormWindow(const wchar_t* className, const FormLayout& layout,
                            std::span<const ControlLayout> controls)
{
    controls_ = controls;
    const RECT designed {layout.left, layout.top, layout.left + layout.clientWidth,
                         layout.top + layout.clientHeight};
    // The unscaled design rectangle picks the monitor. This comes first, because the font, the
    // outer size and the controls are all scaled by dpi_.
    dpi_ = Dpi::OfRect(designed);
    MakeWindowFont();

    WNDCLASSEXW wc {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = Application::Instance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The application's icon for the task switcher; the dialog frame shows none in the caption.
    wc.hIcon = Application::Icon();
    wc.hIconSm = Application::SmallIcon();
    wc.hbrBackground = nullptr;  // the window paints its whole face itself
    wc.lpszClassName = className;
    // The class may be registered already, by an earlier form with the same class name.
    if (!GetClassInfoExW(wc.hInstance, className, &wc) && !RegisterClassExW(&wc))
        throw EOutOfResources("Out of system resources");

    // The fixed dialog frame: caption and close box, no icon, no resizing.
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT outer {0, 0, Scaled(layout.clientWidth), Scaled(layout.clientHeight)};
    Dpi::AdjustWindowRect(outer, style, exStyle, dpi_);
    const LayoutRect place = FitIntoWorkArea(
        {layout.left, layout.top, outer.right - outer.left, outer.bottom - outer.top});
    hwnd_ = CreateWindowExW(exStyle, className, WideFromWindows1252(layout.caption).c_str(), style,
                            place.left, place.top, place.width, place.height, Application::Handle(),
                            nullptr, Application::Instance(), this);
    // A failure while the children were made ends the window's creation, and is raised again
    // here, out of the form's constructor, to the report of last resort.
    if (createFailure_) std::rethrow_exception(std::exchange(createFailure_, nullptr));
    if (!hwnd_) throw EOutOfResources("Out of system resources");
}

// Needs hwnd_ as the parent, so the earliest call is from OnCreate. The address of font is kept,
// not its handle: the UniqueFont has to outlive the control's record, and ChangeDpi reads the new
// handle through it.
HWND Form::CreateControl(const wchar_t* className, const ControlLayout& layout, DWORD style,
                         DWORD exStyle, int id, const UniqueFont& font, const wchar_t* text)
{
    const std::wstring caption = text ? std::wstring(text) : WideFromWindows1252(layout.caption);
    const RECT place = Scaled(layout.rect);
    const LayoutRect r {place.left, place.top, place.right - place.left, place.bottom - place.top};
    HWND control = CreateWindowExW(exStyle, className, caption.c_str(),
                                   WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.width, r.height,
                                   hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   Application::Instance(), nullptr);
    if (!control) throw EOutOfResources("Out of system resources");
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    placed_.push_back({control, layout.name, layout.rect, &font});
    // The comparison is exact: a button created under another spelling of the class name would
    // have its clicks ignored.
    if (std::wstring(className) == L"BUTTON") buttons_.push_back(control);
    return control;
}

LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l)
{
    return Application::Deliver([&]() -> LRESULT {
        // hwnd_ is set here and not left to CreateFormWindow, because the controls are made before
        // CreateWindowExW returns and need it as their parent.
        if (message == WM_NCCREATE) {
            auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
            form->hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
        }
        auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // Messages before WM_NCCREATE or after WM_NCDESTROY have no object.
        if (!form) return DefWindowProcW(hwnd, message, w, l);
        return form->Dispatch(message, w, l);
    });
}

LRESULT Form::Dispatch(UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    // Caught here and not left to Deliver, which would return 0: to the system that means success,
    // and the window would live on with some of its controls missing.
    case WM_CREATE: try { OnCreate();
        } catch (...) {
            createFailure_ = std::current_exception();
            return -1;  // CreateWindowEx destroys the half-built window and fails
        }
        return 0;
    case WM_NCDESTROY: {
        const HWND hwnd = hwnd_;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        hwnd_ = nullptr;
        return DefWindowProcW(hwnd, message, w, l);
    }
    case WM_COMMAND:
        // BN_CLICKED is 0, a code that commands not sent by a control can have too, so the sender
        // is checked against the recorded buttons.
        if (HIWORD(w) == BN_CLICKED && l && IsButton(reinterpret_cast<HWND>(l))) {
            OnButtonClick(reinterpret_cast<HWND>(l));
            return 0;
        }
        return 0;  // IDOK and IDCANCEL of the dialog manager: there is no default or cancel button
    case WM_CLOSE: OnClose(); return 0;
    // Remembers the focused control when the window is deactivated and gives it the focus again on
    // return; DefWindowProcW would focus the form itself.
    case WM_ACTIVATE:
        if (LOWORD(w) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(hwnd_, focus)) focus_ = focus;
        } else if (focus_ && IsWindowVisible(hwnd_)) {
            SetFocus(focus_);
        }
        return 0;
    // Focus that lands on the form itself is passed on to the control that had it last.
    case WM_SETFOCUS:
        if (focus_) SetFocus(focus_);
        return 0;
    case WM_DPICHANGED: ChangeDpi(HIWORD(w), *reinterpret_cast<const RECT*>(l)); return 0;
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills the face
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        // WS_CLIPCHILDREN keeps this fill off the controls.
        if (!OnPaint(dc)) FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_DRAWITEM:
        if (OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(l))) return TRUE;
        break;
    default: break;
    }
    return OnMessage(message, w, l);
}

LRESULT Form::OnMessage(UINT message, WPARAM w, LPARAM l)
{
    return DefWindowProcW(hwnd_, message, w, l);
}

void Form::ChangeDpi(int dpi, const RECT& suggested)
{
    // The order matters: the resolution, then the fonts, then the controls that are given them.
    // Fonts that OnDpiChanged remakes reach their controls in the loop below. Places are computed
    // from the design rectangle, so rounding does not add up over several changes.
    dpi_ = dpi;
    MakeWindowFont();
    OnDpiChanged();
    for (const Placed& p : placed_) {
        const RECT r = Scaled(p.rect);
        SetWindowPos(p.control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(p.control, WM_SETFONT, reinterpret_cast<WPARAM>(p.font->get()), TRUE);
    }
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// True means the key is used up: ProcessMessage then neither translates nor dispatches it, so an
// Enter or Escape taken here leaves no WM_CHAR behind.
bool Form::PreTranslate(const MSG& msg)
{
    // A form disabled by a modal box takes no keys.
    if (!IsWindowEnabled(hwnd_)) return false;
    // The dialog manager (IsDialogMessage) moves the focus by Tab and the arrows, and a button
    // clicks itself when the space bar is released, as the table has them; the rest is asked here.
    const auto character = [&] {
        return Windows1252OfCodePoint(static_cast<char16_t>(msg.wParam));
    };
    KeyPress press;
    press.shift = GetKeyState(VK_SHIFT) < 0;
    press.control = GetKeyState(VK_CONTROL) < 0;
    switch (msg.message) {
    case WM_SYSCHAR:  // Alt with a character
        press.alt = true;
        press.key = msg.wParam == L' ' ? DialogKey::kSpace : DialogKey::kCharacter;
        press.character = character();
        break;
    case WM_CHAR:
        if (msg.wParam == L' ') return IsButton(msg.hwnd);  // the button's own keys clicked it
        press.alt = GetKeyState(VK_MENU) < 0;               // with Control: AltGr
        press.key = DialogKey::kCharacter;
        press.character = character();
        break;
    case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE)
            press.key = DialogKey::kEscape;
        else if (msg.wParam == VK_RETURN)
            press.key = DialogKey::kEnter;
        else
            return false;
        break;
    default: return false;
    }
    const DialogAnswer answer = AnswerKey(controls_, NameOf(msg.hwnd), press);
    switch (answer.action) {
    case DialogAction::kNone: return false;
    case DialogAction::kEaten: return true;
    case DialogAction::kFocus: SetFocus(ControlNamed(answer.control->name)); return true;
    case DialogAction::kClick:
        // A disabled button is not clicked, yet its key is still used up.
        if (const HWND button = ControlNamed(answer.control->name); IsWindowEnabled(button))
            Click(button);
        return true;
    }
    return false;
}

const char* Form::NameOf(HWND control) const
{
    for (const Placed& p : placed_)
        if (p.control == control) return p.name;
    // The form itself and windows not made by CreateControl have no name.
    return "";
}

HWND Form::ControlNamed(const char* name) const
{
    for (const Placed& p : placed_)
        if (std::string_view(p.name) == name) return p.control;
    return nullptr;
}

bool Form::IsButton(HWND hwnd) const
{
    return std::find(buttons_.begin(), buttons_.end(), hwnd) != buttons_.end();
}

// Sends the message a real click sends, so both take the same way through Dispatch to
// OnButtonClick; an exception there is reported by the inner WindowProc call and does not reach
// PreTranslate.
void Form::Click(HWND button)
{
    SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}
