#pragma once

#include <memory>

#include <windows.h>

#include "CommandLine.h"
#include "Form.h"
#include "GdiObjects.h"
#include "Label.h"
#include "Layout.h"
#include "Raster.h"
#include "SpriteModel.h"
#include "Win32PictureLimits.h"

// The main window: the drawing area, the turtle sprite, the labels of the turtle's state, the
// command line and the three buttons.
class TForm1 : public Form {
public:
    TForm1();  // made hidden; FormCreate has run
    ~TForm1() override;

    HWND BitBtn1 = nullptr;                                              // "&Fermer"
    Raster P {Form1Layout::kP.rect.width, Form1Layout::kP.rect.height};  // shown one to one
    HWND Edit1 = nullptr;                                                // the command line
    HWND ButtonExec = nullptr;                                           // "Exécuter"
    std::unique_ptr<Label> LabelCap, LabelX, LabelY, LabelCrayon;
    SpriteModel T1 {&Win32PictureLimits::Instance()};  // the turtle sprite
    HWND BitBtn2 = nullptr;                            // "&Aide"

    void InterpreteLigne(HWND sender);
    void ButtonExecClick(HWND sender);
    void FormCreate(HWND sender);
    void Edit1KeyPress(HWND sender, char& key);
    void BitBtn2Click(HWND sender);

protected:
    void OnCreate() override;
    void OnButtonClick(HWND button) override;
    void OnClose() override;
    bool OnPaint(HDC dc) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l) override;
    void OnDpiChanged() override;

private:
    void MakeFonts();  // at the window's resolution
    // The face at a resolution other than the design's, into the client-sized 32-bit buffer that
    // memory draws into.
    void PaintScaled(HDC memory, std::uint32_t* pixels, int width, int height) const;
    static LRESULT CALLBACK Edit1Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                      DWORD_PTR self);

    UniqueFont systemFont11_, systemFont13_, fixedsysFont_;
    UniqueBitmap closeStrip_, helpStrip_;
    std::unique_ptr<CommandLine> commandLine_;
};

extern TForm1* Form1;
