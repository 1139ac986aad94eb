/*
 * Reads and writes the page's input afresh on each call, keeping no copy of its text or selection.
 */
#include "CommandLine.h"

#include "CharacterIndex.h"
#include "Page.h"

std::string CommandLine::Utf8Text() const
{
    return input_["value"].as<std::string>();
}

std::string CommandLine::Text() const
{
    return Page::Windows1252FromUtf8(Utf8Text());
}

void CommandLine::SetText(const std::string& text)
{
    input_.set("value", Page::Utf8FromWindows1252(text));
}

// The page counts the selection in UTF-16 units, the program in characters.
void CommandLine::SetSelStart(int start)
{
    const int at = Utf16IndexOfCharacter(Page::Utf16FromUtf8(Utf8Text()), start);
    input_.call<void>("setSelectionRange", at, at);
}

void CommandLine::SetSelLength(int length)
{
    const std::u16string text = Page::Utf16FromUtf8(Utf8Text());
    const int start = input_["selectionStart"].as<int>();
    // A character above U+FFFF takes two units, so the length is added in characters: after one
    // such character, start 2 and length 1 give character 2, unit 3.
    const int end = Utf16IndexOfCharacter(text, CharacterIndexOfUtf16(text, start) + length);
    input_.call<void>("setSelectionRange", start, end);
}
