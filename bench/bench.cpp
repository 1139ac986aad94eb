// Per-command timings of the interpreter on the real 665 x 361 raster and the real sprite, with
// the plain operations they are measured against. bench.sh runs it and reads the ratios off.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "AllocationCounter.h"
#include "BmpReader.h"
#include "Convert.h"
#include "Failure.h"
#include "Interpreter.h"
#include "PlainProgram.h"
#include "Raster.h"
#include "SpriteModel.h"
#include "Turtle.h"

namespace {

const char* const kSpriteFile = "Tortue000.bmp";

// Google Benchmark 1.7 (Debian 12) takes only a C string here, 1.9 (Debian 13) a std::string too.
void SkipWithFailure(benchmark::State& state, const Exception& failure)
{
    // NOLINTNEXTLINE(readability-redundant-string-cstr): needed by Google Benchmark 1.7
    state.SkipWithError(failure.Message().c_str());
}

// The interpreter with the turtle at the centre of the drawing.
struct Program : PlainProgram {
    Program() { raster.MoveTo(kWidth / 2, kHeight / 2); }

    void Run(const char* line)
    {
        edit.text = line;
        InterpreteLigne(turtle, targets);
    }
};

// Runs the lines in turn on each iteration; reports the heap allocations per iteration.
void RunLines(benchmark::State& state, Program& program, std::initializer_list<const char*> lines)
{
    try {
        const std::size_t before = AllocationCount();
        // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop's own idiom
        for (auto _ : state) {
            for (const char* line : lines) program.Run(line);
            benchmark::ClobberMemory();
        }
        state.counters["allocs"] = benchmark::Counter(
            static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
    } catch (const Exception& failure) {
        SkipWithFailure(state, failure);
    }
}

void CommandAv10(benchmark::State& state)
{
    Program program;
    RunLines(state, program, {"AV 10", "RE 10"});
}

void CommandAvMax(benchmark::State& state)
{
    Program program;
    program.turtle.Cap = 45;
    RunLines(state, program, {"AV 2147483647", "RE 2147483647"});
}

void CommandVg(benchmark::State& state)
{
    Program program;
    RunLines(state, program, {"VG"});
}

void CommandDr(benchmark::State& state)
{
    Program program;
    RunLines(state, program, {"DR 10"});  // a new heading, so a new file, every time
}

void CommandUnknown(benchmark::State& state)
{
    Program program;
    RunLines(state, program, {"AIDE"});
}

void LoadBmp(benchmark::State& state)
{
    try {
        // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop's own idiom
        for (auto _ : state) {
            Bitmap picture = LoadBmpFile(kSpriteFile);
            benchmark::DoNotOptimize(picture.pixels.data());
        }
    } catch (const Exception& failure) {
        SkipWithFailure(state, failure);
    }
}

// A file header and a 40-byte info header, as a picture file begins.
std::vector<std::uint8_t> BmpHeaders(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                     std::uint32_t compression, std::uint32_t colors,
                                     std::uint32_t imageSize = 0)
{
    std::vector<std::uint8_t> out = {'B', 'M'};
    auto put = [&out](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)  // little-endian, zeros past the value's eight bytes
            out.push_back(i < 8 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0);
    };
    put(0, 4 + 4 + 4);  // file size, reserved, pixel offset: not read
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);
    put(bits, 2);
    put(compression, 4);
    put(imageSize, 4);
    put(0, 4 + 4);  // resolutions
    put(colors, 4);
    put(0, 4);
    for (std::uint32_t i = 0; i < colors; ++i) put(std::uint64_t {0x00FFFFFFu} * i, 4);
    return out;
}

void ReadBmpBytes(benchmark::State& state, const std::vector<std::uint8_t>& file)
{
    try {
        // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop's own idiom
        for (auto _ : state) {
            Bitmap picture = ReadBmp(file.data(), file.size());
            benchmark::DoNotOptimize(picture.pixels.data());
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    } catch (const Exception& failure) {
        SkipWithFailure(state, failure);
    }
}

constexpr std::size_t kRunBytes = std::size_t {16} << 20;

// A 1 x 1 RLE8 picture whose data is runs of 255 pixels, all but the first past the right edge.
void ReadRunsPastTheEdge(benchmark::State& state)
{
    std::vector<std::uint8_t> file = BmpHeaders(1, 1, 8, 1, 2, kRunBytes);
    for (std::size_t i = 0; i < kRunBytes / 2; ++i) file.insert(file.end(), {255, 1});
    ReadBmpBytes(state, file);
}

// 54 bytes that declare the largest picture the reader takes, 8192 x 8192 at 32 bits.
void ReadDeclaredHuge(benchmark::State& state)
{
    ReadBmpBytes(state, BmpHeaders(8192, 8192, 32, 0, 0));
}

// Copying as many bytes as the run-length file holds: the speed of reading it.
void BaselineCopyBytes(benchmark::State& state)
{
    const std::vector<std::uint8_t> from(kRunBytes, 255);
    std::vector<std::uint8_t> to(kRunBytes);
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop's own idiom
    for (auto _ : state) {
        std::copy(from.begin(), from.end(), to.begin());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRunBytes));
}

