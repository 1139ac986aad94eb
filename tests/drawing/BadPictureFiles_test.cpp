// Files a user could drop into the working directory under a sprite's name, each met by "DR 90":
// a failure of the right kind with its message, the old picture kept, and the next command working.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "BmpFixtures.h"
#include "Failure.h"
#include "Interpreter.h"
#include "PlainControls.h"
#include "Raster.h"
#include "SpriteModel.h"
#include "Turtle.h"

namespace {

namespace fs = std::filesystem;

constexpr Color kRed = 0xFFFF0000u;
constexpr Color kBlue = 0xFF0000FFu;
const char* const kBadName = "Tortue090.bmp";

using Bytes = std::vector<std::uint8_t>;

void WriteFile(const std::string& name, const Bytes& bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << name;
}

// Every pixel as the window shows it, top row first.
std::vector<Color> Shown(const Bitmap& picture)
{
    std::vector<Color> shown;
    for (std::int32_t y = 0; y < picture.height; ++y)
        for (std::int32_t x = 0; x < picture.width; ++x) shown.push_back(picture.At(x, y));
    return shown;
}

Bitmap Picture(std::int32_t width, std::int32_t height, const std::vector<Color>& pixels)
{
    Bitmap b;
    b.width = width;
    b.height = height;
    b.pixels = pixels;
    return b;
}

Bytes Cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

Bytes Text(std::size_t size)
{
    const std::string line = "Ceci n'est pas une tortue. ";
    Bytes bytes;
    while (bytes.size() < size)
        bytes.push_back(static_cast<std::uint8_t>(line[bytes.size() % line.size()]));
    return bytes;
}

// A 24-bit header that says width x height, over a few rows of real data.
Bytes Header24(std::int32_t width, std::int32_t height)
{
    return MakeBmpAround(width, height, BmpLayout {}, Bytes(std::size_t {4} * 27 * 3, 0x80));
}

const Bitmap kTopDown = Picture(3, 2, {kRed, kBlue, kWhite, kBlack, kRed, kBlue});

// RLE8 over a 4 x 2 picture of the indexes 0 (black) and 1 (white): a run of 200 across the
// bottom row's end, then a delta far beyond the top row, then more runs.
Bytes RlePastPicture()
{
    BmpLayout rle;
    rle.bitsPerPixel = 8;
    rle.compression = 1;
    rle.palette = {kBlack, kWhite};
    rle.colorsUsed = 2;
    return MakeBmpAround(4, 2, rle, {200, 1, 0, 0, 0, 2, 250, 250, 9, 1, 0, 3, 1, 1, 1, 0, 0, 1});
}

struct BadFile {
    const char* name;
    std::function<void()> make;  // makes Tortue090.bmp in the working directory
    // The failure, or none when the file loads.
    const char* kind = nullptr;
    const char* message = nullptr;
    std::optional<Bitmap> loaded = std::nullopt;  // the picture it loads as, when it loads
    bool unreadable = false;                      // its permission bits forbid reading
};

const char* const kNotValid = "Bitmap image is not valid";
const char* const kReadError = "Stream read error";
const char* const kCannotOpen = "Cannot open file Tortue090.bmp";
// A bitmap file's signature, then zeros: too short for the rest of its header.
const Bytes kTenBytes = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};

void PrintTo(const BadFile& file, std::ostream* os)
{
    *os << file.name;
}

