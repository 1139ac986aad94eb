/*
 * Checks the built-in turtle bitmap pixel by pixel, then the sprite model that starts out showing
 * it. The load tests write small BMP files into a temporary working directory, load them by bare
 * name and compare picture, size, position and transparent colour with what was written. The
 * fixture's sprite reports to a counter through its changed callback, so a test that measures one
 * action sets the counter to zero just before it.
 */
#include "SpriteModel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BmpWriter.h"
#include "Failure.h"
#include "TurtlePicture.h"

namespace {

// Neither colour is black or white, so a transparent colour read from a loaded picture cannot be
// mistaken for the built-in turtle's white.
constexpr Color kRed = 0xFFFF0000u;
constexpr Color kGreen = 0xFF00FF00u;

// Every pixel gets c, the bottom-left one included, so a 24-bit file made from this picture loads
// with c as its transparent colour.
Bitmap Filled(std::int32_t w, std::int32_t h, Color c)
{
    Bitmap b;
    b.width = w;
    b.height = h;
    b.pixels.assign(static_cast<std::size_t>(w) * h, c);
    return b;
}

// ---- The built-in picture

std::string BlackColumns(const Bitmap& b, std::int32_t row)
{
    // A dot stands for any colour but black; that the rest is really white is checked by the pixel
    // counts of the first test.
    std::string s;
    for (std::int32_t x = 0; x < b.width; ++x) s += b.At(x, row) == kBlack ? '#' : '.';
    return s;
}

TEST(BuiltInTurtle, IsA27By27BlackTurtleOnWhite)
{
    const Bitmap& t = BuiltInTurtle();
    ASSERT_EQ(t.width, 27);
    ASSERT_EQ(t.height, 27);
    ASSERT_EQ(t.pixels.size(), 729u);
    EXPECT_EQ(t.bitsPerPixel, 24);
    int black = 0;
    int white = 0;
    for (Color c : t.pixels) {
        black += c == kBlack;
        white += c == kWhite;
    }
    // 280 + 449 = 729 = 27 * 27, so no pixel has a third colour.
    EXPECT_EQ(black, 280);
    EXPECT_EQ(white, 449);
    EXPECT_EQ(t.At(0, 26), kWhite);
}

// Column x pairs with 27 - x: 13 with 14, 1 with 26. The loop starts at 1 because column 0 would
// pair with 27, outside the picture.
TEST(BuiltInTurtle, IsMirrorSymmetricBetweenColumns13And14)
{
    const Bitmap& t = BuiltInTurtle();
    for (std::int32_t y = 0; y < 27; ++y)
        for (std::int32_t x = 1; x < 27; ++x)
            EXPECT_EQ(t.At(x, y), t.At(27 - x, y)) << x << "," << y;
    for (std::int32_t y = 0; y < 27; ++y)
        EXPECT_EQ(t.At(0, y), kWhite) << y;  // column 0 has no twin
}

TEST(BuiltInTurtle, RowsShowHeadLegsShellAndTail)
{
    const Bitmap& t = BuiltInTurtle();
    struct Row {
        std::int32_t row;
        const char* columns;
    };
    const Row rows[] = {
        {0, "..........................."},
        {1, ".............##............"},  // the tip of the head, facing up
        {3, "...........######.........."},
        {8, "....###....######....###..."},  // front legs
        {9, "....####.##########.####..."},
        {10, ".....##################...."},
        {20, "........############......."},
        {23, ".....####..######..####...."},  // back legs
        {24, ".....###.....##.....###...."},  // and the tail
        {25, "..........................."},
        {26, "..........................."},
    };
    for (const Row& r : rows) EXPECT_EQ(BlackColumns(t, r.row), r.columns) << "row " << r.row;
}

// ---- The sprite

// Each test runs in a fresh, empty working directory of its own.
class SpriteModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The working directory belongs to the whole process, so it is kept here for TearDown to
        // restore.
        saved_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ravinelle-sprite-XXXXXX").string();
        // mkdtemp writes the final name over the six X's in place, hence the writable string. If
        // it fails, the assertion leaves SetUp before the working directory changes.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // From here on bare file names resolve inside the new directory, which also lets the tests
        // compare error messages without any path in them.
        std::filesystem::current_path(dir_);
        sprite_.changed = [this] { ++changes_; };
    }
    void TearDown() override
    {
        // Leave the directory before deleting it; otherwise the process would stay in a removed
        // directory and the next SetUp could not read its current path.
        std::filesystem::current_path(saved_);
        std::filesystem::remove_all(dir_);
    }
    static void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        // Opening truncates an existing file, so a second write under the same name replaces the
        // first. The stream closes on return, before the test loads the file.
        std::ofstream f(name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    // The sprite must look exactly as before a failed load.
    void ExpectUnchanged(const Bitmap& picture, Color transparent)
    {
        EXPECT_EQ(sprite_.Picture(), picture);
        EXPECT_EQ(sprite_.TransparentColor(), transparent);
        EXPECT_EQ(sprite_.Width(), picture.width);
        EXPECT_EQ(sprite_.Height(), picture.height);
        // Holds only if the caller has set changes_ to zero after its last successful load or
        // setter.
        EXPECT_EQ(changes_, 0);
    }

    std::filesystem::path saved_;
    std::filesystem::path dir_;
    SpriteModel sprite_;
    // Calls of sprite_.changed since the test began or last reset it.
    int changes_ = 0;
};

