#pragma once

#include <vector>

#include <windows.h>

#include "Layout.h"

// What both windows share: a fixed dialog frame (caption and close box only) owned by the
// application's hidden window, the dialog keys that the system's dialog manager gives a dialog
// box but not a plain window, and the focus kept across deactivation.
class Form {
public:
    Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    HWND Handle() const { return hwnd_; }
    // The keys that act before the dialog manager sees them: mnemonics that click without moving
    // the focus, Enter on a focused button, Escape doing nothing. True when the message is used.
    bool PreTranslate(const MSG& msg);

protected:
    // Registers the class (once) and makes the hidden window with the layout's caption, client
    // size and outer top-left corner; WM_CREATE reaches OnCreate.
    void CreateFormWindow(const wchar_t* className, const FormLayout& layout);
    HFONT WindowFont() const { return windowFont_; }
    // The window's outer rectangle moved just enough to lie in its monitor's work area.
    static LayoutRect FitIntoWorkArea(const LayoutRect& window);

    virtual void OnCreate() = 0;  // builds the children
    virtual void OnButtonClick(HWND button) = 0;
    virtual void OnClose() = 0;
    virtual bool OnPaint(HDC) { return false; }  // true when painted
    virtual bool OnDrawItem(const DRAWITEMSTRUCT&) { return false; }
    virtual LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);

    // A child control, placed at the layout's client-area rectangle with the layout's caption, or
    // with text when given; buttons are remembered for their mnemonics.
    HWND CreateControl(const wchar_t* className, const ControlLayout& layout, DWORD style,
                       DWORD exStyle, int id, HFONT font, const wchar_t* text = nullptr);

    HWND focus_ = nullptr;  // the control that gets the focus when the window is activated

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l);
    LRESULT Dispatch(UINT message, WPARAM w, LPARAM l);
    HWND ButtonWithMnemonic(wchar_t c) const;
    bool IsButton(HWND hwnd) const;
    void Click(HWND button);

    HWND hwnd_ = nullptr;
    HFONT windowFont_ = nullptr;
    std::vector<HWND> buttons_;
};
