/*
 * Drives the command interpreter with typed lines against fake window parts that record each call
 * as text, then compares the log, the turtle's state and the fake drawing. Two tables carry most
 * of the checks: one for lines that complete or are answered as unknown, one for lines that fail
 * part-way, where the log must stop at the failing step. Both compare the surface's current point
 * with the turtle's own position, because the next line is drawn from there. Smaller tests cover
 * sequences of commands, other surface sizes, the start-up placement and the spoken-style
 * description of the turtle.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Failure.h"
#include "Interpreter.h"
#include "RecordingTargets.h"
#include "Turtle.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using Ops = std::vector<std::string>;

// A fresh turtle and window, as after start-up.
class Interpreter {
public:
    // Types the line into the command line and runs it; the log then holds this call only.
    void Run(const std::string& line)
    {
        // The log is cleared before the line runs, so lines run as preparation leave their effect
        // on the state but no entries. The text is set directly on the fake, which records
        // nothing; the first entry is therefore the interpreter's own read.
        fake.log.clear();
        fake.edit.text = line;
        InterpreteLigne(turtle, fake.targets);
    }

    // Runs a line as Enter would, keeping going after a failure as the window does.
    void RunAndIgnoreFailure(const std::string& line)
    {
        // Only failures derived from Exception are swallowed. Anything else leaves this method and
        // makes the test fail.
        try {
            Run(line);
        } catch (const Exception&) {
            return;
        }
    }

    // Both are public so that a test can change the surface size or the missing pictures between
    // lines and inspect the state afterwards. They keep their state from one Run to the next.
    Turtle turtle;
    RecordingTargets fake;
};

// One line to run, with the calls and the turtle state expected after it. The defaults are the
// state of a fresh turtle, so a row gives only what differs; as the values are positional, a row
// expecting the pen up must also spell out heading, x and y.
struct CommandCase {
    const char* name;
    std::vector<std::string> before;  // lines run first
    std::string line;
    Ops ops;
    std::int32_t cap = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool pen = true;
};

void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << "'" << c.line << "'";
}

// The answer replaces the line and is then selected whole, so the next typing overwrites it. The
// length is read back from the edit field after the text is set: "Commande non reconnue" has 21
// characters. Nothing else in the window is touched.
const Ops kUnknown = {"edit.Text()", "edit.SetText(Commande non reconnue)", "edit.SetSelStart(0)",
                      "edit.Text()", "edit.SetSelLength(21)"};

// The centre of the 665 by 361 surface is 332,180, both halves truncated. The sprite's corner goes
// to the centre itself here, whereas after a move it lies 7 to the left of and above the point.
// The captions have no blank before the colon, unlike those written by a move. The command line is
// emptied last, so a failure earlier leaves it as typed.
const Ops kHome = {"edit.Text()",
                   "sprite.SetLeft(332)",
                   "sprite.SetTop(180)",
                   "surface.MoveTo(332,180)",
                   "sprite.Load(Tortue000.bmp)",
                   "labelCap.SetCaption(Cap: 0)",
                   "labelX.SetCaption(X: 0)",
                   "labelY.SetCaption(Y: 0)",
                   "edit.SetText()"};

// The same steps as kHome with Clear added after the move to the centre and before the picture is
// loaded; a picture that cannot be loaded therefore finds the drawing already wiped.
const Ops kClear = {"edit.Text()",
                    "sprite.SetLeft(332)",
                    "sprite.SetTop(180)",
                    "surface.MoveTo(332,180)",
                    "surface.Clear()",
                    "sprite.Load(Tortue000.bmp)",
                    "labelCap.SetCaption(Cap: 0)",
                    "labelX.SetCaption(X: 0)",
                    "labelY.SetCaption(Y: 0)",
                    "edit.SetText()"};

// The drawing call is passed whole because the pen decides between LineTo and MoveTo. Left and top
// are the new point less 7: AV 100 from the centre ends at 332,80, as screen y grows downwards, so
// the sprite goes to 325,73 while the caption shows Y 100.
Ops MoveOps(const std::string& draw, std::int32_t left, std::int32_t top, std::int32_t x,
            std::int32_t y)
{
    return {"edit.Text()",
            draw,
            "sprite.SetLeft(" + std::to_string(left) + ")",
            "sprite.SetTop(" + std::to_string(top) + ")",
            "labelX.SetCaption(X : " + std::to_string(x) + ")",
            "labelY.SetCaption(Y : " + std::to_string(y) + ")",
            "edit.SetText()"};
}

// The caption shows the exact heading and the picture the nearest multiple of ten. The caption is
// set first, so it already holds the new heading if the load fails.
Ops TurnOps(std::int32_t cap, const std::string& picture)
{
    return {"edit.Text()", "labelCap.SetCaption(Cap: " + std::to_string(cap) + ")",
            "sprite.Load(" + picture + ")", "edit.SetText()"};
}

// The pen commands change the turtle's state and this caption only; the surface hears of the pen
// at the next move.
const Ops kPenDown = {"edit.Text()", "labelCrayon.SetCaption(Crayon baiss\xE9)", "edit.SetText()"};
const Ops kPenUp = {"edit.Text()", "labelCrayon.SetCaption(Crayon lev\xE9)", "edit.SetText()"};
const Ops kHide = {"edit.Text()", "sprite.SetVisible(false)", "edit.SetText()"};
const Ops kShow = {"edit.Text()", "sprite.SetVisible(true)", "edit.SetText()"};

// The number starts after the third character, whatever that is: "AV,10" moves by 10, and "AV100"
// loses its 1 and moves by 00. Headings stay in 0..359: DR 2147483647 leaves 127, and DR
// -2147483648 leaves -128, hence 232. Rounding up can name picture 360, as for heading 355.
// Coordinates wrap at 32 bits: 2147483647 + 10 gives -2147483639, and the drawing point wraps on
// its own, so y -2147483648 lands at -2147483468. ORIGINE and VG must match the whole line, while
// BC, LC, CT and MT ignore what follows.
const CommandCase kCommandCases[] = {
    {"Origine", {"DR 90", "AV 10"}, "ORIGINE", kHome},
    {"OrigineLowerCase", {"DR 90", "AV 10"}, "origine", kHome},
    {"OrigineKeepsPenUp", {"LC", "AV 10"}, "ORIGINE", kHome, 0, 0, 0, false},
    {"Vg", {"GA 45", "RE 30"}, "VG", kClear},
    {"VgLowerCase", {}, "vg", kClear},

    {"Av", {}, "AV 100", MoveOps("surface.LineTo(332,80)", 325, 73, 0, 100), 0, 0, 100},
    {"AvLowerCase", {}, "av 100", MoveOps("surface.LineTo(332,80)", 325, 73, 0, 100), 0, 0, 100},
    {"AvMixedCase", {}, "Av 100", MoveOps("surface.LineTo(332,80)", 325, 73, 0, 100), 0, 0, 100},
    {"Re", {}, "RE 100", MoveOps("surface.LineTo(332,280)", 325, 273, 0, -100), 0, 0, -100},
    {"AvNegative", {}, "AV -10", MoveOps("surface.LineTo(332,190)", 325, 183, 0, -10), 0, 0, -10},
    {"AvAfterTurn",
     {"DR 90"},
     "AV 100",
     MoveOps("surface.LineTo(432,180)", 425, 173, 100, 0),
     90,
     100,
     0},
    {"AvPenUp",
     {"LC"},
     "AV 50",
     MoveOps("surface.MoveTo(332,130)", 325, 123, 0, 50),
     0,
     0,
     50,
     false},
    {"AvFromElsewhere",
     {"GA 90", "AV 50", "DR 90", "RE 20"},
     "AV 0",
     MoveOps("surface.LineTo(282,200)", 275, 193, -50, -20),
     0,
     -50,
     -20},
    {"AvZeroAfterOrigine",
     {"AV 10", "ORIGINE"},
     "AV 0",
     MoveOps("surface.LineTo(332,180)", 325, 173, 0, 0)},
    {"AvThirdCharacterDropped",
     {},
     "AV,10",
     MoveOps("surface.LineTo(332,170)", 325, 163, 0, 10),
     0,
     0,
     10},
    {"AvNoBlankMovesByZero", {}, "AV100", MoveOps("surface.LineTo(332,180)", 325, 173, 0, 0)},
    {"AvTwoBlanks", {}, "AV  10", MoveOps("surface.LineTo(332,170)", 325, 163, 0, 10), 0, 0, 10},
    {"AvHex", {}, "av 0x1f", MoveOps("surface.LineTo(332,149)", 325, 142, 0, 31), 0, 0, 31},
    {"AvLargest",
     {},
     "AV 2147483647",
     MoveOps("surface.LineTo(332,-2147483467)", 325, -2147483474, 0, 2147483647),
     0,
     0,
     2147483647},
    {"AvLowest",
     {},
     "AV -2147483648",
     MoveOps("surface.LineTo(332,-2147483468)", 325, -2147483475, 0, INT32_MIN),
     0,
     0,
     INT32_MIN},
    {"AvWrapsPastTheEnd",
     {"DR 90", "AV 2147483647"},
     "AV 10",
     MoveOps("surface.LineTo(-2147483307,180)", -2147483314, 173, -2147483639, 0),
     90,
     -2147483639,
     0},

    {"Dr", {}, "DR 90", TurnOps(90, "Tortue090.bmp"), 90},
    {"Ga", {}, "GA 90", TurnOps(270, "Tortue270.bmp"), 270},
    {"DrRoundsDown", {}, "DR 4", TurnOps(4, "Tortue000.bmp"), 4},
    {"DrRoundsUp", {}, "DR 5", TurnOps(5, "Tortue010.bmp"), 5},
    {"DrRoundsTo360", {}, "DR 355", TurnOps(355, "Tortue360.bmp"), 355},
    {"DrPastFullCircle", {}, "DR 725", TurnOps(5, "Tortue010.bmp"), 5},
    {"GaTwoCircles", {"DR 10"}, "GA 720", TurnOps(10, "Tortue010.bmp"), 10},
    {"DrOverNorth", {"DR 359"}, "DR 1", TurnOps(0, "Tortue000.bmp")},
    {"DrNegative", {}, "DR -30", TurnOps(330, "Tortue330.bmp"), 330},
    {"GaNegative", {}, "GA -30", TurnOps(30, "Tortue030.bmp"), 30},
    {"DrLargest", {}, "DR 2147483647", TurnOps(127, "Tortue130.bmp"), 127},
    {"DrLowest", {}, "DR -2147483648", TurnOps(232, "Tortue230.bmp"), 232},
    {"GaLowest", {}, "GA -2147483648", TurnOps(128, "Tortue130.bmp"), 128},
    {"TurnKeepsPosition", {"AV 20"}, "DR 45", TurnOps(45, "Tortue050.bmp"), 45, 0, 20},

    {"Bc", {"LC"}, "BC", kPenDown},
    {"BcIgnoresTheRest", {"LC"}, "BCX", kPenDown},
    {"BcIgnoresANumber", {"LC"}, "BC 100", kPenDown},
    {"Lc", {}, "LC", kPenUp, 0, 0, 0, false},
    {"LcLowerCase", {}, "lc", kPenUp, 0, 0, 0, false},
    {"Ct", {}, "CT", kHide},
    {"CtIgnoresANumber", {}, "CT 5", kHide},
    {"Mt", {"CT"}, "MT", kShow},

    {"EmptyLine", {}, "", kUnknown},
    {"OneLetter", {}, "A", kUnknown},
    {"LeadingBlank", {}, " AV 10", kUnknown},
    {"OrigineTrailingBlank", {}, "ORIGINE ", kUnknown},
    {"OrigineLeadingBlank", {}, " ORIGINE", kUnknown},
    {"OrigineShort", {}, "ORIGIN", kUnknown},
    {"VgTrailingBlank", {}, "VG ", kUnknown},
    {"VgLeadingBlank", {}, " VG", kUnknown},
    {"VgFollowedByMore", {}, "VGA", kUnknown},
    {"AccentedLetter",
     {},
     "\xE9"
     "AV",
     kUnknown},
    {"TheAnswerItself", {"XYZ"}, "Commande non reconnue", kUnknown},
};

class CommandTest : public testing::TestWithParam<CommandCase> { };

TEST_P(CommandTest, RunsItsStepsInOrder)
{
    const CommandCase& c = GetParam();
    Interpreter in;
    for (const std::string& line : c.before) in.Run(line);
    in.Run(c.line);
    EXPECT_THAT(in.fake.log, ElementsAreArray(c.ops));
    EXPECT_EQ(in.turtle.Cap, c.cap);
    EXPECT_EQ(in.turtle.X, c.x);
    EXPECT_EQ(in.turtle.Y, c.y);
    EXPECT_EQ(in.turtle.CrayonBaisse, c.pen);
    // 665 and 361 are the fake surface's size. The surface must stand where the turtle does, even
    // after an unknown command, or the next line would start in the wrong place.
    EXPECT_EQ(in.fake.surface.current, in.turtle.DrawingPoint(665, 361));
}

// The row's name becomes the last part of the test's name, so one case can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Cases, CommandTest, testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandTest, UnknownCommandLeavesTheAnswerSelected)
{
    Interpreter in;
    in.Run("HELLO");
    EXPECT_EQ(in.fake.edit.text, "Commande non reconnue");
    EXPECT_EQ(in.fake.edit.selStart, 0);
    EXPECT_EQ(in.fake.edit.selLength, 21);
}

TEST(CommandTest, CompletedCommandEmptiesTheCommandLine)
{
    Interpreter in;
    in.Run("AV 10");
    EXPECT_EQ(in.fake.edit.text, "");
}

// The size is read when a command runs, not remembered from start-up. 101 by 51 gives the centre
// 50,25; AV 10 then reaches 50,15, and the sprite's corner is 7 less each way, 43,8. The matcher
// ignores order and other entries.
TEST(CommandTest, SizesComeFromTheSurface)
{
    Interpreter in;
    in.fake.surface.width = 101;
    in.fake.surface.height = 51;
    in.Run("ORIGINE");
    EXPECT_THAT(in.fake.log, testing::IsSupersetOf({"sprite.SetLeft(50)", "sprite.SetTop(25)",
                                                    "surface.MoveTo(50,25)"}));
    in.Run("AV 10");
    EXPECT_THAT(in.fake.log, testing::IsSupersetOf({"surface.LineTo(50,15)", "sprite.SetLeft(43)",
                                                    "sprite.SetTop(8)"}));
}

TEST(CommandTest, PenUpLeavesOnlyTheSecondHalfDrawn)
{
    Interpreter in;
    for (const char* line : {"LC", "AV 50", "BC", "AV 50"}) in.Run(line);
    // The first AV 50 only moves the point from 180 to 130; the second, with the pen down again,
    // draws from there to 80.
    EXPECT_THAT(in.fake.surface.lines, ElementsAre(RecordingTargets::Segment {332, 130, 332, 80}));
    EXPECT_EQ(in.fake.labelCrayon.caption, "Crayon baiss\xE9");
}

// ORIGINE resets position and heading but neither the pen nor the sprite's visibility, so the
// second AV 10 draws nothing either.
TEST(CommandTest, OrigineKeepsPenUpAndSpriteHidden)
{
    Interpreter in;
    for (const char* line : {"LC", "CT", "AV 10", "ORIGINE", "AV 10"}) in.Run(line);
    EXPECT_TRUE(in.fake.surface.lines.empty());
    EXPECT_EQ(in.fake.labelCrayon.caption, "Crayon lev\xE9");
    EXPECT_FALSE(in.fake.sprite.visible);
}

TEST(CommandTest, VgThenDrawStartsFromTheCentre)
{
    Interpreter in;
    for (const char* line : {"DR 90", "AV 30", "VG", "AV 10"}) in.Run(line);
    // The segment drawn by AV 30 is gone, and the new one runs straight up, which shows that VG
    // also put the heading back from 90 to 0.
    EXPECT_THAT(in.fake.surface.lines, ElementsAre(RecordingTargets::Segment {332, 180, 332, 170}));
    EXPECT_EQ(in.fake.sprite.picture, "Tortue000.bmp");
}

TEST(CommandTest, CurrentPointFollowsTheTurtleThroughAnySequence)
{
    Interpreter in;
    // With these two pictures missing, DR 90, ORIGINE and VG fail at the load, after the turtle
    // has already changed. AV X fails earlier, at the conversion. The checks in the loop must hold
    // after those failures too.
    in.fake.sprite.missing = {"Tortue000.bmp", "Tortue090.bmp"};
    const char* script[] = {"AV 100", "DR 90",         "AV 40", "LC",    "RE 7",    "ORIGINE",
                            "GA 33",  "AV 2147483647", "AV X",  "BC",    "AV -300", "VG",
                            "DR 45",  "AV 1000000",    "HELLO", "RE $10"};
    for (const char* line : script) {
        in.RunAndIgnoreFailure(line);
        // ASSERT stops at the first line that breaks the rule, since later positions would only
        // repeat the same mismatch.
        ASSERT_EQ(in.fake.surface.current, in.turtle.DrawingPoint(665, 361)) << "after " << line;
        ASSERT_GE(in.turtle.Cap, 0);
        ASSERT_LT(in.turtle.Cap, 360);
    }
}

// One line that must throw, with what was done before it and the state it leaves. The numbers
// describe the turtle after the failure, so they show whether the change came before or after the
// failing step.
struct FailureCase {
    const char* name;
    std::vector<std::string> before;
    std::string line;
    std::vector<std::string> missing;  // picture files that cannot be loaded
    std::string message;
    Ops ops;  // what is done before the failure, the failing step last
    std::int32_t cap = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << "'" << c.line << "'";
}

// The text is quoted as the conversion received it: the line is put in upper case first, so "av
// 1o" is reported as '1O'.
std::string NotAnInteger(const std::string& text)
{
    return "'" + text + "' is not a valid integer value";
}

// The number is converted before anything is changed, so a bad one leaves just the read of the
// command line.
const Ops kReadOnly = {"edit.Text()"};

// One character after the command is dropped before conversion, so "AV" with four blanks reports
// three. In the picture rows the turtle has already changed when the load fails: GA 10 leaves
// heading 350, and ORIGINE leaves heading and position at 0. The captions that would follow the
// load in ORIGINE and VG are missing from the log.
const FailureCase kFailureCases[] = {
    {"AvAlone", {}, "AV", {}, NotAnInteger(""), kReadOnly},
    {"AvOneBlank", {}, "AV ", {}, NotAnInteger(""), kReadOnly},
    {"AvBlanksOnly", {}, "AV    ", {}, NotAnInteger("   "), kReadOnly},
    {"AvTrailingBlank", {}, "AV 10 ", {}, NotAnInteger("10 "), kReadOnly},
    {"AvLetterO", {}, "av 1o", {}, NotAnInteger("1O"), kReadOnly},
    {"AvSignedHex", {}, "AV -$10", {}, NotAnInteger("-$10"), kReadOnly},
    {"AvPlusHex", {}, "AV +X10", {}, NotAnInteger("+X10"), kReadOnly},
    {"AvTooLarge", {}, "AV 2147483648", {}, NotAnInteger("2147483648"), kReadOnly},
    {"AvElevenDigits", {}, "AV 12345678901", {}, NotAnInteger("12345678901"), kReadOnly},
    {"ReNotANumber", {"AV 10"}, "RE X", {}, NotAnInteger("X"), kReadOnly, 0, 0, 10},
    {"DrFraction", {"DR 10"}, "DR 1.5", {}, NotAnInteger("1.5"), kReadOnly, 10},
    {"GaWord", {}, "ga abc", {}, NotAnInteger("ABC"), kReadOnly},

    {"DrPictureMissing",
     {},
     "DR 90",
     {"Tortue090.bmp"},
     "Cannot open file \"Tortue090.bmp\".",
     {"edit.Text()", "labelCap.SetCaption(Cap: 90)", "sprite.Load(Tortue090.bmp)"},
     90},
    {"GaPictureMissing",
     {"AV 5"},
     "GA 10",
     {"Tortue350.bmp"},
     "Cannot open file \"Tortue350.bmp\".",
     {"edit.Text()", "labelCap.SetCaption(Cap: 350)", "sprite.Load(Tortue350.bmp)"},
     350,
     0,
     5},
    {"OriginePictureMissing",
     {"DR 90", "AV 10"},
     "ORIGINE",
     {"Tortue000.bmp"},
     "Cannot open file \"Tortue000.bmp\".",
     {"edit.Text()", "sprite.SetLeft(332)", "sprite.SetTop(180)", "surface.MoveTo(332,180)",
      "sprite.Load(Tortue000.bmp)"}},
    {"VgPictureMissing",
     {"DR 90", "AV 10"},
     "VG",
     {"Tortue000.bmp"},
     "Cannot open file \"Tortue000.bmp\".",
     {"edit.Text()", "sprite.SetLeft(332)", "sprite.SetTop(180)", "surface.MoveTo(332,180)",
      "surface.Clear()", "sprite.Load(Tortue000.bmp)"}},
};

class FailureTest : public testing::TestWithParam<FailureCase> { };

TEST_P(FailureTest, StopsAtTheFailingStep)
{
    const FailureCase& c = GetParam();
    Interpreter in;
    for (const std::string& line : c.before) in.Run(line);
    // Set only after the preparing lines have run, so that those can still load the same pictures.
    in.fake.sprite.missing.insert(c.missing.begin(), c.missing.end());
    // Remembered to show that a failed load leaves the sprite with the picture it had.
    const std::string picture = in.fake.sprite.picture;

    try {
        in.Run(c.line);
        FAIL() << "no failure";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_THAT(in.fake.log, ElementsAreArray(c.ops));
    EXPECT_EQ(in.turtle.Cap, c.cap);
    EXPECT_EQ(in.turtle.X, c.x);
    EXPECT_EQ(in.turtle.Y, c.y);
    EXPECT_EQ(in.fake.edit.text, c.line);  // kept for the user to correct
    EXPECT_EQ(in.fake.sprite.picture, picture);
    // Holds after a failed ORIGINE or VG as well, because the surface is moved to the centre
    // before the picture is loaded.
    EXPECT_EQ(in.fake.surface.current, in.turtle.DrawingPoint(665, 361));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailureTest, testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The table above catches the base class and compares messages; this pins the type thrown for a
// bad number.
TEST(FailureTest, ConversionFailureIsAConvertError)
{
    Interpreter in;
    EXPECT_THROW(in.Run("AV 1O"), EConvertError);
}

// The turn itself is not undone: heading, caption and picture name are all new, and only the
// sprite still shows the old picture.
TEST(FailureTest, TurnWithMissingPictureKeepsTheNewHeading)
{
    Interpreter in;
    in.fake.sprite.missing = {"Tortue090.bmp"};
    EXPECT_THROW(in.Run("DR 90"), EFOpenError);
    EXPECT_EQ(in.turtle.Cap, 90);
    EXPECT_EQ(in.fake.labelCap.caption, "Cap: 90");
    EXPECT_EQ(in.turtle.CapImage, 90);
    EXPECT_EQ(in.turtle.NumImage, "090");
    EXPECT_EQ(in.turtle.NomImage, "Tortue090.bmp");
    EXPECT_EQ(in.fake.sprite.picture, "Tortue000.bmp");
    EXPECT_EQ(in.fake.edit.text, "DR 90");

    // The next move follows heading 90, so x grows by 10 and y stays 0.
    in.Run("AV 10");
    EXPECT_EQ(in.turtle.X, 10);
    EXPECT_EQ(in.turtle.Y, 0);
}

TEST(FailureTest, VgWithMissingPictureHasClearedTheDrawing)
{
    Interpreter in;
    in.Run("AV 10");
    in.fake.sprite.missing = {"Tortue000.bmp"};
    EXPECT_THROW(in.Run("VG"), EFOpenError);
    EXPECT_TRUE(in.fake.surface.lines.empty());
    EXPECT_EQ(in.fake.sprite.left, 332);
    EXPECT_EQ(in.fake.sprite.top, 180);
    // The captions come after the load, so this one still holds the text of the move, although the
    // turtle is already back at 0.
    EXPECT_EQ(in.fake.labelY.caption, "Y : 10");
}

// Unlike ORIGINE, this takes only the surface and the sprite: no picture is loaded and no caption
// written, and the surface is moved before the sprite.
TEST(StartTest, PutsTheTurtleAtTheCentreAndKeepsItsHeadingAndPen)
{
    Interpreter in;
    in.fake.surface.width = 101;
    in.fake.surface.height = 51;
    for (const char* line : {"DR 30", "LC", "AV 40"}) in.Run(line);
    // StartTurtle is called directly, not through Run, so the log of the last line must be cleared
    // by hand.
    in.fake.log.clear();
    StartTurtle(in.turtle, in.fake.surface, in.fake.sprite);
    EXPECT_THAT(in.fake.log,
                ElementsAre("surface.MoveTo(50,25)", "sprite.SetLeft(50)", "sprite.SetTop(25)"));
    EXPECT_EQ(in.turtle.X, 0);
    EXPECT_EQ(in.turtle.Y, 0);
    EXPECT_EQ(in.turtle.Cap, 30);
    EXPECT_FALSE(in.turtle.CrayonBaisse);
}

// Visibility is given apart from the lines because the description takes it as an argument, not
// from the turtle.
struct DescriptionCase {
    std::vector<std::string> lines;
    bool visible;
    std::string description;
};

TEST(DescriptionTest, TellsSpritePositionHeadingAndPen)
{
    // A hidden turtle adds a word, and positions are written over the full 32-bit range: at
    // heading 180, AV 2147483647 and then AV 1 reach y -2147483648. The literal is split after
    // \xE9 because the following e would be read as another hex digit.
    const DescriptionCase cases[] = {
        {{}, true, "Tortue en X 0, Y 0, cap 0, crayon baiss\xE9"},
        {{"DR 90", "AV 50", "LC"}, true, "Tortue en X 50, Y 0, cap 90, crayon lev\xE9"},
        {{"RE 2147483647", "GA 1"},
         false,
         "Tortue cach\xE9"
         "e en X 0, Y -2147483647, cap 359, crayon baiss\xE9"},
        {{"DR 180", "AV 2147483647", "AV 1"},
         true,
         "Tortue en X 0, Y -2147483648, cap 180, crayon baiss\xE9"},
    };
    for (const DescriptionCase& c : cases) {
        Interpreter in;
        for (const std::string& line : c.lines) in.Run(line);
        EXPECT_EQ(TurtleDescription(in.turtle, c.visible), c.description);
    }
}

}  // namespace
