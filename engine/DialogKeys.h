#pragma once

#include <span>
#include <string_view>

#include "Layout.h"

// The keys of both windows, the same in every front end: a key and the control with the focus
// give what the window does. A front end asks only about the keys that its toolkit does not
// already handle the same way.

enum class DialogKey : std::uint8_t {
    kTab,
    kLeft,
    kUp,
    kRight,
    kDown,
    kEnter,
    kSpace,
    kEscape,
    kCharacter,  // a typed character other than the space: a letter, a digit, a sign
    kOther,      // Home, End, Delete, F1 and the like
};

struct KeyPress {
    DialogKey key = DialogKey::kOther;
    char character = 0;  // for kCharacter: the Windows-1252 character, in either case
    bool shift = false;
    bool alt = false;
    bool control = false;  // Control, or the Mac's Command key
};

enum class DialogAction : std::uint8_t {
    kNone,   // not a dialog key here: the focused control, or the system, handles it as usual
    kEaten,  // the key does nothing at all (Escape; a letter on a button that carries none)
    kFocus,  // the focus moves to the control, by keyboard
    kClick,  // the button is clicked; the focus stays where it is
};

struct DialogAnswer {
    DialogAction action = DialogAction::kNone;
    const ControlLayout* control = nullptr;  // for kFocus and kClick: an entry of the controls
    friend bool operator==(const DialogAnswer&, const DialogAnswer&) = default;
};

// What the key does in the window of these controls (a layout's kControls) while the control
// named focused has the focus; an empty name, or one of no tab stop, is the window itself.
DialogAnswer AnswerKey(std::span<const ControlLayout> controls, std::string_view focused,
                       const KeyPress& press);

// The letter after the "&" of a caption, in upper case; 0 for a caption without one.
char AcceleratorOf(const char* caption);