TEST_F(SpriteModelTest, StartsWithTheBuiltInTurtleVisibleAt336And168)
{
    EXPECT_EQ(sprite_.Left(), 336);
    EXPECT_EQ(sprite_.Top(), 168);
    EXPECT_EQ(sprite_.Width(), 27);
    EXPECT_EQ(sprite_.Height(), 27);
    EXPECT_TRUE(sprite_.Visible());
    EXPECT_EQ(sprite_.Picture(), BuiltInTurtle());
    EXPECT_EQ(sprite_.TransparentColor(), kWhite);
}

TEST_F(SpriteModelTest, PositionAndVisibilityNotifyOnlyWhenTheyChange)
{
    struct Step {
        const char* name;
        // The lambdas below capture nothing, so they convert to plain function pointers and get
        // the sprite as their argument.
        void (*run)(SpriteModel&);
        int changes;
    };
    // The steps share one sprite and depend on their order: "same Left" expects no call because
    // the step before it already set 332. Moving while hidden still notifies. 2147483647 is the
    // largest 32-bit value, to which adding the width of 27 would overflow.
    const Step steps[] = {
        {"Left", [](SpriteModel& s) { s.SetLeft(332); }, 1},
        {"same Left", [](SpriteModel& s) { s.SetLeft(332); }, 0},
        {"Top", [](SpriteModel& s) { s.SetTop(-7); }, 1},
        {"same Top", [](SpriteModel& s) { s.SetTop(-7); }, 0},
        {"hide", [](SpriteModel& s) { s.SetVisible(false); }, 1},
        {"hide again", [](SpriteModel& s) { s.SetVisible(false); }, 0},
        {"move while hidden", [](SpriteModel& s) { s.SetLeft(2147483647); }, 1},
        {"show", [](SpriteModel& s) { s.SetVisible(true); }, 1},
        {"show again", [](SpriteModel& s) { s.SetVisible(true); }, 0},
    };
    for (const Step& step : steps) {
        changes_ = 0;
        step.run(sprite_);
        EXPECT_EQ(changes_, step.changes) << step.name;
    }
    EXPECT_EQ(sprite_.Left(), 2147483647);
    EXPECT_EQ(sprite_.Top(), -7);
    EXPECT_TRUE(sprite_.Visible());
    EXPECT_EQ(sprite_.Picture(), BuiltInTurtle());
}

