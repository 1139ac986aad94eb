// A million random command lines, valid and not, through the interpreter on the real raster and
// sprite, in a working directory where some sprite files are missing or damaged. After every line:
// the heading is within 0..359, the raster's current point is the turtle's point, the command line
// holds what the outcome says; a line known to be good completes, a bad number fails with its
// message; the raster only ever holds white and black. Stops after about a minute at most.
//
// soak_tests [lines] ; RAVINELLE_SOAK_SEED picks another sequence.
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "BmpWriter.h"
#include "Failure.h"
#include "Interpreter.h"
#include "KnownCommand.h"
#include "PlainProgram.h"
#include "Raster.h"
#include "SpriteMaker.h"
#include "SpriteModel.h"
#include "Turtle.h"

namespace {

namespace fs = std::filesystem;

// The main loop reads the clock once every 1024 lines, so a run can pass this limit by the time
// those lines take. Reaching it ends the run without failing it.
constexpr auto kTimeCap = std::chrono::seconds(60);

// What a line is known to do before it runs.
struct Line {
    std::string text;
    // Any promises nothing beyond the checks common to all lines. Turn fixes the new heading but
    // not success, since the picture for that heading may fail to load.
    enum class Kind { Any, Completes, BadNumber, Turn } kind = Kind::Any;
    std::int64_t turn = 0;      // for Turn: the signed angle, right positive
    std::string argument = {};  // for BadNumber: the text the message quotes
};

// The sprite files of the working directory: these headings' files are damaged or missing.
const std::map<std::int32_t, std::string> kBrokenSprites = {
    {90, "EFOpenError"},       // missing
    {180, "EInvalidGraphic"},  // text
    {270, "EReadError"},       // 10 bytes
    {360, "EFOpenError"},      // a directory
};

void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The names are relative, so the working directory must already be the scratch folder. Headings 0
// and 360 both get an entry, because 355 to 359 round up to 360 when Run looks for the expected
// failure.
void MakeSpriteFolder()
{
    for (std::int32_t heading = 0; heading <= 360; heading += 10) {
        char name[32];
        std::snprintf(name, sizeof name, "Tortue%03d.bmp", static_cast<int>(heading));
        switch (heading) {
        case 90: break;
        case 180: WriteBytes(name, std::vector<std::uint8_t>(200, 'T')); break;
        case 270: WriteBytes(name, {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8}); break;
        // A directory takes the name, so the entry exists but cannot be opened as a file.
        case 360: fs::create_directory(name); break;
        default: WriteBytes(name, WriteBmp24(MakeSpritePicture(heading))); break;
        }
    }
}

// Only the ASCII letters change. A byte such as E9 stays as it is, which matches the folding in
// KnownCommand.
std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Makes the random lines and notes with each what is known of its outcome. Every choice draws from
// the one engine, so adding or removing a draw changes the lines that follow for a given seed.
class LineMaker {
public:
    explicit LineMaker(std::uint64_t seed) : random_(seed) { }

    Line Next()
    {
        // The bounds are cumulative: 30 in 100 lines are moves, 25 turns, 20 words and 25 junk. A
        // pick of 54 is still a turn, 55 is a word.
        const int pick = Below(100);
        if (pick < 30) return Move();
        if (pick < 55) return Turn();
        if (pick < 75) return Word();
        return Junk();
    }

private:
    // Gives 0 to n - 1, and n must be above zero. The remainder is taken unsigned, so a large
    // random value cannot turn negative.
    int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

    // Some letters in lower case: the interpreter reads them as capitals.
    std::string Cased(std::string text)
    {
        // Three texts in four stay in capitals. In the others each capital is lowered with an even
        // chance, so "AV" may become "aV" or stay unchanged.
        if (Below(4) != 0) return text;
        for (char& c : text)
            if (c >= 'A' && c <= 'Z' && Below(2) == 0) c = static_cast<char>(c - 'A' + 'a');
        return text;
    }

