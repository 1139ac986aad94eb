// The time of one command, built both for this machine and for WebAssembly (run under Node.js),
// so that the page's commands can be set beside the desktop's: the same lines as bench.cpp's
// BM_Command cases, timed with the standard clock alone (Google Benchmark has no WebAssembly
// build among Debian's packages). Run in a folder that holds the sprite files. Prints one line a
// case: its name and the median time of one run of its lines, in microseconds.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "BmpReader.h"
#include "PlainProgram.h"

namespace {

constexpr int kRounds = 15;  // medians of these
constexpr auto kRoundTime = std::chrono::milliseconds(40);
constexpr auto kBatchTime = std::chrono::milliseconds(1);

struct Program : PlainProgram {
    Program() { raster.MoveTo(kWidth / 2, kHeight / 2); }

    void Run(const char* line)
    {
        edit.text = line;
        InterpreteLigne(turtle, targets);
    }
};

// The median over the rounds of the time of one call of work, in microseconds. The clock is read
// only between batches of calls, each long enough that reading it costs nothing beside them: in
// WebAssembly a reading goes out to JavaScript, which costs more than some commands.
template<typename Work>
double MedianMicroseconds(Work work)
{
    using Clock = std::chrono::steady_clock;
    const auto timeBatch = [&](long calls) {
        const auto start = Clock::now();
        for (long c = 0; c < calls; ++c) work();
        return Clock::now() - start;
    };
    long batch = 1;
    while (timeBatch(batch) < kBatchTime) batch *= 2;
    std::vector<double> rounds;
    for (int r = 0; r < kRounds; ++r) {
        long calls = 0;
        Clock::duration spent {};
        while (spent < kRoundTime) {
            spent += timeBatch(batch);
            calls += batch;
        }
        rounds.push_back(std::chrono::duration<double, std::micro>(spent).count()
                         / static_cast<double>(calls));
    }
    std::nth_element(rounds.begin(), rounds.begin() + kRounds / 2, rounds.end());
    return rounds[kRounds / 2];
}

std::vector<std::uint8_t> FileBytes(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot open ") + name);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (bytes.empty()) throw std::runtime_error(std::string(name) + " is empty");
    return bytes;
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
        // The same picture decoded from memory: the reading above goes through Node.js's file
        // calls in WebAssembly, where the page has its own request instead.
        const std::vector<std::uint8_t> bytes = FileBytes("Tortue000.bmp");
        std::printf("%-16s %10.3f\n", "ReadBmp",
                    MedianMicroseconds([&] { (void)ReadBmp(bytes.data(), bytes.size()); }));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "command_times: %s (run it in a folder of the sprite files)\n",
                     failure.what());
        return 1;
    }
    return 0;
}
