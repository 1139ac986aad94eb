/*
 * Shows a caption as plain text, so markup in it appears literally.
 */
#include "Label.h"

#include "Page.h"

void Label::SetCaption(const std::string& caption)
{
    Page::SetText(element_, caption);
}