const std::vector<BadFile> kBadFiles = {
    // Zero bytes are an empty picture, not a failure.
    {.name = "Empty", .make = [] { WriteFile(kBadName, {}); }, .loaded = Bitmap {}},
    {.name = "TenBytes",
     .make = [] { WriteFile(kBadName, kTenBytes); },
     .kind = "EReadError",
     .message = kReadError},
    {.name = "HundredBytesOfText",
     .make = [] { WriteFile(kBadName, Text(100)); },
     .kind = "EInvalidGraphic",
     .message = kNotValid},
    {.name = "TruncatedInfoHeader",
     .make = [] { WriteFile(kBadName, Cut(MakeBmp(kTopDown, {}), 14 + 20)); },
     .kind = "EReadError",
     .message = kReadError},
    {.name = "TruncatedColourTable",
     .make =
         [] {
             BmpLayout indexed;
             indexed.bitsPerPixel = 8;
             indexed.palette = {kBlack, kWhite};  // 256 entries stored; 16 of them kept
             WriteFile(kBadName, Cut(MakeBmp(Picture(1, 1, {kWhite}), indexed), 14 + 40 + 16 * 4));
         },
     .kind = "EReadError",
     .message = kReadError},
    {.name = "HeaderOf100000By100000",
     .make = [] { WriteFile(kBadName, Header24(100000, 100000)); },
     .kind = "EInvalidGraphic",
     .message = kNotValid},
    {.name = "NegativeWidth",
     .make = [] { WriteFile(kBadName, Header24(-27, 27)); },
     .kind = "EInvalidGraphic",
     .message = kNotValid},
    {.name = "ZeroWidth",
     .make = [] { WriteFile(kBadName, Header24(0, 27)); },
     .kind = "EInvalidGraphic",
     .message = kNotValid},
    {.name = "TopDown",
     .make =
         [] {
             BmpLayout topDown;
             topDown.topDown = true;
             WriteFile(kBadName, MakeBmp(kTopDown, topDown));
         },
     .loaded = kTopDown},
    // Runs and deltas are cut at the picture's edge; what they skip stays black.
    {.name = "RlePastPicture",
     .make = [] { WriteFile(kBadName, RlePastPicture()); },
     .loaded = Picture(4, 2, {kBlack, kBlack, kBlack, kBlack, kWhite, kWhite, kWhite, kWhite})},
    {.name = "Directory",
     .make = [] { ASSERT_TRUE(fs::create_directory(kBadName)); },
     .kind = "EFOpenError",
     .message = kCannotOpen},
    {.name = "NoReadPermission",
     .make =
         [] {
             WriteFile(kBadName, MakeBmp(kTopDown, {}));
             ASSERT_EQ(::chmod(kBadName, 0), 0);
         },
     .kind = "EFOpenError",
     .message = kCannotOpen,
     .unreadable = true},
};

// The interpreter with the real raster and sprite, in a scratch working directory of its own.
class BadPictureFiles : public ::testing::TestWithParam<BadFile> {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ravinelle-bad-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        previous_ = fs::current_path();
        fs::current_path(dir_);
        raster_.MoveTo(332, 180);
    }

    void TearDown() override
    {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Runs the line; returns the failure it raised, if any.
    std::optional<std::pair<std::string, std::string>> Run(const std::string& line)
    {
        edit_.text = line;
        try {
            InterpreteLigne(turtle_, targets_);
        } catch (const Exception& failure) {
            return std::make_pair(std::string(failure.Kind()), failure.Message());
        }
        return std::nullopt;
    }

    fs::path dir_;
    fs::path previous_;
    Turtle turtle_;
    Raster raster_ {665, 361};
    SpriteModel sprite_;
    PlainCommandLine edit_;
    PlainLabel labelCap_, labelX_, labelY_, labelCrayon_;
    InterpreterTargets targets_ {edit_,        labelCap_, labelX_, labelY_,
                                 labelCrayon_, raster_,   sprite_};
};

