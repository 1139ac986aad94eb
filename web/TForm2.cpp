#include "TForm2.h"

#include <algorithm>

#include <emscripten/eventloop.h>

#include "ButtonGlyph.h"
#include "HelpText.h"
#include "Layout.h"
#include "Page.h"

using emscripten::val;

TForm2* Form2 = nullptr;

TForm2::TForm2()
    : Memo1(Page::Element("Memo1")), BitBtn1(Page::Element("Form2BitBtn1")),
      dialog_(Page::Element("Form2"))
{
    using namespace Form2Layout;
    Page::SetText(Page::Element("Form2Caption"), kForm.caption);
    val client = Page::Element("Form2Client");
    Page::Place(client, 0, 0, kForm.clientWidth, kForm.clientHeight);
    client["style"].set("position", std::string("relative"));
    const LayoutRect memo = kMemo1.rect, button = kBitBtn1.rect;
    Page::Place(Memo1, memo.left, memo.top, memo.width, memo.height);
    Memo1.set("value", Page::Utf8FromWindows1252(HelpText("\n")));
    Page::Place(BitBtn1, button.left, button.top, button.width, button.height);
    Page::SetCaption(BitBtn1.call<val>("querySelector", std::string(".caption")), kBitBtn1.caption);
    PaintGlyph(Page::Element("Form2BitBtn1Glyph"), Glyph::kClose);
}

bool TForm2::Open() const
{
    return dialog_["open"].as<bool>();
}

void TForm2::ShowModal()
{
    if (Open()) return;
    previousFocus_ = Page::Document()["activeElement"];
    dialog_.call<void>("showModal");
    if (!placed_) {
        PlaceOnMainWindow();
        placed_ = true;
    }
    // A screen reader (Orca in Chromium) reads the window, its caption and its text, when the
    // focus comes to the window itself; moved at once to a control of it, the focus is taken for
    // part of the key that opened the window and nothing is read. So the window takes the focus
    // first, and its control in a task of its own.
    dialog_.call<void>("focus");
    emscripten_set_timeout(
        [](void*) {
            if (Form2) Form2->FocusControl();
        },
        0, nullptr);
}

void TForm2::FocusControl() const
{
    if (Open() && Page::FocusedId() == "Form2")
        Page::Element(lastFocus_.c_str()).call<void>("focus");
}

void TForm2::Close()
{
    if (!Open()) return;
    const std::string focused = Page::FocusedId();
    if (focused == "Memo1" || focused == "Form2BitBtn1") lastFocus_ = focused;
    dialog_.call<void>("close");
    if (!previousFocus_.isNull() && !previousFocus_.isUndefined())
        previousFocus_.call<void>("focus");
    previousFocus_ = val::null();
}

void TForm2::PlaceOnMainWindow()
{
    // Centred on the main window, outer frame on outer frame, the division truncated; never
    // above or left of the page. Only at the first showing: later it stays where it was.
    const val main = Page::Element("Form1").call<val>("getBoundingClientRect");
    const val outer = dialog_.call<val>("getBoundingClientRect");
    const val window = val::global("window");
    const int scrollX = window["scrollX"].as<int>(), scrollY = window["scrollY"].as<int>();
    const int mainLeft = main["left"].as<int>() + scrollX,
              mainTop = main["top"].as<int>() + scrollY;
    const int left = mainLeft + (main["width"].as<int>() - outer["width"].as<int>()) / 2;
    const int top = mainTop + (main["height"].as<int>() - outer["height"].as<int>()) / 2;
    Page::Place(dialog_, std::max(left, 0), std::max(top, 0));
}

bool TForm2::KeyDown(const KeyPress& press)
{
    FocusControl();  // a key typed at once after the opening acts on the control, not the window
    // The page's ids are unique: the help window's "&Fermer" is Form2BitBtn1.
    using namespace Form2Layout;
    const std::string focused = Page::FocusedId();
    const std::string name = focused == "Form2BitBtn1" ? kBitBtn1.name : focused;
    const DialogAnswer answer = AnswerKey(kControls, name, press);
    switch (answer.action) {
    case DialogAction::kFocus:
        (answer.control->name == std::string(kMemo1.name) ? Memo1 : BitBtn1).call<void>("focus");
        return true;
    case DialogAction::kClick:
        // The space bar clicks the button as the page's buttons do: when it is released.
        if (press.key == DialogKey::kSpace) return false;
        Close();  // its one button
        return true;
    case DialogAction::kEaten: return true;
    case DialogAction::kNone: break;
    }
    return false;  // in the text: the caret moves, typing changes nothing (read-only)
}