TEST_F(SpriteModelTest, WorksWithoutAListener)
{
    // With no callback set, the setters and the load must still do their work rather than call it.
    sprite_.changed = nullptr;
    sprite_.SetLeft(1);
    sprite_.SetVisible(false);
    WriteFile("a.bmp", WriteBmp24(Filled(2, 2, kRed)));
    sprite_.LoadFromFile("a.bmp");
    EXPECT_EQ(sprite_.Width(), 2);
}

TEST_F(SpriteModelTest, LoadTakesSizeAndBottomLeftColourAndKeepsTheTopLeftCorner)
{
    // Rows count downwards, so in a picture 3 high the bottom-left pixel is (0, 2). It is red, the
    // top-left black and the other corners green: taking the wrong corner gives a wrong colour.
    Bitmap picture = Filled(5, 3, kGreen);
    picture.Set(0, 2, kRed);  // bottom-left
    picture.Set(0, 0, kBlack);
    WriteFile("Pic.bmp", WriteBmp24(picture));
    sprite_.SetLeft(40);
    sprite_.SetTop(50);
    // Drops the two calls made by SetLeft and SetTop, so that the count below is the load's alone.
    changes_ = 0;

    sprite_.LoadFromFile("Pic.bmp");
    // One call covers the whole load, although picture, size and transparent colour all change.
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(sprite_.Picture(), picture);
    EXPECT_EQ(sprite_.Width(), 5);
    EXPECT_EQ(sprite_.Height(), 3);
    EXPECT_EQ(sprite_.Left(), 40);
    EXPECT_EQ(sprite_.Top(), 50);
    EXPECT_EQ(sprite_.TransparentColor(), kRed);
}

TEST_F(SpriteModelTest, BlackBottomLeftMakesBlackTransparent)
{
    Bitmap picture = BuiltInTurtle();
    // The turtle's own corner is white; changing this one pixel shows that the colour follows the
    // corner and is not fixed at white.
    picture.Set(0, 26, kBlack);
    WriteFile("Tortue000.bmp", WriteBmp24(picture));
    sprite_.LoadFromFile("Tortue000.bmp");
    EXPECT_EQ(sprite_.TransparentColor(), kBlack);
}

TEST_F(SpriteModelTest, OneBitPictureIsTransparentInWhiteWhateverItsCorner)
{
    // 2 x 2, 1 bit, palette {black, white}; the bottom row (stored first) is black, white.
    const std::vector<std::uint8_t> bmp = {
        'B',  'M', 70, 0, 0,    0,    0,    0, 0, 0, 62, 0, 0, 0,  // file header
        40,   0,   0,  0, 2,    0,    0,    0, 2, 0, 0,  0, 1, 0,
        1,    0,   0,  0, 0,    0,  // 2 x 2, 1 plane, 1 bit
        8,    0,   0,  0, 0,    0,    0,    0, 0, 0, 0,  0, 0, 0,
        0,    0,   0,  0, 0,    0,              // image size 8
        0,    0,   0,  0, 0xFF, 0xFF, 0xFF, 0,  // black, white
        0x40, 0,   0,  0,                       // bottom row: 0, 1
        0xC0, 0,   0,  0,                       // top row: 1, 1
    };
    WriteFile("one.bmp", bmp);
    sprite_.LoadFromFile("one.bmp");
    ASSERT_EQ(sprite_.Width(), 2);
    // The leftmost pixel is the highest bit: 0x40 begins with 0, 1, so the bottom-left pixel is
    // black. The corner rule of 24-bit pictures would give black here, yet white is expected.
    EXPECT_EQ(sprite_.Picture().At(0, 1), kBlack);
    EXPECT_EQ(sprite_.TransparentColor(), kWhite);
}