void Convert(benchmark::State& state)
{
    const std::string line = "AV -2147483648";  // the longest decimal argument
    const std::string_view argument = std::string_view(line).substr(3);
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop's own idiom
    for (auto _ : state) benchmark::DoNotOptimize(StrToInt(argument));
}

// One move's steps over a cycle of headings and distances, each iteration a move: the integer
// arithmetic of Turtle and, as the reference it replaced, the long double computation.
struct MoveCase {
    std::int32_t cap;
    std::int32_t n;
};

std::vector<MoveCase> MoveCases()
{
    std::vector<MoveCase> cases;
    for (std::int32_t cap = 0; cap < 360; cap += 7)
        for (std::int32_t n : {10, -333, 2147483647}) cases.push_back({cap, n});
    return cases;
}

void MoveStepInteger(benchmark::State& state)
{
    const std::vector<MoveCase> cases = MoveCases();
    std::size_t i = 0;
    Turtle turtle;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop's own idiom
    for (auto _ : state) {
        turtle.Cap = cases[i].cap;
        turtle.MoveForward(cases[i].n);
        benchmark::DoNotOptimize(turtle.X);
        benchmark::DoNotOptimize(turtle.Y);
        i = i + 1 == cases.size() ? 0 : i + 1;
    }
}

void MoveStepLongDouble(benchmark::State& state)
{
    constexpr long double kPi = 3.1415926535897932385L;
    const std::vector<MoveCase> cases = MoveCases();
    std::size_t i = 0;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop's own idiom
    for (auto _ : state) {
        const long double angle = (static_cast<long double>(cases[i].cap) * kPi) / 180;
        const auto distance = static_cast<long double>(cases[i].n);
        long long dx = llrintl(sinl(angle) * distance);
        long long dy = llrintl(cosl(angle) * distance);
        benchmark::DoNotOptimize(dx);
        benchmark::DoNotOptimize(dy);
        i = i + 1 == cases.size() ? 0 : i + 1;
    }
}

// Out of line, so that it compiles as a fill on its own would (a memset), not folded into the
// benchmark's loop.
[[gnu::noinline]] void FillWhite(std::vector<std::uint32_t>& pixels)
{
    std::fill(pixels.begin(), pixels.end(), 0xFFFFFFFFu);
}

void BaselineFill(benchmark::State& state)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(PlainProgram::kWidth)
                                      * PlainProgram::kHeight);
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop's own idiom
    for (auto _ : state) {
        FillWhite(pixels);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}

// Opening and reading a sprite file's bytes into a fresh buffer, nothing parsed.
void BaselineReadFile(benchmark::State& state)
{
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop's own idiom
    for (auto _ : state) {
        const int fd = ::open(kSpriteFile, O_RDONLY);
        struct stat info = {};
        if (fd < 0 || ::fstat(fd, &info) != 0) {
            if (fd >= 0) ::close(fd);
            state.SkipWithError("cannot open the sprite file");
            break;
        }
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
}

// The sprite files are read by bare name, as the program reads them.
bool EnterSpriteFolder()
{
    if (::access(kSpriteFile, R_OK) == 0) return true;
    if (::chdir(RAVINELLE_ASSETS_DIR) == 0 && ::access(kSpriteFile, R_OK) == 0) return true;
    std::fprintf(stderr, "ravinelle_bench: no %s here nor in %s\n", kSpriteFile,
                 RAVINELLE_ASSETS_DIR);
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!EnterSpriteFolder()) return 1;
    benchmark::RegisterBenchmark("BM_Command/AV10", CommandAv10);
    benchmark::RegisterBenchmark("BM_Command/AVMax", CommandAvMax);
    benchmark::RegisterBenchmark("BM_Command/VG", CommandVg);
    benchmark::RegisterBenchmark("BM_Command/DR", CommandDr);
    benchmark::RegisterBenchmark("BM_Command/Unknown", CommandUnknown);
    benchmark::RegisterBenchmark("BM_LoadBmp", LoadBmp);
    benchmark::RegisterBenchmark("BM_ReadBmp/RunsPastTheEdge", ReadRunsPastTheEdge);
    benchmark::RegisterBenchmark("BM_ReadBmp/DeclaredHuge", ReadDeclaredHuge);
    benchmark::RegisterBenchmark("BM_Convert", Convert);
    benchmark::RegisterBenchmark("BM_MoveStep/Integer", MoveStepInteger);
    benchmark::RegisterBenchmark("BM_MoveStep/LongDouble", MoveStepLongDouble);
    benchmark::RegisterBenchmark("BM_Baseline/Fill", BaselineFill);
    benchmark::RegisterBenchmark("BM_Baseline/ReadFile", BaselineReadFile);
    benchmark::RegisterBenchmark("BM_Baseline/CopyBytes", BaselineCopyBytes);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
