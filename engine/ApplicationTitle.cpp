/*
 * Cuts a name out of a path and rebuilds it one code point at a time, so that the case mapping
 * gets a surrogate pair as a single value.
 */
#include "ApplicationTitle.h"

#include "CharacterIndex.h"

namespace {

void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
        return;
    }
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

}  // namespace

std::u16string ApplicationTitle(std::u16string_view path, std::u16string_view separators,
                                char32_t (*lowerCase)(char32_t))
{
    std::u16string_view name = path.substr(path.find_last_of(separators) + 1);  // npos + 1 is 0
    // Without a dot, find gives npos and the name stays whole; a leading dot leaves an empty
    // title.
    name = name.substr(0, name.find(u'.'));
    std::u16string title;
    title.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t units = Utf16UnitsAt(name, i);
        char32_t c = name[i];
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (units == 2) c = 0x10000 + ((c - 0xD800) << 10) + (name[i + 1] - 0xDC00);
        AppendUtf16(title, i == 0 ? c : lowerCase(c));  // the first character keeps its case
        i += units;
    }
    return title;
}
