#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <emscripten/val.h>

#include "Bitmap.h"  // PixelRect

// The page's elements and texts, as the C++ front end reaches them. The program's texts are
// Windows-1252 bytes; the page's are Unicode, handed over as UTF-8: they are converted here and
// only here.
namespace Page {

emscripten::val Element(const char* id);  // by id; the page's skeleton holds every one
emscripten::val Document();

std::string Utf8FromWindows1252(const std::string& bytes);
std::string Windows1252FromUtf8(const std::string& utf8);  // '?' for what 1252 cannot hold

// The page's text as the browser counts it, in UTF-16 units.
std::u16string Utf16FromUtf8(const std::string& utf8);

void SetText(emscripten::val element, const std::string& text);  // Windows-1252, plain text
// A caption whose "&" marks the accelerator letter: shown without it, that letter underlined.
void SetCaption(emscripten::val element, const std::string& caption);
void Place(const emscripten::val& element, int left, int top, int width, int height);
void Place(const emscripten::val& element, int left, int top);

// Shows a picture of bytes R, G, B, A, rows from the top, on a canvas of its size: all of it, or
// only the part given, leaving the rest of the canvas as it was.
void PutPixels(const emscripten::val& canvas, const std::vector<std::uint8_t>& rgba, int width,
               int height);
void PutPixels(const emscripten::val& canvas, const std::vector<std::uint8_t>& rgba, int width,
               int height, const PixelRect& part);
void Clear(const emscripten::val& canvas);  // the whole canvas, transparent

// The id of the element that has the keyboard focus, empty when none does.
std::string FocusedId();

}  // namespace Page
