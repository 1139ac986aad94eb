#include "TForm1.h"

#include <algorithm>

#include <emscripten/html5.h>
#include <emscripten/val.h>

#include "Application.h"
#include "ButtonGlyph.h"
#include "Interpreter.h"
#include "Layout.h"
#include "Page.h"
#include "TForm2.h"
#include "Turtle.h"

using emscripten::val;

TForm1* Form1 = nullptr;

namespace {

using namespace Form1Layout;

// The drawing is first described in the second frame that shows the loaded page (see
// DescribeOnceLoaded).
constexpr int kFramesBeforeDescribing = 2;

void Place(const val& element, const ControlLayout& control)
{
    Page::Place(element, control.rect.left, control.rect.top, control.rect.width,
                control.rect.height);
}

// A label sizes itself to its text: only its corner is placed.
std::unique_ptr<Label> MakeLabel(const ControlLayout& control)
{
    const val element = Page::Element(control.name);
    Page::Place(element, control.rect.left, control.rect.top);
    auto label = std::make_unique<Label>(element);
    label->SetCaption(control.caption);
    return label;
}

// A bitmap button's caption goes beside its picture.
void SetButtonCaption(const val& button, const ControlLayout& control)
{
    Page::SetCaption(button.call<val>("querySelector", std::string(".caption")), control.caption);
}

// 0xAARRGGBB pixels as the canvas takes them, bytes R, G, B, A.
void ToRgba(const std::uint32_t* pixels, std::size_t count, std::uint8_t* rgba)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t c = pixels[i];
        rgba[4 * i] = static_cast<std::uint8_t>(c >> 16);
        rgba[4 * i + 1] = static_cast<std::uint8_t>(c >> 8);
        rgba[4 * i + 2] = static_cast<std::uint8_t>(c);
        rgba[4 * i + 3] = static_cast<std::uint8_t>(c >> 24);
    }
}

// Marks the moment the first frame with the painted window shows: "ready" in the page's
// performance timeline (bench/page_startup.py reads it).
EM_BOOL MarkReady(double, void*)
{
    val::global("performance").call<void>("mark", std::string("ready"));
    return EM_FALSE;
}

}  // namespace

TForm1::TForm1()
    : BitBtn1(Page::Element("BitBtn1")), Edit1(Page::Element("Edit1")),
      ButtonExec(Page::Element("ButtonExec")), BitBtn2(Page::Element("BitBtn2")),
      pCanvas_(Page::Element("P")), t1Canvas_(Page::Element("T1")),
      pDescription_(Page::Element("PDescription"))
{
    val form = Page::Element(kForm.name);
    Page::Place(form, 0, 0, kForm.clientWidth, kForm.clientHeight);
    form["style"].set("position", std::string("relative"));
    Place(pCanvas_, kP);
    pCanvas_.set("width", P.Width());
    pCanvas_.set("height", P.Height());
    LabelCap = MakeLabel(kLabelCap);
    LabelX = MakeLabel(kLabelX);
    LabelY = MakeLabel(kLabelY);
    LabelCrayon = MakeLabel(kLabelCrayon);
    Place(BitBtn1, kBitBtn1);
    SetButtonCaption(BitBtn1, kBitBtn1);
    PaintGlyph(Page::Element("BitBtn1Glyph"), Glyph::kClose);
    Place(Edit1, kEdit1);
    Place(ButtonExec, kButtonExec);
    Page::SetCaption(ButtonExec, kButtonExec.caption);
    Place(BitBtn2, kBitBtn2);
    SetButtonCaption(BitBtn2, kBitBtn2);
    PaintGlyph(Page::Element("BitBtn2Glyph"), Glyph::kHelp);

    commandLine_ = std::make_unique<CommandLine>(Edit1);
    P.repaintRequested = [this] { rasterChanged_ = true; };
    T1.changed = [this] { spriteChanged_ = true; };

    try {
        FormCreate(form);
    } catch (const std::exception& failure) {
        Application::ReportFailure(failure);
    }
    PaintChanges();
    form.set("hidden", false);
    if (!Application::ErrorBoxOpen()) Focus(Edit1, true);  // the caret in the command line
    emscripten_request_animation_frame(MarkReady, nullptr);
    emscripten_request_animation_frame(DescribeOnceLoaded, this);
}

void TForm1::InterpreteLigne(const val&)
{
    InterpreterTargets targets {*commandLine_, *LabelCap, *LabelX, *LabelY,
                                *LabelCrayon,  P,         sprite_};
    try {
        ::InterpreteLigne(Tortue, targets);
    } catch (...) {
        DescribeTurtle();  // the steps done before the failure stay done
        throw;
    }
    DescribeTurtle();
}

void TForm1::ButtonExecClick(const val& sender)
{
    InterpreteLigne(sender);
}

void TForm1::FormCreate(const val&)
{
    StartTurtle(Tortue, P, T1);
    DescribeTurtle();
}

void TForm1::Edit1KeyPress(const val& sender, char& key)
{
    if (key == '\r') InterpreteLigne(sender);
}

void TForm1::BitBtn2Click(const val&)
{
    Form2->ShowModal();
}

void TForm1::BitBtn1Click()
{
    Application::Terminate();
}

void TForm1::Focus(const val& control, bool byKeyboard)
{
    control.call<void>("focus");
    // Gaining the focus by keyboard selects the whole command line.
    if (byKeyboard && control["id"].as<std::string>() == "Edit1") control.call<void>("select");
}

void TForm1::Click(const ControlLayout& button)
{
    const std::string name = button.name;
    if (name == kBitBtn1.name)
        BitBtn1Click();
    else if (name == kButtonExec.name)
        ButtonExecClick(ButtonExec);
    else if (name == kBitBtn2.name)
        BitBtn2Click(BitBtn2);
}