TEST_F(SpriteModelTest, ExtensionIsCaseBlind)
{
    // In "x.y.bmp" the extension starts at the last dot, not the first.
    for (const char* name : {"up.BMP", "up.Bmp", "x.y.bmp"}) {
        WriteFile(name, WriteBmp24(Filled(3, 4, kRed)));
        // A new model for each name, so a size left by the previous load cannot pass the checks.
        SpriteModel sprite;
        sprite.LoadFromFile(name);
        EXPECT_EQ(sprite.Width(), 3) << name;
        EXPECT_EQ(sprite.Height(), 4) << name;
    }
}

TEST_F(SpriteModelTest, FailedLoadsKeepTheOldPicture)
{
    // A loaded picture serves as the old one, so a failed load that fell back to the built-in
    // turtle would be noticed.
    WriteFile("good.bmp", WriteBmp24(Filled(4, 4, kRed)));
    sprite_.LoadFromFile("good.bmp");
    const Bitmap old = sprite_.Picture();
    changes_ = 0;

    const std::string text = "This is not a picture, only text.";
    WriteFile("Tortue000.bmp", std::vector<std::uint8_t>(text.begin(), text.end()));
    // Valid BMP bytes under a wrong extension: the name alone must get it refused.
    WriteFile("pic.png", WriteBmp24(Filled(2, 2, kGreen)));
    std::filesystem::create_directory("folder.bmp");
    struct Case {
        const char* name;
        const char* kind;
        std::string message;
    };
    // "pic.bmp.Txt" and "nodot" do not exist, yet the expected error is about the extension, so
    // that is checked before the file is opened. The message keeps the extension's case, and a
    // name without a dot reports a lone dot.
    const Case cases[] = {
        {"Tortue010.bmp", "EFOpenError", "Cannot open file Tortue010.bmp"},
        {"folder.bmp", "EFOpenError", "Cannot open file folder.bmp"},
        {"Tortue000.bmp", "EInvalidGraphic", "Bitmap image is not valid"},
        {"pic.png", "EInvalidGraphic", "Unknown picture file extension (.png)"},
        {"pic.bmp.Txt", "EInvalidGraphic", "Unknown picture file extension (.Txt)"},
        {"nodot", "EInvalidGraphic", "Unknown picture file extension (.)"},
    };
    for (const Case& c : cases) {
        try {
            sprite_.LoadFromFile(c.name);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.Kind(), c.kind) << c.name;
            EXPECT_EQ(e.Message(), c.message) << c.name;
        }
        // Checked after each case, so a failure names the first load that disturbed the sprite.
        ExpectUnchanged(old, kRed);
    }
}

TEST_F(SpriteModelTest, EveryLoadReadsTheFileAnew)
{
    WriteFile("Tortue000.bmp", WriteBmp24(Filled(2, 2, kRed)));
    sprite_.LoadFromFile("Tortue000.bmp");
    EXPECT_EQ(sprite_.TransparentColor(), kRed);

    // Same name, other content: a picture remembered by file name would still be 2 x 2 and red.
    WriteFile("Tortue000.bmp", WriteBmp24(Filled(6, 1, kGreen)));
    sprite_.LoadFromFile("Tortue000.bmp");
    EXPECT_EQ(sprite_.Width(), 6);
    EXPECT_EQ(sprite_.Height(), 1);
    EXPECT_EQ(sprite_.TransparentColor(), kGreen);
    EXPECT_EQ(changes_, 2);
}

TEST_F(SpriteModelTest, EmptyFileGivesAnEmptyPictureWithoutTransparentColour)
{
    // No bytes at all is a successful load, unlike the text file above: it notifies once and
    // replaces the turtle. With no corner pixel to read, the transparent colour holds no value.
    WriteFile("Tortue000.bmp", {});
    sprite_.LoadFromFile("Tortue000.bmp");
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(sprite_.Width(), 0);
    EXPECT_EQ(sprite_.Height(), 0);
    EXPECT_TRUE(sprite_.Picture().Empty());
    EXPECT_FALSE(sprite_.TransparentColor().has_value());
}

}  // namespace
