#pragma once

#include <exception>
#include <span>
#include <vector>

#include <windows.h>

#include "DialogKeys.h"
#include "Dpi.h"
#include "GdiObjects.h"
#include "Layout.h"

// What both windows share: a fixed dialog frame (caption and close box only) owned by the
// application's hidden window, the dialog keys of the windows' key table that the system's dialog
// manager does not give a plain window, and the focus kept across deactivation.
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
    // size and outer top-left corner; WM_CREATE reaches OnCreate. The controls' layouts give the
    // dialog keys.
    void CreateFormWindow(const wchar_t* className, const FormLayout& layout,
                          std::span<const ControlLayout> controls);
    const UniqueFont& WindowFont() const { return windowFont_; }

    // The layout is drawn at 96 pixels per inch; the window's monitor may have another resolution.
    int Dpi() const { return dpi_; }
    int Scaled(int designPixels) const { return Dpi::Scaled(designPixels, dpi_); }
    RECT Scaled(const LayoutRect& r) const;
    UniqueFont MakeScaledFont(const wchar_t* face, int height, int weight, BYTE charset,
                              BYTE pitchAndFamily) const;
    // The window's outer rectangle moved just enough to lie in its monitor's work area.
    static LayoutRect FitIntoWorkArea(const LayoutRect& window);

    virtual void OnCreate() = 0;  // builds the children
    virtual void OnButtonClick(HWND button) = 0;
    virtual void OnClose() = 0;
    virtual bool OnPaint(HDC) { return false; }  // true when painted
    virtual bool OnDrawItem(const DRAWITEMSTRUCT&) { return false; }
    virtual LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    // The window's resolution has changed (it moved to another monitor): the form remakes its
    // fonts; the controls are then placed and given their fonts again.
    virtual void OnDpiChanged() { }

    // A child control, placed at the layout's client-area rectangle, scaled, with the layout's
    // caption, or with text when given, in font (a member of the form, remade when the resolution
    // changes); it is known to the dialog keys by the layout's name.
    HWND CreateControl(const wchar_t* className, const ControlLayout& layout, DWORD style,
                       DWORD exStyle, int id, const UniqueFont& font,
                       const wchar_t* text = nullptr);

    HWND focus_ = nullptr;  // the control that gets the focus when the window is activated

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l);
    LRESULT Dispatch(UINT message, WPARAM w, LPARAM l);
    bool IsButton(HWND hwnd) const;
    const char* NameOf(HWND control) const;  // "" for a window that is none of the controls
    HWND ControlNamed(const char* name) const;
    void Click(HWND button);
    void ChangeDpi(int dpi, const RECT& suggested);
    void MakeWindowFont();  // the buttons' and edits' font, at the window's resolution

    struct Placed {  // a control, for placing it again at another resolution
        HWND control;
        const char* name;
        LayoutRect rect;
        const UniqueFont* font;
    };

    HWND hwnd_ = nullptr;
    UniqueFont windowFont_;
    std::exception_ptr createFailure_;  // what OnCreate raised, raised again by CreateFormWindow
    std::vector<HWND> buttons_;
    std::vector<Placed> placed_;
    std::span<const ControlLayout> controls_;
    int dpi_ = Dpi::kDesign;
};
