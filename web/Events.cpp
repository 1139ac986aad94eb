#include "Events.h"

#include <cstdint>
#include <string>

#include <emscripten/html5.h>
#include <emscripten/val.h>

#include "Application.h"
#include "DialogKeys.h"
#include "Page.h"
#include "TForm1.h"
#include "TForm2.h"

using emscripten::val;

namespace {

enum ControlId {
    kBitBtn1 = 1,
    kButtonExec,
    kBitBtn2,
    kForm2BitBtn1,
    kForm2CloseBox,
    kErrorOK,
    kErrorCloseBox,
};

struct Clickable {
    const char* selector;
    ControlId id;
};

constexpr Clickable kClickables[] = {
    {"#BitBtn1", kBitBtn1},
    {"#ButtonExec", kButtonExec},
    {"#BitBtn2", kBitBtn2},
    {"#Form2BitBtn1", kForm2BitBtn1},
    {"#Form2CloseBox", kForm2CloseBox},
    {"#ErrorOK", kErrorOK},
    {"#ErrorCloseBox", kErrorCloseBox},
};

void Click(ControlId id)
{
    switch (id) {
    case kBitBtn1: Form1->BitBtn1Click(); break;
    case kButtonExec: Form1->ButtonExecClick(Form1->ButtonExec); break;
    case kBitBtn2: Form1->BitBtn2Click(Form1->BitBtn2); break;
    case kForm2BitBtn1:
    case kForm2CloseBox: Form2->Close(); break;
    case kErrorOK:
    case kErrorCloseBox: Application::CloseErrorBox(); break;
    }
}

EM_BOOL OnClick(int, const EmscriptenMouseEvent*, void* control)
{
    const ControlId id = static_cast<const Clickable*>(control)->id;
    Application::Deliver([id] { Click(id); });
    return EM_TRUE;
}

// A press on what takes no focus (the drawing, a label, a window's face) leaves the focus where
// it is, as on the desktop; the page would otherwise take it away from every control.
EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent*, void*)
{
    const val event = val::global("event");
    if (event.isUndefined() || event.isNull()) return EM_FALSE;
    const std::string tag = event["target"]["tagName"].as<std::string>();
    const val button = event["target"].call<val>("closest", std::string("button"));
    return tag != "INPUT" && tag != "TEXTAREA" && button.isNull();
}

// Enter, Space and Escape close the error box; nothing else reaches the windows beneath it.
bool ErrorBoxKey(const std::string& key)
{
    if (key == "Enter" || key == " " || key == "Escape") Application::CloseErrorBox();
    return true;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The browser's key as the windows' key table takes it.
KeyPress PressOf(const EmscriptenKeyboardEvent& e)
{
    const std::string key = e.key, code = e.code;
    KeyPress press;
    press.shift = e.shiftKey;
    press.alt = e.altKey;
    press.control = e.ctrlKey || e.metaKey;
    static constexpr struct {
        const char* name;
        DialogKey key;
    } kNamed[] = {
        {"Tab", DialogKey::kTab},        {"ArrowLeft", DialogKey::kLeft},
        {"ArrowUp", DialogKey::kUp},     {"ArrowRight", DialogKey::kRight},
        {"ArrowDown", DialogKey::kDown}, {"Enter", DialogKey::kEnter},
        {" ", DialogKey::kSpace},        {"Escape", DialogKey::kEscape},
    };
    for (const auto& named : kNamed)
        if (key == named.name) press.key = named.key;
    if (press.key != DialogKey::kOther) return press;
    // A key that types one character: the character of the keyboard's layout, so that "A" is
    // where the French keyboard has it. Where Alt makes another character of the letter (the
    // Mac's Option key), the letter of the key's place stands for it.
    const std::string typed = Page::Windows1252FromUtf8(key);  // a byte for each character
    if (typed.size() == 1) {
        press.key = DialogKey::kCharacter;
        press.character = typed[0];
    }
    if (press.alt && !IsAsciiLetter(press.character) && code.size() == 4
        && code.compare(0, 3, "Key") == 0) {
        press.key = DialogKey::kCharacter;
        press.character = code[3];
    }
    return press;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void*)
{
    bool handled = true;  // a key whose handling failed goes no further
    const std::string key = e->key;
    const KeyPress press = PressOf(*e);
    Application::Deliver([&] {
        if (Application::ErrorBoxOpen())
            handled = ErrorBoxKey(key);
        else if (Form2->Open())
            handled = Form2->KeyDown(press);
        else
            handled = Form1->KeyDown(press);
    });
    return handled;
}

}  // namespace

void ConnectEvents()
{
    for (const Clickable& c : kClickables)
        emscripten_set_click_callback(c.selector, const_cast<Clickable*>(&c), EM_FALSE, OnClick);
    for (const char* face : {"#Form1", "#Form2", "#ErrorBox"})
        emscripten_set_mousedown_callback(face, nullptr, EM_FALSE, OnMouseDown);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnKeyDown);
}
