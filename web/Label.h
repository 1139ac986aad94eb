#pragma once

#include <string>

#include <emscripten/val.h>

#include "Targets.h"

// A label of the page: an element placed by its left and top that sizes itself to its text.
class Label : public LabelTarget {
public:
    explicit Label(emscripten::val element) : element_(std::move(element)) { }

    void SetCaption(const std::string& caption) override;  // Windows-1252

private:
    emscripten::val element_;
};
