#include "CommandLine.h"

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

void CommandLine::SetSelStart(int start)
{
    const int at = Page::Utf16IndexOfCharacter(Utf8Text(), start);
    input_.call<void>("setSelectionRange", at, at);
}

void CommandLine::SetSelLength(int length)
{
    const std::string text = Utf8Text();
    const int start = input_["selectionStart"].as<int>();
    // the start in characters, from the UTF-16 units before it
    int characters = 0;
    const int size = static_cast<int>(text.size());
    while (characters < size && Page::Utf16IndexOfCharacter(text, characters) < start) ++characters;
    const int end = Page::Utf16IndexOfCharacter(text, characters + length);
    input_.call<void>("setSelectionRange", start, end);
}
