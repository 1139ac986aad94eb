#include "Page.h"

#include "Windows1252Table.h"

using emscripten::typed_memory_view;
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

void Place(const val& element, int left, int top)
{
    val style = element["style"];
    style.set("left", std::to_string(left) + "px");
    style.set("top", std::to_string(top) + "px");
}

void Place(const val& element, int left, int top, int width, int height)
{
    Place(element, left, top);
    val style = element["style"];
    style.set("width", std::to_string(width) + "px");
    style.set("height", std::to_string(height) + "px");
}

namespace {

// A view of the program's memory as a picture, which the canvas copies at once.
val ImageOf(const std::vector<std::uint8_t>& rgba, int width, int height)
{
    const val view = val(typed_memory_view(rgba.size(), rgba.data()));
    const val clamped =
        val::global("Uint8ClampedArray").new_(view["buffer"], view["byteOffset"], view["length"]);
    return val::global("ImageData").new_(clamped, width, height);
}

}  // namespace

void PutPixels(const val& canvas, const std::vector<std::uint8_t>& rgba, int width, int height)
{
    canvas.call<val>("getContext", std::string("2d"))
        .call<void>("putImageData", ImageOf(rgba, width, height), 0, 0);
}

void PutPixels(const val& canvas, const std::vector<std::uint8_t>& rgba, int width, int height,
               const PixelRect& part)
{
    canvas.call<val>("getContext", std::string("2d"))
        .call<void>("putImageData", ImageOf(rgba, width, height), 0, 0, part.left, part.top,
                    part.width, part.height);
}

void FillWhite(const val& canvas)
{
    val context = canvas.call<val>("getContext", std::string("2d"));
    context.set("fillStyle", std::string("#fff"));
    context.call<void>("fillRect", 0, 0, canvas["width"], canvas["height"]);
}

std::string FocusedId()
{
    const val active = Document()["activeElement"];
    if (active.isNull() || active.isUndefined()) return {};
    return active["id"].as<std::string>();
}

}  // namespace Page
