#include "DialogKeys.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace {

using enum DialogKey;
using enum DialogAction;

constexpr KeyPress Key(DialogKey key)
{
    return {key};
}
constexpr KeyPress Shift(DialogKey key)
{
    return {key, 0, true};
}
constexpr KeyPress Alt(DialogKey key, char c = 0)
{
    return {key, c, false, true};
}
constexpr KeyPress Control(DialogKey key, char c = 0)
{
    return {key, c, false, false, true};
}
constexpr KeyPress Letter(char c, bool shift = false)
{
    return {kCharacter, c, shift};
}

struct Row {
    const char* focused;
    KeyPress press;
    DialogAction action;
    const char* control;  // the control focused or clicked; nullptr for none
};

void Check(std::span<const ControlLayout> controls, std::span<const Row> rows)
{
    for (const Row& row : rows) {
        const DialogAnswer answer = AnswerKey(controls, row.focused, row.press);
        const std::string what =
            std::string("focus on '") + row.focused + "', key "
            + std::to_string(static_cast<int>(row.press.key)) + " '" + row.press.character
            + "' shift " + std::to_string(row.press.shift) + " alt " + std::to_string(row.press.alt)
            + " control " + std::to_string(row.press.control);
        EXPECT_EQ(answer.action, row.action) << what;
        EXPECT_EQ(answer.control ? std::string(answer.control->name) : std::string("(none)"),
                  row.control ? std::string(row.control) : std::string("(none)"))
            << what;
    }
}

TEST(DialogKeys, MainWindow)
{
    const Row rows[] = {
        // Tab goes round Edit1, "&Fermer", "Exécuter", "&Aide"; from the command line to "&Fermer".
        {"Edit1", Key(kTab), kFocus, "BitBtn1"},
        {"BitBtn1", Key(kTab), kFocus, "ButtonExec"},
        {"ButtonExec", Key(kTab), kFocus, "BitBtn2"},
        {"BitBtn2", Key(kTab), kFocus, "Edit1"},
        {"Edit1", Shift(kTab), kFocus, "BitBtn2"},
        {"BitBtn1", Shift(kTab), kFocus, "Edit1"},
        {"", Key(kTab), kFocus, "Edit1"},  // from the window itself: the first, or the last
        {"", Shift(kTab), kFocus, "BitBtn2"},
        {"P", Key(kTab), kFocus, "Edit1"},  // no tab stop
        {"Edit1", Control(kTab), kNone, nullptr},
        {"Edit1", Alt(kTab), kNone, nullptr},
        // The arrows go round the same order from a button; in the command line they move the
        // caret.
        {"BitBtn1", Key(kLeft), kFocus, "Edit1"},
        {"BitBtn1", Key(kUp), kFocus, "Edit1"},
        {"BitBtn1", Key(kRight), kFocus, "ButtonExec"},
        {"ButtonExec", Key(kDown), kFocus, "BitBtn2"},
        {"BitBtn2", Key(kDown), kFocus, "Edit1"},
        {"BitBtn2", Shift(kRight), kFocus, "Edit1"},
        {"BitBtn2", Alt(kLeft), kNone, nullptr},
        {"Edit1", Key(kLeft), kNone, nullptr},
        {"Edit1", Key(kDown), kNone, nullptr},
        // Enter and the space bar click the focused button; none is a default one.
        {"BitBtn1", Key(kEnter), kClick, "BitBtn1"},
        {"ButtonExec", Key(kEnter), kClick, "ButtonExec"},
        {"BitBtn2", Key(kEnter), kClick, "BitBtn2"},
        {"BitBtn1", Key(kSpace), kClick, "BitBtn1"},
        {"ButtonExec", Key(kSpace), kClick, "ButtonExec"},
        {"BitBtn2", Key(kSpace), kClick, "BitBtn2"},
        {"ButtonExec", Control(kEnter), kClick, "ButtonExec"},
        {"ButtonExec", Alt(kSpace), kNone, nullptr},  // the system's window menu
        {"Edit1", Key(kEnter), kNone, nullptr},       // the command line runs it
        {"Edit1", Key(kSpace), kNone, nullptr},
        {"", Key(kEnter), kNone, nullptr},
        // Escape does nothing anywhere.
        {"Edit1", Key(kEscape), kEaten, nullptr},
        {"ButtonExec", Key(kEscape), kEaten, nullptr},
        {"", Key(kEscape), kEaten, nullptr},
        // Alt with a letter anywhere, in either case, clicks without moving the focus.
        {"Edit1", Alt(kCharacter, 'f'), kClick, "BitBtn1"},
        {"Edit1", Alt(kCharacter, 'A'), kClick, "BitBtn2"},
        {"ButtonExec", Alt(kCharacter, 'a'), kClick, "BitBtn2"},
        {"", Alt(kCharacter, 'F'), kClick, "BitBtn1"},
        {"Edit1", Alt(kCharacter, 'x'), kNone, nullptr},
        {"Edit1", Alt(kCharacter, 'e'), kNone, nullptr},  // "Exécuter" carries no accelerator
        {"Edit1", KeyPress {kCharacter, 'a', false, true, true}, kNone, nullptr},  // AltGr
        // The letter alone on a button is its Alt+letter; any other character does nothing there.
        {"ButtonExec", Letter('a'), kClick, "BitBtn2"},
        {"BitBtn2", Letter('F', true), kClick, "BitBtn1"},
        {"BitBtn1", Letter('f'), kClick, "BitBtn1"},
        {"ButtonExec", Letter('x'), kEaten, nullptr},
        {"ButtonExec", Letter('7'), kEaten, nullptr},
        {"ButtonExec", Letter('\xE9'), kEaten, nullptr},
        {"ButtonExec", Control(kCharacter, 'a'), kNone, nullptr},  // the system's: select, copy
        // In the command line a letter is typed.
        {"Edit1", Letter('a'), kNone, nullptr},
        {"Edit1", Letter('F', true), kNone, nullptr},
        {"", Letter('a'), kNone, nullptr},
        {"BitBtn1", Key(kOther), kNone, nullptr},
    };
    Check(Form1Layout::kControls, rows);
}

