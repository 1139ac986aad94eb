// A picture's pixels behave as a vector of them: a buffer moved from is left empty, so that code
// reading it after the move (Bitmap::At, iteration) finds no pixel rather than freed storage.
#include <gtest/gtest.h>

#include <utility>

#include "Bitmap.h"
#include "PixelBuffer.h"

namespace {

void ExpectEmpty(const PixelBuffer& buffer)
{
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(buffer.data(), nullptr);
    EXPECT_EQ(buffer.begin(), buffer.end());
}

TEST(PixelBuffer, MovesLeaveTheSourceEmptyAndReusable)
{
    struct Case {
        const char* name;
        void (*move)(PixelBuffer& from, PixelBuffer& to);
    };
    const Case cases[] = {
        {"construction",
         [](PixelBuffer& from, PixelBuffer& to) { to = PixelBuffer(std::move(from)); }},
        {"assignment", [](PixelBuffer& from, PixelBuffer& to) { to = std::move(from); }},
        {"assignment over a larger buffer",
         [](PixelBuffer& from, PixelBuffer& to) {
             to = PixelBuffer(100, kBlack);
             to = std::move(from);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBuffer from {kWhite, kBlack, kWhite};
        const Color* storage = from.data();
        PixelBuffer to;
        c.move(from, to);
        ExpectEmpty(from);
        EXPECT_EQ(to, (PixelBuffer {kWhite, kBlack, kWhite}));
        EXPECT_EQ(to.data(), storage);  // the storage went over, not a copy of it
        // The emptied buffer takes pixels again as a new one would: no capacity was left behind.
        from.assign(2, kBlack);
        EXPECT_EQ(from, (PixelBuffer {kBlack, kBlack}));
    }
}

TEST(PixelBuffer, SelfMoveKeepsThePixels)
{
    PixelBuffer buffer {kWhite, kBlack};
    PixelBuffer& same = buffer;
    buffer = std::move(same);
    EXPECT_EQ(buffer, (PixelBuffer {kWhite, kBlack}));
}

TEST(PixelBuffer, MovedFromPictureHasNoPixelsToRead)
{
    Bitmap picture;
    picture.width = 2;
    picture.height = 1;
    picture.pixels = PixelBuffer {kWhite, kBlack};
    const PixelBuffer taken = std::move(picture.pixels);
    ExpectEmpty(picture.pixels);
    EXPECT_EQ(taken.size(), 2u);
}

}  // namespace
