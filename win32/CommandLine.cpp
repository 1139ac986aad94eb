/*
 * Reads and writes an edit control's text and selection, converting between the control's UTF-16
 * and the program's Windows-1252 and character positions; nothing is cached, so each call goes to
 * the control.
 */
#include "CommandLine.h"

#include <string>

#include "CharacterIndex.h"
#include "Windows1252.h"

std::wstring CommandLine::WideText() const
{
    // One unit more for the terminating null, which the count returned below leaves out and the
    // resize cuts off.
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

// The edit box counts its selection in UTF-16 units, the program in characters.
void CommandLine::SetSelStart(int start)
{
    const int at = Utf16IndexOfCharacter(Utf16FromWide(WideText()), start);
    SendMessageW(edit_, EM_SETSEL, at, at);
}

// The selection's current start is kept, so SetSelStart has to come first.
void CommandLine::SetSelLength(int length)
{
    const std::u16string text = Utf16FromWide(WideText());
    DWORD start = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    const int characters = CharacterIndexOfUtf16(text, static_cast<int>(start));
    const int end = Utf16IndexOfCharacter(text, characters + length);
    SendMessageW(edit_, EM_SETSEL, start, end);
}
