#include "PageFolder.h"

#include <cstdlib>
#include <memory>

#include <emscripten/emscripten.h>

#include "Failure.h"

namespace {

// A synchronous request, as a desktop program's file read is: the command goes on once the file
// is there. A synchronous request gets text only, so the bytes come as the characters of the
// "x-user-defined" encoding, each holding one byte in its low eight bits. Returns a buffer from
// malloc with *size bytes, or null when the server gave no file.
#ifdef EM_JS_DEPS  // newer Emscripten asks for the library functions that the JavaScript uses
EM_JS_DEPS(ravinelle_page_folder, "$UTF8ToString");
#endif
// clang-format off
EM_JS(std::uint8_t*, FetchBytes, (const char* name, int* size), {
    try {
        const request = new XMLHttpRequest();
        request.open("GET", encodeURIComponent(UTF8ToString(name)), false);
        request.overrideMimeType("text/plain; charset=x-user-defined");
        // Never a kept copy: Chromium skips its cache for no-cache, Firefox only for no-store
        // (for no-cache it asks whether the file changed, and a server that dates files to the
        // second says no for a file changed within the second of its last load).
        request.setRequestHeader("Cache-Control", "no-cache, no-store");
        request.send();
        if (request.status !== 200) return 0;
        const text = request.responseText;
        const bytes = _malloc(Math.max(text.length, 1));
        if (!bytes) return 0;
        for (let i = 0; i < text.length; ++i) HEAPU8[bytes + i] = text.charCodeAt(i) & 0xFF;
        HEAP32[size >> 2] = text.length;
        return bytes;
    } catch (error) {
        return 0;
    }
});
// clang-format on

}  // namespace

std::vector<std::uint8_t> ReadFromPageFolder(const std::string& fileName)
{
    // Only names of the page's own folder: no path, nothing the server would take for another
    // place.
    const bool bare = !fileName.empty() && fileName.find_first_of("/\\?#%") == std::string::npos
                      && fileName != "." && fileName != "..";
    int size = 0;
    std::uint8_t* bytes = bare ? FetchBytes(fileName.c_str(), &size) : nullptr;
    if (!bytes) throw EFOpenError("Cannot open file " + fileName);
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> owned(bytes, &std::free);
    return std::vector<std::uint8_t>(bytes, bytes + size);
}
