#pragma once

#include <windows.h>

#include "Form.h"
#include "GdiObjects.h"

// The help window: the list of commands in a read-only memo and a close button. Made once,
// hidden, and shown modally by the main window's "&Aide".
class TForm2 : public Form {
public:
    TForm2();
    ~TForm2() override;

    HWND Memo1 = nullptr;    // the help text
    HWND BitBtn1 = nullptr;  // "&Fermer"

    // Shows the window modally and returns when it has been closed: always IDCANCEL (2).
    int ShowModal();

protected:
    void OnCreate() override;
    void OnButtonClick(HWND button) override;
    void OnClose() override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    void OnDpiChanged() override;  // remakes the memo's font

private:
    static LRESULT CALLBACK Memo1Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                      DWORD_PTR self);
    void PlaceOnMainWindow();  // centred on the main window, at the first showing only

    UniqueFont fixedsysFont_;
    UniqueBitmap closeStrip_;
    int modalResult_ = 0;
    bool placed_ = false;
};

extern TForm2* Form2;
