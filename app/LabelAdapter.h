#pragma once

#include "Targets.h"

class Label;

// The interpreter's label on a real label, converting from Windows-1252.
class LabelAdapter : public LabelTarget {
public:
    explicit LabelAdapter(Label& label) : label_(label) { }
    void SetCaption(const std::string& caption) override;

private:
    Label& label_;
};
