#pragma once

#include <string>

#include <windows.h>

// The system's message box with the error icon and OK, made to fit the work area of its monitor:
// a box that the system would make larger (a line of 100,000 characters is 7,000 pixels wide) is
// cut to it and centred there, its OK button kept at its place at the bottom and its text cut at
// the box's edges; the text itself stays the whole message. Returns when the box is closed.
void ShowErrorBox(HWND owner, const std::wstring& text, const wchar_t* caption,
                  UINT extraFlags = 0) noexcept;