    // Every value fits in 32 signed bits, with the extremes, zero and small angles made more
    // frequent than chance would. The wider return type lets Turn negate INT32_MIN without
    // overflow.
    std::int64_t Number()
    {
        switch (Below(6)) {
        case 0: return Below(2001) - 1000;
        case 1: return Below(2) == 0 ? INT32_MIN : INT32_MAX;
        case 2: return 0;
        case 3: return Below(721) - 360;
        default: return static_cast<std::int32_t>(static_cast<std::uint32_t>(random_()));
        }
    }

    // A text that converts to value, in one of its spellings; the blank after the command included.
    std::string Spelled(std::int64_t value)
    {
        char text[40];
        // The hexadecimal spellings write the 32-bit pattern, so -1 becomes "$FFFFFFFF" and has to
        // be read back as -1.
        const std::uint32_t bits = static_cast<std::uint32_t>(value);
        switch (Below(5)) {
        case 0: std::snprintf(text, sizeof text, " $%" PRIX32, bits); break;
        case 1: std::snprintf(text, sizeof text, " %s%" PRIx32, Below(2) ? "x" : "0X", bits); break;
        case 2: std::snprintf(text, sizeof text, "   %" PRId64, value); break;
        case 3:
            // With the sign written by hand, 42 gives "+0000042". A negative value would give a
            // plus followed by a minus, which does not convert, so it takes the plain spelling
            // below.
            if (value >= 0) {
                std::snprintf(text, sizeof text, " +%07" PRId64, value);
                break;
            }
            [[fallthrough]];
        default: std::snprintf(text, sizeof text, " %" PRId64, value); break;
        }
        return text;
    }

    // A text that does not convert; the part after the blank is what the message quotes.
    std::string Unconvertible()
    {
        // Several entries sit just past a limit: 2147483648 and -2147483649 are one beyond the
        // 32-bit range, and $100000000 needs 33 bits. "10 " shows that a blank after the digits is
        // refused, although Spelled puts blanks before them.
        static const char* const kBad[] = {
            "",    " ",    "  ",   "10 ",        "1O",          "+",           "-",          "$",
            "0X",  "+$10", "-X1",  "2147483648", "-2147483649", "12345678901", "$100000000", "1-",
            "--1", "1.5",  "\xE9", "1e3",        "0x",          "+ 1"};
        return kBad[Below(static_cast<int>(std::size(kBad)))];
    }

    Line Move()
    {
        const char* command = Below(2) ? "AV" : "RE";
        if (Below(5) == 0) {
            // Drawn once and kept, because the line and the expected message must hold the same
            // text. The message quotes capitals, so "1e3" is expected back as '1E3'.
            const std::string argument = Unconvertible();
            return {Cased(command) + " " + argument, Line::Kind::BadNumber, 0, Upper(argument)};
        }
        return {Cased(command) + Spelled(Number()), Line::Kind::Completes};
    }

    Line Turn()
    {
        const bool right = Below(2);
        const char* command = right ? "DR" : "GA";
        if (Below(5) == 0) {
            const std::string argument = Unconvertible();
            return {Cased(command) + " " + argument, Line::Kind::BadNumber, 0, Upper(argument)};
        }
        const std::int64_t angle = Number();
        // A left turn is stored negated: GA 90 becomes -90, and GA with INT32_MIN becomes
        // +2147483648, which only the 64-bit field can hold.
        return {Cased(command) + Spelled(angle), Line::Kind::Turn, right ? angle : -angle};
    }

    Line Word()
    {
        // The two-letter commands complete whatever follows them, hence "BC 100", "LCX" and "MT!".
        // ORIGINE appears only whole, as KnownCommand compares it with the entire line.
        static const char* const kWords[] = {"BC",     "LC",  "CT",   "MT", "ORIGINE",
                                             "BC 100", "LCX", "CT 5", "MT!"};
        // One word in 40, about one line in 200, is VG. Each one costs a scan of the whole raster
        // in main.
        if (Below(40) == 0) return {Cased("VG"), Line::Kind::Completes};
        return {Cased(kWords[Below(static_cast<int>(std::size(kWords)))]), Line::Kind::Completes};
    }