// Root reads a file whatever its permission bits say; the load then runs under another user id,
// which root can take and give back.
class OtherUser {
public:
    OtherUser()
    {
        if (::geteuid() != 0) return;
        if (::chmod(".", 0755) != 0 || ::seteuid(65534) != 0) return;
        switched_ = true;
    }
    ~OtherUser()
    {
        if (switched_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    bool Works() const { return ::geteuid() != 0; }

private:
    bool switched_ = false;
};

TEST_P(BadPictureFiles, FailOrLoadAndTheNextCommandWorks)
{
    const BadFile& file = GetParam();
    const Bitmap old = Picture(2, 3, {kRed, kRed, kBlue, kBlue, kWhite, kWhite});
    WriteFile("Tortue000.bmp", MakeBmp(old, {}));
    ASSERT_EQ(Run("ORIGINE"), std::nullopt);
    ASSERT_EQ(sprite_.Picture(), old);
    ASSERT_NO_FATAL_FAILURE(file.make());

    std::optional<std::pair<std::string, std::string>> failure;
    if (file.unreadable) {
        OtherUser user;
        if (!user.Works()) {
            GTEST_SKIP() << "running as root and cannot take another user id";
        }
        failure = Run("DR 90");
    } else {
        failure = Run("DR 90");
    }

    EXPECT_EQ(turtle_.Cap, 90);
    EXPECT_EQ(labelCap_.caption, "Cap: 90");
    if (file.kind) {
        ASSERT_TRUE(failure.has_value())
            << "loaded as a " << sprite_.Width() << " x " << sprite_.Height() << " picture";
        EXPECT_EQ(failure,
                  std::make_optional(std::pair<std::string, std::string>(file.kind, file.message)));
        EXPECT_EQ(edit_.text, "DR 90");
        EXPECT_EQ(sprite_.Picture(), old);
        EXPECT_EQ(sprite_.Width(), 2);
        EXPECT_EQ(sprite_.Height(), 3);
    } else {
        ASSERT_EQ(failure, std::nullopt);
        EXPECT_EQ(edit_.text, "");
        ASSERT_TRUE(file.loaded.has_value());
        const Bitmap loaded = file.loaded.value_or(Bitmap {});
        EXPECT_EQ(sprite_.Width(), loaded.width);
        EXPECT_EQ(sprite_.Height(), loaded.height);
        EXPECT_EQ(Shown(sprite_.Picture()), Shown(loaded));
    }

    // The sprite and the drawing go on as if nothing had happened.
    ASSERT_EQ(Run("AV 10"), std::nullopt);
    EXPECT_EQ(edit_.text, "");
    EXPECT_EQ(turtle_.X, 10);
    EXPECT_EQ(turtle_.Y, 0);
    EXPECT_EQ(raster_.CurrentPoint(), (Point {342, 180}));
    EXPECT_EQ(raster_.Image().At(332, 180), kBlack);
    EXPECT_EQ(raster_.Image().At(341, 180), kBlack);
    EXPECT_EQ(raster_.Image().At(342, 180), kWhite);
    EXPECT_EQ(sprite_.Left(), 335);
    EXPECT_EQ(sprite_.Top(), 173);
}

// The page reads a file's bytes from its server and hands them over: they give the same failure,
// or the same picture, as the file that holds them.
TEST_P(BadPictureFiles, FromTheFilesBytesAsFromTheFile)
{
    const BadFile& file = GetParam();
    ASSERT_NO_FATAL_FAILURE(file.make());
    std::error_code error;
    if (file.unreadable || !fs::is_regular_file(kBadName, error)
        || fs::file_size(kBadName, error) > (std::uintmax_t {64} << 20)) {
        GTEST_SKIP() << "no bytes that a server would hand over whole";
    }
    std::ifstream in(kBadName, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    SpriteModel sprite;
    const Bitmap old = sprite.Picture();
    std::optional<std::pair<std::string, std::string>> failure;
    try {
        sprite.LoadFromBytes(kBadName, bytes);
    } catch (const Exception& e) {
        failure = std::make_pair(std::string(e.Kind()), e.Message());
    }
    if (file.kind) {
        EXPECT_EQ(failure,
                  std::make_optional(std::pair<std::string, std::string>(file.kind, file.message)));
        EXPECT_EQ(sprite.Picture(), old);
    } else {
        ASSERT_EQ(failure, std::nullopt);
        const Bitmap loaded = file.loaded.value_or(Bitmap {});
        EXPECT_EQ(sprite.Width(), loaded.width);
        EXPECT_EQ(sprite.Height(), loaded.height);
        EXPECT_EQ(Shown(sprite.Picture()), Shown(loaded));
    }
}

INSTANTIATE_TEST_SUITE_P(InTheWorkingDirectory, BadPictureFiles, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
