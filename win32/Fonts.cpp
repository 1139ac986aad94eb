#include "Fonts.h"

#include "Failure.h"

HFONT MakeFont(const wchar_t* face, int height, int weight, BYTE charset)
{
    HFONT font =
        CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
    if (!font) throw EOutOfResources("Out of system resources");
    return font;
}
