/*
 * Loads the picture strip of a bitmap button and paints the button from it. The caller owns the
 * strip and passes it to each paint together with the resolution. Painting goes from back to
 * front: frame, picture, caption, focus rectangle, with the caption measured before picture and
 * caption are placed.
 */
#include "BitBtn.h"

#include <string>

#include "Application.h"
#include "Dpi.h"
#include "Failure.h"

namespace {

constexpr int kPicture = 18;  // a picture of the strip is 18 x 18
constexpr int kSpacing = 4;   // between the picture and the caption

}  // namespace

UniqueBitmap LoadButtonStrip(const wchar_t* name)
{
    // Loaded without LR_SHARED, so the bitmap belongs to the caller and is freed with the
    // UniqueBitmap.
    UniqueBitmap strip(static_cast<HBITMAP>(
        LoadImageW(Application::Instance(), name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
    if (!strip) throw EOutOfResources("Out of system resources");
    return strip;
}

void DrawBitBtn(const DRAWITEMSTRUCT& item, HBITMAP strip, int dpi)
{
    const int picture = Dpi::Scaled(kPicture, dpi), spacing = Dpi::Scaled(kSpacing, dpi);
    HDC dc = item.hDC;
    // Puts back the font, background mode and text colour changed below when the function ends.
    const SavedDcState handedBack(dc);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
    if (font) SelectObject(dc, font);
    RECT face = item.rcItem;
    const bool pushed = item.itemState & ODS_SELECTED;
    const bool disabled = item.itemState & ODS_DISABLED;
    DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

    wchar_t text[64] = L"";
    GetWindowTextW(item.hwndItem, text, 64);
    const UINT prefix = (item.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0;
    RECT measured {0, 0, 0, 0};
    DrawTextW(dc, text, -1, &measured, DT_SINGLELINE | DT_CALCRECT | prefix);
    const int textWidth = measured.right - measured.left;
    const int textHeight = measured.bottom - measured.top;

    const int width = item.rcItem.right - item.rcItem.left;
    const int height = item.rcItem.bottom - item.rcItem.top;
    const int shift = pushed ? 1 : 0;
    // Picture, gap and caption are centred as one block. At 96 dpi a button 75 wide with a caption
    // 30 wide leaves 75 - 52 = 23, so the picture starts 11 from the left edge, or 12 while
    // pushed.
    const int left = item.rcItem.left + (width - (picture + spacing + textWidth)) / 2 + shift;
    const int pictureTop = item.rcItem.top + (height - picture) / 2 + shift;

    BITMAP info {};
    GetObjectW(strip, sizeof info, &info);
    // Without a memory DC the picture is left out and the caption keeps its place.
    if (const UniqueMemoryDc source {CreateCompatibleDC(dc)}) {
        const SelectedObject selected(source.get(), strip);
        const COLORREF transparent = GetPixel(source.get(), 0, info.bmHeight - 1);  // bottom left
        TransparentBlt(dc, left, pictureTop, picture, picture, source.get(),
                       disabled ? kPicture : 0, 0, kPicture, kPicture, transparent);
    }

    RECT caption {left + picture + spacing, item.rcItem.top + (height - textHeight) / 2 + shift,
                  left + picture + spacing + textWidth, 0};
    caption.bottom = caption.top + textHeight;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    DrawTextW(dc, text, -1, &caption, DT_SINGLELINE | DT_NOCLIP | prefix);

    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(dc, &focus);
    }
}
