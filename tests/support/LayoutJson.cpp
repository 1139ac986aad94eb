// Writes the windows' shared layout and the help text as JSON, for the real-window tests, which
// are Python: {"Form1": {"caption", "client": [w, h], "place": [x, y], "controls": {name: {"rect":
// [x, y, w, h], "caption"}}}, "Form2": ..., "help": [lines]}.
#include <cstdio>
#include <string>

#include "HelpText.h"
#include "Layout.h"
#include "Windows1252Table.h"

namespace {

std::string Quoted(const std::string& windows1252)
{
    std::string out = "\"";
    for (const char16_t unit : Utf16FromWindows1252(windows1252)) {
        if (unit == u'"' || unit == u'\\') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else {
            // A 16-bit unit needs at most four digits, so the escape takes six characters and the
            // closing zero, within the eight.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
            out += escape;
        }
    }
    return out + "\"";
}

// Returns a name and its object without outer braces, so main can join two of them into one
// object. N comes from the array itself, so an added control is written without a change here.
template<std::size_t N>
std::string Form(const FormLayout& form, const ControlLayout (&controls)[N])
{
    std::string out = Quoted(form.name) + ": {\"caption\": " + Quoted(form.caption)
                      + ", \"client\": [" + std::to_string(form.clientWidth) + ", "
                      + std::to_string(form.clientHeight) + "], \"place\": ["
                      + std::to_string(form.left) + ", " + std::to_string(form.top)
                      + "], \"controls\": {";
    for (std::size_t i = 0; i < N; ++i) {
        const LayoutRect& r = controls[i].rect;
        // The comma goes before every entry but the first, as JSON allows none at the end.
        out += (i ? ", " : "") + Quoted(controls[i].name) + ": {\"rect\": ["
               + std::to_string(r.left) + ", " + std::to_string(r.top) + ", "
               + std::to_string(r.width) + ", " + std::to_string(r.height)
               + "], \"caption\": " + Quoted(controls[i].caption) + "}";
    }
    return out + "}}";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.json\n", argv[0]);
        return 2;
    }
    std::string json = "{" + Form(Form1Layout::kForm, Form1Layout::kControls) + ",\n "
                       + Form(Form2Layout::kForm, Form2Layout::kControls) + ",\n \"help\": [";
    const auto& lines = HelpLines();
    for (std::size_t i = 0; i < lines.size(); ++i) json += (i ? ", " : "") + Quoted(lines[i]);
    json += "]}\n";
    // Binary mode keeps each newline a single byte on every platform.
    std::FILE* file = std::fopen(argv[1], "wb");
    // Closing is checked as well, because buffered bytes may reach the disk, and fail to, only
    // then.
    if (!file || std::fwrite(json.data(), 1, json.size(), file) != json.size()
        || std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
