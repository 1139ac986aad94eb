#pragma once

#include <string>

#include "Targets.h"

// The command line and labels as bare texts, for running the interpreter on the real raster and
// sprite without a window. They allocate only where std::string does.
class PlainCommandLine : public CommandLineTarget {
public:
    std::string Text() const override { return text; }
    void SetText(const std::string& value) override { text = value; }
    void SetSelStart(int start) override { selStart = start; }
    void SetSelLength(int length) override { selLength = length; }

    std::string text;
    int selStart = 0;
    int selLength = 0;
};

class PlainLabel : public LabelTarget {
public:
    void SetCaption(const std::string& value) override { caption = value; }

    std::string caption;
};