bool TForm1::KeyDown(const KeyPress& press)
{
    // The page's elements carry the controls' names as their ids.
    const std::string focused = Page::FocusedId();
    const DialogAnswer answer = AnswerKey(kControls, focused, press);
    switch (answer.action) {
    case DialogAction::kFocus: Focus(Page::Element(answer.control->name), true); return true;
    case DialogAction::kClick:
        // The space bar clicks the focused button as the page's buttons do: when it is released.
        if (press.key == DialogKey::kSpace) return false;
        Click(*answer.control);
        return true;
    case DialogAction::kEaten: return true;
    case DialogAction::kNone: break;
    }
    return focused == kEdit1.name && Edit1KeyDown(press);
}

bool TForm1::Edit1KeyDown(const KeyPress& press)
{
    if (press.key == DialogKey::kEnter) {
        char typed = '\r';
        Edit1KeyPress(Edit1, typed);  // a one-line edit box takes no line break
        return true;
    }
    if ((press.key == DialogKey::kUp || press.key == DialogKey::kDown) && !press.alt
        && !press.control) {
        // Up and Down move the caret back and forward, as Left and Right do.
        const int start = Edit1["selectionStart"].as<int>();
        const int end = Edit1["selectionEnd"].as<int>();
        const bool backward = Edit1["selectionDirection"].as<std::string>() == "backward";
        const int length = Edit1["value"]["length"].as<int>();
        int caret = backward ? start : end;
        const int anchor = backward ? end : start;
        caret = std::max(0, std::min(length, caret + (press.key == DialogKey::kUp ? -1 : 1)));
        if (!press.shift) {
            Edit1.call<void>("setSelectionRange", caret, caret);
        } else {
            Edit1.call<void>("setSelectionRange", std::min(anchor, caret), std::max(anchor, caret),
                             std::string(caret < anchor ? "backward" : "forward"));
        }
        return true;
    }
    return false;
}

void TForm1::PaintChanges()
{
    if (rasterChanged_) PaintRaster();
    if (spriteChanged_) PaintSprite();
    rasterChanged_ = spriteChanged_ = false;
}

void TForm1::PaintRaster()
{
    const PixelRect changed = P.TakeChanges();
    if (changed.Empty()) return;
    if (P.Blank()) {
        // Nothing drawn yet: the canvas shows nothing, and its white background shows through, with
        // no pixel converted (at the start, not even the canvas's context made).
        if (!rasterRgba_.empty()) Page::Clear(pCanvas_);
        rasterRgba_.clear();
        return;
    }
    // The canvas's copy of the drawing is kept, so that only what changed is converted and shown.
    const Bitmap& image = P.Image();
    const std::size_t width = static_cast<std::size_t>(image.width);
    const PixelRect part =
        rasterRgba_.empty() ? PixelRect {0, 0, image.width, image.height} : changed;
    rasterRgba_.resize(image.pixels.size() * 4);
    for (std::int32_t y = part.top; y < part.top + part.height; ++y) {
        const std::size_t first = static_cast<std::size_t>(y) * width + part.left;
        ToRgba(image.pixels.data() + first, part.width, rasterRgba_.data() + 4 * first);
    }
    Page::PutPixels(pCanvas_, rasterRgba_, image.width, image.height, part);
}

void TForm1::PaintSprite()
{
    // The sprite is clipped to the client area: its canvas covers only the part inside it.
    const PixelRect shown = T1.VisibleIn(kForm.clientWidth, kForm.clientHeight);
    val style = t1Canvas_["style"];
    if (shown.width <= 0 || shown.height <= 0) {
        style.set("visibility", std::string("hidden"));
        return;
    }
    area_.assign(static_cast<std::size_t>(shown.width) * shown.height, 0);  // all transparent
    T1.PaintOnto(
        PixelArea {area_.data(), shown.left, shown.top, shown.width, shown.height, shown.width});
    spriteRgba_.resize(area_.size() * 4);
    ToRgba(area_.data(), area_.size(), spriteRgba_.data());
    t1Canvas_.set("width", shown.width);
    t1Canvas_.set("height", shown.height);
    Page::Place(t1Canvas_, shown.left, shown.top, shown.width, shown.height);
    Page::PutPixels(t1Canvas_, spriteRgba_, shown.width, shown.height);
    style.set("visibility", std::string("visible"));
}

// The drawing's first description waits for the page's load and one frame more. Chromium tells a
// screen reader that the page has loaded in the first frame after the load event, and until that
// word Orca keeps what it read of the window while it still showed the blank page that comes
// first: a live change told before the word is dropped, as not in the page being read. A change
// in a later frame comes after it. Every later state is told as it comes.
EM_BOOL TForm1::DescribeOnceLoaded(double, void* form)
{
    auto* self = static_cast<TForm1*>(form);
    if (Page::Document()["readyState"].as<std::string>() == "complete") ++self->framesLoaded_;
    if (self->framesLoaded_ < kFramesBeforeDescribing)
        emscripten_request_animation_frame(DescribeOnceLoaded, form);
    else
        self->DescribeTurtle();
    return EM_FALSE;
}

void TForm1::DescribeTurtle()
{
    // What a screen reader says of the drawing area, told again at every change.
    if (framesLoaded_ < kFramesBeforeDescribing) return;  // said as soon as the page has loaded
    const std::string text = Page::Utf8FromWindows1252(TurtleDescription(Tortue, T1.Visible()));
    if (pDescription_["textContent"].as<std::string>() != text)
        pDescription_.set("textContent", text);
}
