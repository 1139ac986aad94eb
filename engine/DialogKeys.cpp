#include "DialogKeys.h"

#include <algorithm>
#include <vector>

namespace {

// A Windows-1252 letter in upper case; any other character as it is.
char UpperCase(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
        return static_cast<char>(byte - 0x20);
    switch (byte) {
    case 0x9A: return '\x8A';  // s caron
    case 0x9C: return '\x8C';  // oe
    case 0x9E: return '\x8E';  // z caron
    case 0xFF: return '\x9F';  // y diaeresis
    default: return c;
    }
}

// The tab stops in tab order.
std::vector<const ControlLayout*> TabStops(std::span<const ControlLayout> controls)
{
    std::vector<const ControlLayout*> stops;
    for (const ControlLayout& c : controls)
        if (c.tabOrder >= 0) stops.push_back(&c);
    std::sort(stops.begin(), stops.end(), [](const ControlLayout* a, const ControlLayout* b) {
        return a->tabOrder < b->tabOrder;
    });
    return stops;
}

const ControlLayout* ButtonWithAccelerator(std::span<const ControlLayout> controls, char letter)
{
    const char wanted = UpperCase(letter);
    for (const ControlLayout& c : controls)
        if (c.kind == ControlKind::kButton && wanted != 0 && AcceleratorOf(c.caption) == wanted)
            return &c;
    return nullptr;
}

}  // namespace

char AcceleratorOf(const char* caption)
{
    for (const char* p = caption; *p; ++p) {
        if (*p != '&') continue;
        if (p[1] != '&') return UpperCase(p[1]);  // "&&" is an ampersand drawn as it is
        ++p;
    }
    return 0;
}

DialogAnswer AnswerKey(std::span<const ControlLayout> controls, std::string_view focused,
                       const KeyPress& press)
{
    const std::vector<const ControlLayout*> stops = TabStops(controls);
    const int count = static_cast<int>(stops.size());
    int at = -1;  // the focused control's place among the tab stops
    for (int i = 0; i < count; ++i)
        if (focused == stops[i]->name) at = i;
    const bool onButton = at >= 0 && stops[at]->kind == ControlKind::kButton;
    const bool plain = !press.alt && !press.control;  // Shift does not count
    auto focusAt = [&](int index) {
        if (count == 0) return DialogAnswer {};
        return DialogAnswer {DialogAction::kFocus, stops[((index % count) + count) % count]};
    };

    switch (press.key) {
    case DialogKey::kEscape: return {DialogAction::kEaten, nullptr};  // there is no cancel button
    case DialogKey::kTab:
        if (!plain) return {};  // the system's: switching windows, a browser's tabs
        if (at < 0) return focusAt(press.shift ? -1 : 0);
        return focusAt(at + (press.shift ? -1 : 1));
    case DialogKey::kLeft:
    case DialogKey::kUp:
        if (onButton && plain) return focusAt(at - 1);
        return {};
    case DialogKey::kRight:
    case DialogKey::kDown:
        if (onButton && plain) return focusAt(at + 1);
        return {};
    case DialogKey::kEnter:  // no button is a default one: Enter elsewhere is the control's own
    case DialogKey::kSpace:
        if (onButton && !press.alt) return {DialogAction::kClick, stops[at]};
        return {};
    case DialogKey::kCharacter: {
        // Alt with a letter anywhere, or the letter alone on a button, is the button's
        // accelerator; on a button any other character does nothing. Control with Alt is the
        // keyboard's third level (AltGr): a character typed, not an accelerator.
        const bool accelerator = (press.alt && !press.control) || (onButton && plain);
        if (!accelerator) return {};
        if (const ControlLayout* button = ButtonWithAccelerator(controls, press.character))
            return {DialogAction::kClick, button};
        return onButton && plain ? DialogAnswer {DialogAction::kEaten, nullptr} : DialogAnswer {};
    }
    case DialogKey::kOther: return {};
    }
    return {};
}
