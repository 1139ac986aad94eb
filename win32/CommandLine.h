#pragma once

#include <windows.h>

#include "Targets.h"

// The interpreter's view of the command line Edit1: its text in Windows-1252, its selection in
// characters.
class CommandLine : public CommandLineTarget {
public:
    explicit CommandLine(HWND edit) : edit_(edit) { }

    std::string Text() const override;
    void SetText(const std::string& text) override;
    void SetSelStart(int start) override;    // the caret at the start, nothing selected
    void SetSelLength(int length) override;  // from the selection's start

private:
    std::wstring WideText() const;

    HWND edit_;
};
