/*
 * Converts each caption for the label, which then resizes and repaints itself.
 */
#include "LabelAdapter.h"

#include "Label.h"
#include "Windows1252.h"

void LabelAdapter::SetCaption(const std::string& caption)
{
    label_.SetCaption(FromWindows1252(caption));
}
