#pragma once

#include <string>

#include <emscripten/val.h>

#include "DialogKeys.h"

// The help window: a modal dialog of the page with the list of commands and its close button.
class TForm2 {
public:
    TForm2();  // made hidden

    emscripten::val Memo1;    // the help text, read-only
    emscripten::val BitBtn1;  // "&Fermer"

    // Opens the window over the main window and returns: the page stays modal until it is closed.
    void ShowModal();
    void Close();  // the button, the close box: the focus goes back where it was
    bool Open() const;

    // A key pressed while the window is open; true when the page is to do nothing more with it.
    bool KeyDown(const KeyPress& press);

private:
    void PlaceOnMainWindow();
    void FocusControl() const;  // from the window itself, which holds it only after the opening

    emscripten::val dialog_;
    emscripten::val previousFocus_ = emscripten::val::null();  // in the main window
    std::string lastFocus_ = "Form2BitBtn1";                   // kept from one showing to the next
    bool placed_ = false;
};

extern TForm2* Form2;
