// The time of one command, built both for this machine and for WebAssembly (run under Node.js),
// so that the page's commands can be set beside the desktop's: the same lines as bench.cpp's
// BM_Command cases, timed with the standard clock alone (Google Benchmark has no WebAssembly
// build among Debian's packages). Run in a folder that holds the sprite files. Prints one line a
// case: its name and the median time of one run of its lines, in microseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "BmpReader.h"
#include "PlainProgram.h"

namespace {

constexpr int kRounds = 15;  // medians of these
constexpr auto kRoundTime = std::chrono::milliseconds(40);

struct Program : PlainProgram {
    Program() { raster.MoveTo(kWidth / 2, kHeight / 2); }

    void Run(const char* line)
    {
        edit.text = line;
        InterpreteLigne(turtle, targets);
    }
};

// The median over the rounds of the time of one call of work, in microseconds.
template<typename Work>
double MedianMicroseconds(Work work)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> rounds;
    for (int r = 0; r < kRounds; ++r) {
        long calls = 0;
        const auto start = Clock::now();
        auto now = start;
        while (now - start < kRoundTime) {
            work();
            ++calls;
            now = Clock::now();
        }
        rounds.push_back(std::chrono::duration<double, std::micro>(now - start).count()
                         / static_cast<double>(calls));
    }
    std::nth_element(rounds.begin(), rounds.begin() + kRounds / 2, rounds.end());
    return rounds[kRounds / 2];
}

void Lines(const char* name, std::initializer_list<const char*> lines, std::int32_t heading = 0)
{
    Program program;
    program.turtle.Cap = heading;
    const double time = MedianMicroseconds([&] {
        for (const char* line : lines) program.Run(line);
    });
    std::printf("%-16s %10.3f\n", name, time);
}

}  // namespace

int main()
{
    try {
        Lines("AV10", {"AV 10", "RE 10"});
        Lines("AVMax", {"AV 2147483647", "RE 2147483647"}, 45);
        Lines("VG", {"VG"});
        Lines("DR", {"DR 10", "GA 10"});
        Lines("Unknown", {"XY"});
        std::printf("%-16s %10.3f\n", "LoadBmp",
                    MedianMicroseconds([] { (void)LoadBmpFile("Tortue000.bmp"); }));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "command_times: %s (run it in a folder of the sprite files)\n",
                     failure.what());
        return 1;
    }
    return 0;
}
