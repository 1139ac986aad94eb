#include "Page.h"

#include <emscripten/emscripten.h>

#include "Windows1252Table.h"

using emscripten::val;

namespace Page {

val Document()
{
    return val::global("document");
}

val Element(const char* id)
{
    return Document().call<val>("getElementById", std::string(id));
}

namespace {

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Calls each(code point) for the UTF-8 text; a damaged sequence counts as U+FFFD.
template<typename Each>
void ForEachCodePoint(const std::string& utf8, Each each)
{
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        char32_t c = extra == 0   ? lead
                     : extra == 1 ? lead & 0x1F
                     : extra == 2 ? lead & 0x0F
                                  : lead & 0x07;
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            each(U'\uFFFD');
            ++i;
            continue;
        }
        each(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

}  // namespace

std::string Utf8FromWindows1252(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char byte : bytes) AppendUtf8(out, Utf16OfWindows1252(byte));
    return out;
}

std::string Windows1252FromUtf8(const std::string& utf8)
{
    std::string out;
    ForEachCodePoint(utf8, [&](char32_t c) { out.push_back(Windows1252OfCodePoint(c)); });
    return out;
}

std::u16string Utf16FromUtf8(const std::string& utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    ForEachCodePoint(utf8, [&](char32_t c) {
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    });
    return out;
}

void SetText(val element, const std::string& text)
{
    element.set("textContent", Utf8FromWindows1252(text));
}

void SetCaption(val element, const std::string& caption)
{
    element.set("textContent", std::string());
    const val document = Document();
    std::string plain;
    auto flush = [&] {
        if (plain.empty()) return;
        element.call<void>("append", Utf8FromWindows1252(plain));
        plain.clear();
    };
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&') {
            flush();
            val letter = document.call<val>("createElement", std::string("u"));
            letter.set("textContent", Utf8FromWindows1252(caption.substr(i + 1, 1)));
            element.call<void>("append", letter);
            ++i;
            continue;
        }
        if (caption[i] == '&') ++i;  // "&&" stands for one "&"
        if (i < caption.size()) plain.push_back(caption[i]);
    }
    flush();
}

namespace {

#ifdef EM_JS_DEPS  // newer Emscripten asks for the library functions that the JavaScript uses
EM_JS_DEPS(ravinelle_page, "$Emval");
#endif
// clang-format off
// The picture of width x height at rgba in the program's memory, or its part from left, top of
// width x height, copied onto the canvas at once. In one call: the canvas's context, the view of
// the memory and the picture are made here, not each through a call of its own.
EM_JS(void, PutRgba, (emscripten::EM_VAL canvas, const std::uint8_t* rgba, std::size_t size,
                      int width, int height, int left, int top, int partWidth, int partHeight), {
    // A picture whose bytes are not width x height x 4 is refused here (the canvas throws).
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, size);
    Emval.toValue(canvas).getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0,
                                                       left, top, partWidth, partHeight);
});

// The element's place in its window, and its size when width is not negative.
EM_JS(void, PlaceElement, (emscripten::EM_VAL element, int left, int top, int width, int height), {
    const style = Emval.toValue(element).style;
    style.left = left + "px";
    style.top = top + "px";
    if (width < 0) return;
    style.width = width + "px";
    style.height = height + "px";
});

EM_JS(void, ClearCanvas, (emscripten::EM_VAL canvas), {
    const element = Emval.toValue(canvas);
    element.getContext("2d").clearRect(0, 0, element.width, element.height);
});
// clang-format on

}  // namespace

void Place(const val& element, int left, int top)
{
    PlaceElement(element.as_handle(), left, top, -1, -1);
}

void Place(const val& element, int left, int top, int width, int height)
{
    PlaceElement(element.as_handle(), left, top, width, height);
}

void PutPixels(const val& canvas, const std::vector<std::uint8_t>& rgba, int width, int height)
{
    PutPixels(canvas, rgba, width, height, PixelRect {0, 0, width, height});
}

void PutPixels(const val& canvas, const std::vector<std::uint8_t>& rgba, int width, int height,
               const PixelRect& part)
{
    PutRgba(canvas.as_handle(), rgba.data(), rgba.size(), width, height, part.left, part.top,
            part.width, part.height);
}

void Clear(const val& canvas)
{
    ClearCanvas(canvas.as_handle());
}

std::string FocusedId()
{
    const val active = Document()["activeElement"];
    if (active.isNull() || active.isUndefined()) return {};
    return active["id"].as<std::string>();
}

}  // namespace Page
