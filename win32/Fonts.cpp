/*
 * Creates a GDI font and hands it over in an owner that frees it; a failure raises
 * EOutOfResources, so callers never get a null font.
 */
#include "Fonts.h"

#include "Failure.h"

UniqueFont MakeFont(const wchar_t* face, int height, int weight, BYTE charset, BYTE pitchAndFamily)
{
    UniqueFont font(CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, charset,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                pitchAndFamily, face));
    if (!font) throw EOutOfResources("Out of system resources");
    return font;
}