    // Anything: random bytes, often after a command's letters.
    Line Junk()
    {
        // "ORIGIN" and " AV" are near misses that are unknown unless the random tail completes
        // them. Junk can also form a valid command by chance, so its outcome is left open and Run
        // asks KnownCommand.
        static const char* const kHeads[] = {"",   "AV",      "DR",     "GA", "RE",
                                             "VG", "ORIGINE", "ORIGIN", " AV"};
        std::string text = kHeads[Below(static_cast<int>(std::size(kHeads)))];
        const int length = Below(24);
        for (int i = 0; i < length; ++i) {
            const int kind = Below(4);
            text += kind == 0   ? static_cast<char>(Below(256))
                    : kind == 1 ? ' '
                                : static_cast<char>('0' + Below(10));
        }
        return {text, Line::Kind::Any};
    }

    std::mt19937_64 random_;
};

// The turtle, raster and controls live on from one line to the next, so each line runs on the
// state its predecessors left.
struct Soak : PlainProgram {
    // Counts failures by kind for the closing summary. A failure counted here may be just what the
    // line was meant to cause.
    std::map<std::string, long> failures;

    // Runs one line and checks everything known about its outcome; returns what is wrong.
    std::optional<std::string> Run(const Line& line)
    {
        // Must be read before the line runs: a turn is checked against it, and a bad number must
        // leave the heading equal to it.
        const std::int32_t capBefore = turtle.Cap;
        edit.text = line.text;
        // Neither value is a real selection, so one left by an earlier unknown command cannot pass
        // for a selection made by this line.
        edit.selStart = edit.selLength = -1;
        std::optional<std::string> kind;
        std::string message;
        try {
            InterpreteLigne(turtle, targets);
        } catch (const Exception& failure) {
            kind = failure.Kind();
            message = failure.Message();
            ++failures[*kind];
        } catch (const std::exception& other) {
            return std::string("a failure of no known kind: ") + other.what();
        }

        if (turtle.Cap < 0 || turtle.Cap > 359) return "heading " + std::to_string(turtle.Cap);
        if (raster.CurrentPoint() != turtle.DrawingPoint(kWidth, kHeight))
            return "current point is not the turtle's";
        const bool known = KnownCommand(line.text);
        // Three outcomes are allowed: a known command fails and leaves its text, a known command
        // completes and empties it, or an unknown one is replaced by the answer with all 21
        // characters selected.
        if (kind) {
            if (!known) return "an unknown command failed with " + *kind;
            if (edit.text != line.text) return "a failed command changed the command line";
        } else if (known) {
            if (!edit.text.empty()) return "a completed command left \"" + edit.text + "\"";
        } else if (edit.text != "Commande non reconnue" || edit.selStart != 0
                   || edit.selLength != 21) {
            return "an unknown command is not answered, selected";
        }

        switch (line.kind) {
        case Line::Kind::Any: break;
        case Line::Kind::Completes:
            if (kind) return "failed with " + *kind + " \"" + message + "\"";
            break;
        case Line::Kind::BadNumber:
            // An empty kind compares unequal to the name, so a line that wrongly completed is
            // caught here too and reported as "none".
            if (kind != "EConvertError"
                || message != "'" + line.argument + "' is not a valid integer value")
                return "not a conversion failure: " + kind.value_or("none") + " \"" + message
                       + "\"";
            if (turtle.Cap != capBefore) return "a bad number turned the turtle";
            break;
        case Line::Kind::Turn: {
            // The remainder takes the sign of the sum, so 360 is added and reduced again. From
            // heading 10, a turn of -30 gives -20, then 340; from 350, a turn of 20 gives 370,
            // then 10.
            const std::int64_t expected = ((capBefore + line.turn) % 360 + 360) % 360;
            if (turtle.Cap != expected)
                return "turned to " + std::to_string(turtle.Cap) + ", not "
                       + std::to_string(expected);
            // Checked before the picture's outcome, so the label must show the new heading even
            // when the load then fails.
            if (labelCap.caption != "Cap: " + std::to_string(expected))
                return "heading label " + labelCap.caption;
            // Rounds to the nearest ten, halves upward: 84 gives 80, 85 to 94 give 90, and 355
            // gives 360.
            const auto broken = kBrokenSprites.find((turtle.Cap + 5) / 10 * 10);
            const std::string expectedKind =
                broken == kBrokenSprites.end() ? "none" : broken->second;
            // Works both ways: a damaged file that loads without a failure is as wrong as a good
            // one that fails.
            if (kind.value_or("none") != expectedKind)
                return "the picture load gave " + kind.value_or("none") + ", not " + expectedKind;
            break;
        }
        }
        return std::nullopt;
    }

