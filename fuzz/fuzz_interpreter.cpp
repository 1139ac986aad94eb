// Arbitrary bytes as command lines, one per '\n', through the interpreter on the real raster and
// sprite, in a working directory where some sprite files are good, some damaged, most missing.
// After every line: heading within 0..359, the raster's current point at the turtle's point, the
// command line empty after a completed command, answered after an unknown one, as typed after a
// failed one. At the end of the input the raster holds only white and black.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "BmpWriter.h"
#include "Failure.h"
#include "Interpreter.h"
#include "KnownCommand.h"
#include "PlainControls.h"
#include "Raster.h"
#include "SpriteMaker.h"
#include "SpriteModel.h"
#include "Turtle.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kWidth = 665;
constexpr std::int32_t kHeight = 361;

int homeFd = -1;  // where the fuzzer was started: its corpus and artifact paths are relative to it
int folderFd = -1;  // the sprite folder, the working directory while an input runs

[[noreturn]] void Violation(const char* what, const std::string& line)
{
    if (::fchdir(homeFd) != 0) std::perror("fuzz_interpreter: fchdir");
    std::fprintf(stderr, "fuzz_interpreter: %s, after the line \"%s\"\n", what, line.c_str());
    std::abort();
}

void Write(const char* name, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

fs::path folder;

void RemoveFolder()
{
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// Good pictures for the headings 0, 10, 90 and 360; damaged ones for 20 to 70; the rest missing.
void MakeSpriteFolder()
{
    std::string pattern = (fs::temp_directory_path() / "ravinelle-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    std::atexit(RemoveFolder);
    homeFd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (homeFd < 0 || folderFd < 0 || ::fchdir(folderFd) != 0) std::abort();

    for (int heading : {0, 10, 90, 360}) {
        char name[32];
        std::snprintf(name, sizeof name, "Tortue%03d.bmp", heading);
        Write(name, WriteBmp24(MakeSpritePicture(heading)));
    }
    const std::vector<std::uint8_t> good = WriteBmp24(MakeSpritePicture(20));
    Write("Tortue020.bmp", std::vector<std::uint8_t>(100, 'x'));
    Write("Tortue030.bmp", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0});
    Write("Tortue040.bmp",
          std::vector<std::uint8_t>(good.begin(), good.begin() + 30));  // in the header
    Write("Tortue050.bmp",
          std::vector<std::uint8_t>(good.begin(), good.begin() + 400));  // in the rows
    Write("Tortue060.bmp", {});
    fs::create_directory("Tortue070.bmp");
    if (::fchdir(homeFd) != 0) std::abort();
}

// A crash found in the middle of an input is written while the sprite folder is the working
// directory: unless told otherwise, put it where the fuzzer was started.
void AnchorArtifacts(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i)
        if (std::string_view((*argv)[i]).starts_with("-artifact_prefix=")
            || std::string_view((*argv)[i]).starts_with("-exact_artifact_path="))
            return;
    static std::string prefix = "-artifact_prefix=" + fs::current_path().string() + "/";
    static std::vector<char*> arguments((*argv), (*argv) + *argc);
    arguments.push_back(prefix.data());
    arguments.push_back(nullptr);
    *argv = arguments.data();
    ++*argc;
}

// Not instrumented for coverage: it has nothing to find, and a traced comparison per pixel would
// take most of the fuzzer's time.
__attribute__((no_sanitize("coverage"))) bool OnlyWhiteAndBlack(const Bitmap& image)
{
    const Color* pixel = image.pixels.data();
    const Color* const end = pixel + image.pixels.size();
    for (; pixel != end; ++pixel)
        if (*pixel != kWhite && *pixel != kBlack) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    AnchorArtifacts(argc, argv);
    MakeSpriteFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (::fchdir(folderFd) != 0) std::abort();
    // One raster for all inputs, cleared only after an input that drew on it.
    static bool drawn = false;
    static Raster raster = [] {
        Raster r(kWidth, kHeight);
        r.repaintRequested = [] { drawn = true; };
        return r;
    }();
    if (drawn) raster.Clear();
    drawn = false;
    raster.MoveTo(kWidth / 2, kHeight / 2);
    Turtle turtle;
    SpriteModel sprite;
    PlainCommandLine edit;
    PlainLabel labelCap, labelX, labelY, labelCrayon;
    InterpreterTargets targets {edit, labelCap, labelX, labelY, labelCrayon, raster, sprite};

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string line(input.substr(start, end - start));
        start = end + 1;

        edit.text = line;
        edit.selStart = edit.selLength = -1;
        bool failed = false;
        try {
            InterpreteLigne(turtle, targets);
        } catch (const Exception&) {
            failed = true;
        }
        if (turtle.Cap < 0 || turtle.Cap > 359) Violation("heading out of 0..359", line);
        if (raster.CurrentPoint() != turtle.DrawingPoint(kWidth, kHeight))
            Violation("current point is not the turtle's", line);
        const bool known = KnownCommand(line);
        if (failed && !known) Violation("an unknown command failed", line);
        if (failed && edit.text != line)
            Violation("a failed command changed the command line", line);
        if (!failed && known && !edit.text.empty())
            Violation("a completed command left text", line);
        if (!failed && !known
            && (edit.text != "Commande non reconnue" || edit.selStart != 0 || edit.selLength != 21))
            Violation("an unknown command is not answered, selected", line);
    }
    if (drawn && !OnlyWhiteAndBlack(raster.Image()))
        Violation("a pixel neither white nor black", "");
    if (::fchdir(homeFd) != 0) std::abort();
    return 0;
}
