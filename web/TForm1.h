#pragma once

#include <memory>
#include <string>
#include <vector>

#include <emscripten/html5.h>
#include <emscripten/val.h>

#include "CommandLine.h"
#include "DialogKeys.h"
#include "Label.h"
#include "Layout.h"
#include "PageLimits.h"
#include "Raster.h"
#include "Sprite.h"
#include "SpriteModel.h"

// The main window: its client area in the page, with the drawing area, the turtle sprite, the
// labels of the turtle's state, the command line and the three buttons.
class TForm1 {
    PageLimits limits_;  // first: the sprite asks it about every picture

public:
    TForm1();  // placed and shown; FormCreate has run

    emscripten::val BitBtn1;                                             // "&Fermer"
    Raster P {Form1Layout::kP.rect.width, Form1Layout::kP.rect.height};  // shown one to one
    emscripten::val Edit1;                                               // the command line
    emscripten::val ButtonExec;                                          // "Exécuter"
    std::unique_ptr<Label> LabelCap, LabelX, LabelY, LabelCrayon;
    SpriteModel T1 {&limits_};  // the turtle sprite
    emscripten::val BitBtn2;    // "&Aide"

    void InterpreteLigne(const emscripten::val& sender);
    void ButtonExecClick(const emscripten::val& sender);
    void FormCreate(const emscripten::val& sender);
    void Edit1KeyPress(const emscripten::val& sender, char& key);
    void BitBtn2Click(const emscripten::val& sender);
    void BitBtn1Click();  // a close button: closes the window, which ends the program

    // A key pressed while the main window has the focus; true when the page is to do nothing more
    // with it.
    bool KeyDown(const KeyPress& press);

    void PaintChanges();  // what changed since the last painting: the drawing, the sprite

private:
    void PaintRaster();
    void PaintSprite();
    void DescribeTurtle();
    static EM_BOOL DescribeOnceLoaded(double, void* form);
    void Focus(const emscripten::val& control, bool byKeyboard);
    void Click(const ControlLayout& button);   // by a key: the focus stays where it is
    bool Edit1KeyDown(const KeyPress& press);  // the command line's own keys

    Sprite sprite_ {T1};
    std::unique_ptr<CommandLine> commandLine_;
    emscripten::val pCanvas_, t1Canvas_, pDescription_;
    bool rasterChanged_ = true, spriteChanged_ = true;
    int framesLoaded_ = 0;  // frames shown since the page's load, up to kFramesBeforeDescribing
    std::vector<std::uint8_t> rasterRgba_;  // what the drawing's canvas shows; empty while blank
    std::vector<std::uint8_t> spriteRgba_;  // the sprite's visible part as its canvas takes it
    std::vector<std::uint32_t> area_;       // the sprite's visible part, before conversion
};

extern TForm1* Form1;
