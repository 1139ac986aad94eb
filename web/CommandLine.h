#pragma once

#include <string>

#include <emscripten/val.h>

#include "Targets.h"

// The command line Edit1 as the interpreter drives it: the page's text input.
class CommandLine : public CommandLineTarget {
public:
    explicit CommandLine(emscripten::val input) : input_(std::move(input)) { }

    std::string Text() const override;  // Windows-1252; '?' for what it cannot hold
    void SetText(const std::string& text) override;
    void SetSelStart(int start) override;
    void SetSelLength(int length) override;

private:
    std::string Utf8Text() const;

    emscripten::val input_;
};