TEST(DialogKeys, HelpWindow)
{
    const Row rows[] = {
        // Tab and the arrows from the button go between "&Fermer" and the text, both ways.
        {"BitBtn1", Key(kTab), kFocus, "Memo1"},
        {"Memo1", Key(kTab), kFocus, "BitBtn1"},
        {"BitBtn1", Shift(kTab), kFocus, "Memo1"},
        {"Memo1", Shift(kTab), kFocus, "BitBtn1"},
        {"", Key(kTab), kFocus, "BitBtn1"},
        {"BitBtn1", Key(kLeft), kFocus, "Memo1"},
        {"BitBtn1", Key(kDown), kFocus, "Memo1"},
        // In the text the caret keys, Enter and typing are the memo's.
        {"Memo1", Key(kUp), kNone, nullptr},
        {"Memo1", Key(kRight), kNone, nullptr},
        {"Memo1", Key(kEnter), kNone, nullptr},
        {"Memo1", Key(kSpace), kNone, nullptr},
        {"Memo1", Letter('f'), kNone, nullptr},
        {"Memo1", Key(kOther), kNone, nullptr},
        // "&Fermer" is clicked by Enter, the space bar, F alone on it and Alt+F anywhere.
        {"BitBtn1", Key(kEnter), kClick, "BitBtn1"},
        {"BitBtn1", Key(kSpace), kClick, "BitBtn1"},
        {"BitBtn1", Letter('F', true), kClick, "BitBtn1"},
        {"BitBtn1", Letter('f'), kClick, "BitBtn1"},
        {"Memo1", Alt(kCharacter, 'f'), kClick, "BitBtn1"},
        {"BitBtn1", Alt(kCharacter, 'F'), kClick, "BitBtn1"},
        {"BitBtn1", Letter('a'), kEaten, nullptr},  // "&Aide" is the main window's
        {"Memo1", Alt(kCharacter, 'a'), kNone, nullptr},
        // Escape never closes it.
        {"BitBtn1", Key(kEscape), kEaten, nullptr},
        {"Memo1", Key(kEscape), kEaten, nullptr},
    };
    Check(Form2Layout::kControls, rows);
}

TEST(DialogKeys, AcceleratorOfACaption)
{
    const struct {
        const char* caption;
        char letter;
    } rows[] = {
        {"&Fermer", 'F'},
        {"&aide", 'A'},
        {"Ex\xE9"
         "cuter",
         0},
        {"", 0},
        {"A&&B", 0},
        {"A&&B&c", 'C'},
        {"&\xE9t\xE9", '\xC9'},
        {"fin&", 0},
    };
    for (const auto& row : rows) EXPECT_EQ(AcceleratorOf(row.caption), row.letter) << row.caption;
}

TEST(DialogKeys, ALetterMatchesItsAcceleratorInEitherCase)
{
    static constexpr ControlLayout controls[] = {
        {"Edit", {}, "", ControlKind::kEdit, 0},
        {"Ete", {}, "&\xC9t\xE9", ControlKind::kButton, 1},  // É
        {"Label", {}, "&Label"},                             // not a button
    };
    EXPECT_EQ(AnswerKey(controls, "Edit", Alt(kCharacter, '\xE9')),
              (DialogAnswer {kClick, &controls[1]}));
    EXPECT_EQ(AnswerKey(controls, "Edit", Alt(kCharacter, 'l')), DialogAnswer {});
    EXPECT_EQ(AnswerKey(controls, "Ete", Key(kRight)), (DialogAnswer {kFocus, &controls[0]}));
}

TEST(DialogKeys, AWindowWithoutTabStopsMovesNoFocus)
{
    static constexpr ControlLayout controls[] = {{"P", {}, ""}};
    EXPECT_EQ(AnswerKey(controls, "", Key(kTab)), DialogAnswer {});
    EXPECT_EQ(AnswerKey(controls, "P", Key(kEscape)), (DialogAnswer {kEaten, nullptr}));
}

}  // namespace
