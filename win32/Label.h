#pragma once

#include <string>

#include <windows.h>

#include "Layout.h"
#include "Targets.h"

// A label painted by its window: it sizes itself to its text, keeping its left edge, and fills
// its own rectangle with the window face before drawing the text. It takes no focus.
class Label : public LabelTarget {
public:
    // At the layout's corner, scaled to dpi, with its first caption.
    Label(HWND owner, const ControlLayout& layout, HFONT font, int dpi);

    void Place(const ControlLayout& layout, HFONT font, int dpi);  // at another resolution

    void SetCaption(const std::string& caption) override;  // Windows-1252
    void Paint(HDC dc) const;
    RECT Rect() const;

private:
    void Measure();

    HWND owner_;
    int left_ = 0, top_ = 0;
    HFONT font_ = nullptr;
    std::wstring caption_;
    SIZE size_ {0, 0};
};
