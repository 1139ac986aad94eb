/*
 * Bridges the interpreter's byte strings and character positions to the edit box's UTF-16 text,
 * where one character may take two units.
 */
#include "CommandLineAdapter.h"

#include <algorithm>

#include <QLineEdit>

#include "CharacterIndex.h"
#include "Windows1252.h"

std::string CommandLineAdapter::Text() const
{
    return ToWindows1252(edit_.text());
}

void CommandLineAdapter::SetText(const std::string& text)
{
    edit_.setText(FromWindows1252(text));
}

void CommandLineAdapter::SetSelStart(int start)
{
    edit_.setCursorPosition(Utf16IndexOfCharacter(Utf16Of(edit_.text()), std::max(start, 0)));
}

void CommandLineAdapter::SetSelLength(int length)
{
    const QString text = edit_.text();
    // Without a selection the caret is the start, so SetSelStart comes first and SetSelLength then
    // extends from there.
    const int from = edit_.hasSelectedText() ? edit_.selectionStart() : edit_.cursorPosition();
    const int fromCharacter = CharacterIndexOfUtf16(Utf16Of(text), from);
    const int to = Utf16IndexOfCharacter(Utf16Of(text), fromCharacter + std::max(length, 0));
    edit_.setSelection(from, to - from);
}