    // Reads all 240,065 pixels of the 665 by 361 raster, so main calls it only at intervals.
    bool OnlyWhiteAndBlack() const
    {
        for (Color c : raster.Image().pixels)
            if (c != kWhite && c != kBlack) return false;
        return true;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // An argument that is not a number reads as 0, and then no line runs.
    const long lines = argc > 1 ? std::atol(argv[1]) : 1'000'000;
    const char* seedText = std::getenv("RAVINELLE_SOAK_SEED");
    const std::uint64_t seed = seedText ? std::strtoull(seedText, nullptr, 10) : 20240607;

    std::string pattern = (fs::temp_directory_path() / "ravinelle-soak-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so afterwards pattern holds the real folder
    // name.
    if (!::mkdtemp(pattern.data())) {
        std::perror("soak: mkdtemp");
        return 1;
    }
    const fs::path folder = pattern;
    // Has to come before the sprites are written, since their names are relative.
    fs::current_path(folder);
    MakeSpriteFolder();

    auto soak = std::make_unique<Soak>();
    // Run compares this point with the turtle's even after a line that moves nothing, so the two
    // must agree before the first line.
    soak->raster.MoveTo(Soak::kWidth / 2, Soak::kHeight / 2);
    LineMaker maker(seed);
    const auto start = std::chrono::steady_clock::now();
    long done = 0;
    int status = 0;
    for (; done < lines; ++done) {
        const Line line = maker.Next();
        // A VG line would wipe out a stray pixel, so the raster is scanned before it runs. The
        // other scans come every 4096 lines.
        const bool clears = Upper(line.text) == "VG";
        if ((clears || done % 4096 == 0) && !soak->OnlyWhiteAndBlack()) {
            std::printf("soak: before line %ld, a pixel neither white nor black\n", done);
            status = 1;
            break;
        }
        if (const auto wrong = soak->Run(line)) {
            std::printf("soak: seed %" PRIu64 ", line %ld \"%s\": %s\n", seed, done,
                        line.text.c_str(), wrong->c_str());
            status = 1;
            break;
        }
        if (done % 1024 == 0 && std::chrono::steady_clock::now() - start > kTimeCap) {
            std::printf("soak: time cap reached\n");
            break;
        }
    }
    // Covers the lines run since the last scan in the loop.
    if (status == 0 && !soak->OnlyWhiteAndBlack()) {
        std::printf("soak: at the end, a pixel neither white nor black\n");
        status = 1;
    }

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak: %ld lines, seed %" PRIu64 ", %.1f s; failures:", done, seed, seconds);
    for (const auto& [kind, count] : soak->failures) std::printf(" %s %ld", kind.c_str(), count);
    std::printf("\n");

    // Steps out of the scratch folder before deleting it, because some systems refuse to remove
    // the working directory. The error code keeps a failed removal from throwing or changing the
    // exit status.
    fs::current_path(fs::temp_directory_path());
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return status;
}
