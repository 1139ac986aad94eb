#include "PageFolder.h"

#include <emscripten/emscripten.h>

#include "Failure.h"

namespace {

bool waiting = false;

// The one open file's state lives on the JavaScript side, in Module.pageFile: its address, the
// AbortController that ends its requests (at the close, or 10 s after the open), the answer being
// read (its stream reader, the offset of the stream's next byte, the bytes of the chunk that came
// last and how far they are used), whether the server honours Range, and the file's size once an
// answer has told it.
#ifdef EM_JS_DEPS  // newer Emscripten asks for the library functions that the JavaScript uses
EM_JS_DEPS(ravinelle_page_folder, "$UTF8ToString");
#endif
// clang-format off
EM_JS(void, PageFileOpen, (const char* name), {
    const file = {
        url: encodeURIComponent(UTF8ToString(name)), controller: new AbortController(),
        reader: null, at: 0, chunk: null, used: 0, ranges: true, size: -1, nextLength: 65536,
    };
    file.timer = setTimeout(() => file.controller.abort(), 10000);
    Module.pageFile = file;
    document.documentElement.classList.add("waiting");
});

EM_JS(void, PageFileClose, (), {
    const file = Module.pageFile;
    Module.pageFile = null;
    document.documentElement.classList.remove("waiting");
    if (!file) return;
    clearTimeout(file.timer);
    file.controller.abort();  // the rest of an answer is not read
});

// Passes over (out 0) or copies into memory at out the count bytes from position (a double: files
// may pass 4 GiB), fewer only at the end of the file; -1 when the server does not give them.
EM_ASYNC_JS(double, PageFileRead, (double position, std::uint8_t* out, double count), {
    const file = Module.pageFile;
    // A new answer from position on: a Range of the next length, or the whole file.
    const request = async () => {
        if (file.reader) file.reader.cancel().catch(() => {});
        file.reader = null;
        file.chunk = null;
        // Never a kept copy, here or on the way: the request skips the browser's cache, and the
        // header asks the same of proxies (Firefox, for no-cache alone, asks whether the file
        // changed, and a server that dates files to the second says no within that second).
        const headers = {"Cache-Control": "no-cache, no-store"};
        if (file.ranges) {
            const length = Math.max(file.nextLength, count);
            headers["Range"] = "bytes=" + position + "-" + (position + length - 1);
            file.nextLength = Math.min(file.nextLength * 2, 32 << 20);
        }
        const response = await fetch(file.url, {cache: "no-store", headers: headers,
                                                 signal: file.controller.signal});
        // "bytes FIRST-LAST/SIZE", or "bytes */SIZE" with 416.
        const range = response.headers.get("Content-Range") || "";
        const total = range.slice(range.lastIndexOf("/") + 1);
        if (response.status === 416) {  // nothing from there: the file ends before
            file.size = range.startsWith("bytes */") ? Number(total) : position;
            return true;
        }
        if (response.status === 206) {
            if (!range.startsWith("bytes ")) return false;
            file.at = parseInt(range.slice(6), 10);
            if (total !== "*") file.size = Number(total);
            if (!(file.at >= 0) || !(file.size >= -1)) return false;
        } else if (response.status === 200) {  // Range ignored: the whole file, from its start
            file.ranges = false;
            file.at = 0;
            const coding = response.headers.get("Content-Encoding");
            const length = response.headers.get("Content-Length");
            if ((!coding || coding === "identity") && length !== null) file.size = Number(length);
        } else {
            return false;
        }
        if (file.at > position) return false;
        file.reader = response.body ? response.body.getReader() : null;
        file.used = 0;
        return true;
    };
    try {
        if (!file) return -1;
        let done = 0;
        while (done < count) {
            if (file.size >= 0 && position >= file.size) break;
            if (!out && file.ranges && file.size >= 0) {  // passed over: not even transferred
                const n = Math.min(count - done, file.size - position);
                position += n;
                done += n;
                break;
            }
            const unused = file.chunk ? file.chunk.length - file.used : 0;
            if (unused > 0) {
                // Bytes before position are passed over; from position on they are the ones asked.
                const n = Math.min(unused, file.at < position ? position - file.at : count - done);
                if (file.at >= position) {
                    if (out) HEAPU8.set(file.chunk.subarray(file.used, file.used + n), out + done);
                    position += n;
                    done += n;
                }
                file.used += n;
                file.at += n;
                continue;
            }
            // A new answer where the one being read cannot serve: none, already past position,
            // or, with Range, far before it.
            if (!file.reader || file.at > position || (file.ranges && position - file.at > 65536)) {
                if (!await request()) return -1;
                if (!file.reader) break;  // no body: the file ends here
                continue;
            }
            const part = await file.reader.read();
            if (part.done) {
                file.reader = null;
                // The end of a Range answer is not the file's end: the next Range follows. The
                // end of a whole answer is.
                if (file.ranges && file.size > file.at) continue;
                file.size = file.at;
                break;
            }
            file.chunk = part.value;
            file.used = 0;
        }
        return done;
    } catch (error) {
        return -1;  // refused, no connection, or aborted after 10 s
    }
});
// clang-format on

// The name as a name of the page's own folder: no path, nothing the server would take for another
// place.
bool IsBareName(const std::string& name)
{
    return !name.empty() && name.find_first_of("/\\?#%") == std::string::npos && name != "."
           && name != "..";
}

}  // namespace

PageFile::PageFile(const std::string& fileName) : name_(fileName)
{
    if (!IsBareName(fileName) || fileName.find('\0') != std::string::npos) CannotOpen();
    PageFileOpen(name_.c_str());
    waiting = true;
}

PageFile::~PageFile()
{
    waiting = false;
    PageFileClose();
}

void PageFile::CannotOpen() const
{
    throw EFOpenError("Cannot open file " + name_);
}

std::uint64_t PageFile::Take(std::uint8_t* out, std::uint64_t count)
{
    if (count == 0) return 0;
    const double got =
        PageFileRead(static_cast<double>(position_), out, static_cast<double>(count));
    if (got < 0) CannotOpen();
    position_ += static_cast<std::uint64_t>(got);
    return static_cast<std::uint64_t>(got);
}

std::size_t PageFile::Read(std::uint8_t* out, std::size_t count)
{
    return static_cast<std::size_t>(Take(out, count));
}

std::uint64_t PageFile::Skip(std::uint64_t count)
{
    // Bytes passed over cost no copy, and from a server that honours Range no transfer either
    // once they pass the chunk: the next read asks from where they end. Yet the file's end must
    // be known to tell how many there were, which the first answer tells.
    return Take(nullptr, count);
}

bool PageFolder::Waiting()
{
    return waiting;
}
