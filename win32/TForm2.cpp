/*
 * Shows the help text in a window that is built once and then only shown and hidden. ShowModal
 * disables the other windows and pumps messages until modalResult_ leaves 0. OnClose, which the
 * button also calls, just sets that field, so hiding is left to the code after the loop. The
 * position and the focused control are kept from one showing to the next.
 */
#include "TForm2.h"

#include <algorithm>
#include <optional>

#include <commctrl.h>

#include "Application.h"
#include "BitBtn.h"
#include "DisabledWindows.h"
#include "Fonts.h"
#include "HelpText.h"
#include "Layout.h"
#include "TForm1.h"
#include "Windows1252.h"

TForm2* Form2 = nullptr;

namespace {

enum ControlId { kBitBtn1 = 1, kMemo1 };

constexpr int kCancel = IDCANCEL;  // the result of every closing

}  // namespace

TForm2::TForm2()
{
    closeStrip_ = LoadButtonStrip(L"BBCLOSE");
    CreateFormWindow(L"TForm2", Form2Layout::kForm, Form2Layout::kControls);
}

TForm2::~TForm2()
{
    if (Form2 == this) Form2 = nullptr;
    if (Handle()) DestroyWindow(Handle());
}

void TForm2::OnCreate()
{
    OnDpiChanged();  // its font at the window's resolution
    // The child windows' order is the tab order: "&Fermer" first, then the memo.
    BitBtn1 = CreateControl(L"BUTTON", Form2Layout::kBitBtn1, WS_TABSTOP | BS_OWNERDRAW, 0,
                            kBitBtn1, WindowFont());
    // HelpText is given CR LF because a multiline edit box breaks lines at that pair, not at a
    // lone LF.
    Memo1 = CreateControl(L"EDIT", Form2Layout::kMemo1, WS_TABSTOP | ES_MULTILINE | ES_READONLY,
                          WS_EX_CLIENTEDGE, kMemo1, fixedsysFont_,
                          WideFromWindows1252(HelpText("\r\n")).c_str());
    SetWindowSubclass(Memo1, Memo1Proc, 1, 0);
    focus_ = BitBtn1;
}

LRESULT CALLBACK TForm2::Memo1Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR)
{
    return Application::Deliver([&]() -> LRESULT {
        if (message == WM_GETDLGCODE) {
            // Arrows and Enter for the memo, Tab for the window; gaining the focus selects
            // nothing.
            LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS;
            const auto* msg = reinterpret_cast<const MSG*>(l);
            if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
                code |= DLGC_WANTMESSAGE;
            return code;
        }
        // The subclass must come off before the window is gone; the message still goes on to the
        // edit box.
        if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, Memo1Proc, 1);
        return DefSubclassProc(hwnd, message, w, l);
    });
}

void TForm2::OnButtonClick(HWND button)
{
    if (button == BitBtn1) OnClose();
}

void TForm2::OnClose()
{
    modalResult_ = kCancel;  // the modal loop hides the window
}

bool TForm2::OnDrawItem(const DRAWITEMSTRUCT& item)
{
    if (item.hwndItem != BitBtn1) return false;
    DrawBitBtn(item, closeStrip_.get(), Dpi());
    return true;
}

void TForm2::OnDpiChanged()
{
    fixedsysFont_ = MakeScaledFont(L"Fixedsys", -11, FW_NORMAL, ANSI_CHARSET, kFixedPitch);
}

void TForm2::PlaceOnMainWindow()
{
    RECT main {}, own {};
    GetWindowRect(Form1->Handle(), &main);
    GetWindowRect(Handle(), &own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    // Centred, but not left of 0: a main window from 100 to 900 and a width of 500 give 100 + 300
    // / 2 = 250, while one from 100 to 300 gives -50, so 0.
    const int left = std::max(0L, main.left + (main.right - main.left - width) / 2);
    const int top = std::max(0L, main.top + (main.bottom - main.top - height) / 2);
    SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TForm2::ShowModal()
{
    // Read before the others are disabled and this window is activated, to know which one to
    // return to.
    const HWND active = GetActiveWindow();
    std::optional<DisabledWindows> others(std::in_place, Handle());

    if (!placed_) {
        PlaceOnMainWindow();
        placed_ = true;
    }
    ShowWindow(Handle(), SW_SHOW);
    SetActiveWindow(Handle());
    if (focus_) SetFocus(focus_);

    modalResult_ = 0;
    while (modalResult_ == 0) {
        // OnClose runs while a message is being processed here, and the result it sets ends the
        // loop.
        if (!Application::ProcessMessage()) modalResult_ = kCancel;  // the program is ending
    }

    // Asked while the window is still shown, as hiding it moves activation and focus. If the user
    // has gone to another window meanwhile, the earlier one is not activated over it.
    const bool stillActive = GetActiveWindow() == Handle();
    const HWND focus = GetFocus();
    if (focus && IsChild(Handle(), focus)) focus_ = focus;
    others.reset();  // enabled again before this window hides, so that one of them is activated
    ShowWindow(Handle(), SW_HIDE);
    if (stillActive && active && IsWindow(active)) SetActiveWindow(active);
    return modalResult_;
}
