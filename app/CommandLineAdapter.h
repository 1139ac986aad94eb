#pragma once

#include "Targets.h"

class QLineEdit;

// The interpreter's command line on a real edit box, converting to and from Windows-1252.
class CommandLineAdapter : public CommandLineTarget {
public:
    explicit CommandLineAdapter(QLineEdit& edit) : edit_(edit) { }

    std::string Text() const override;
    void SetText(const std::string& text) override;
    void SetSelStart(int start) override;    // puts the caret there, nothing selected
    void SetSelLength(int length) override;  // selects from the selection's start

private:
    QLineEdit& edit_;
};
