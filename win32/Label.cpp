#include "Label.h"

#include "Windows1252.h"

Label::Label(HWND owner, const ControlLayout& layout, HFONT font)
    : owner_(owner), left_(layout.rect.left), top_(layout.rect.top), font_(font),
      caption_(WideFromWindows1252(layout.caption))
{
    Measure();
}

void Label::SetCaption(const std::string& caption)
{
    RECT old = Rect();
    InvalidateRect(owner_, &old, FALSE);
    caption_ = WideFromWindows1252(caption);
    Measure();
    RECT now = Rect();
    InvalidateRect(owner_, &now, FALSE);
}

void Label::Measure()
{
    HDC dc = GetDC(owner_);
    HGDIOBJ old = SelectObject(dc, font_);
    GetTextExtentPoint32W(dc, caption_.c_str(), static_cast<int>(caption_.size()), &size_);
    SelectObject(dc, old);
    ReleaseDC(owner_, dc);
}

RECT Label::Rect() const
{
    return RECT {left_, top_, left_ + size_.cx, top_ + size_.cy};
}

void Label::Paint(HDC dc) const
{
    HGDIOBJ old = SelectObject(dc, font_);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const RECT rect = Rect();
    ExtTextOutW(dc, left_, top_, ETO_OPAQUE, &rect, caption_.c_str(),
                static_cast<UINT>(caption_.size()), nullptr);
    SelectObject(dc, old);
}
