#include "CommandLine.h"

#include <string>

#include "Windows1252.h"

std::wstring CommandLine::WideText() const
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit_)) + 1, L'\0');
    text.resize(GetWindowTextW(edit_, text.data(), static_cast<int>(text.size())));
    return text;
}

std::string CommandLine::Text() const
{
    return Windows1252FromWide(WideText());
}

void CommandLine::SetText(const std::string& text)
{
    SetWindowTextW(edit_, WideFromWindows1252(text).c_str());
}

void CommandLine::SetSelStart(int start)
{
    const int at = WideIndexOfCharacter(WideText(), start);
    SendMessageW(edit_, EM_SETSEL, at, at);
}

void CommandLine::SetSelLength(int length)
{
    const std::wstring text = WideText();
    DWORD start = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    const int characters = static_cast<int>(Windows1252FromWide(text.substr(0, start)).size());
    const int end = WideIndexOfCharacter(text, characters + length);
    SendMessageW(edit_, EM_SETSEL, start, end);
}
