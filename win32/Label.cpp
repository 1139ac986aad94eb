/*
 * Keeps a caption's text, position and measured size in step, so that the rectangle invalidated is
 * the one painted. The font is borrowed from the window: when it is remade, Place must run with
 * the new handle before the next measuring or painting.
 */
#include "Label.h"

#include "Dpi.h"
#include "GdiObjects.h"
#include "Windows1252.h"

Label::Label(HWND owner, const ControlLayout& layout, HFONT font, int dpi)
    : owner_(owner), caption_(WideFromWindows1252(layout.caption))
{
    Place(layout, font, dpi);
}

void Label::Place(const ControlLayout& layout, HFONT font, int dpi)
{
    left_ = Dpi::Scaled(layout.rect.left, dpi);
    top_ = Dpi::Scaled(layout.rect.top, dpi);
    font_ = font;
    Measure();
}

void Label::SetCaption(const std::string& caption)
{
    RECT old = Rect();
    // Both rectangles are invalidated because a shorter caption leaves the old text's tail outside
    // the new one.
    InvalidateRect(owner_, &old, FALSE);
    caption_ = WideFromWindows1252(caption);
    Measure();
    RECT now = Rect();
    InvalidateRect(owner_, &now, FALSE);
}

void Label::Measure()
{
    HDC dc = GetDC(owner_);
    {
        // The inner scope puts the DC's former font back before the release.
        const SelectedObject font(dc, font_);
        GetTextExtentPoint32W(dc, caption_.c_str(), static_cast<int>(caption_.size()), &size_);
    }
    ReleaseDC(owner_, dc);
}

RECT Label::Rect() const
{
    return RECT {left_, top_, left_ + size_.cx, top_ + size_.cy};
}

void Label::Paint(HDC dc) const
{
    const SavedDcState handedBack(dc);
    SelectObject(dc, font_);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const RECT rect = Rect();
    ExtTextOutW(dc, left_, top_, ETO_OPAQUE, &rect, caption_.c_str(),
                static_cast<UINT>(caption_.size()), nullptr);
}
