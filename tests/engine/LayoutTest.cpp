/*
 * Checks the constant rectangles of the two form layouts and the text HelpText builds. Geometry
 * goes through two small predicates, and the help text is compared piecewise, by its start,
 * middle, end and length.
 */
#include <gtest/gtest.h>

#include <string>

#include "HelpText.h"
#include "Layout.h"

namespace {

bool Inside(const LayoutRect& r, const FormLayout& form)
{
    return r.left >= 0 && r.top >= 0 && r.width > 0 && r.height > 0
           && r.left + r.width <= form.clientWidth && r.top + r.height <= form.clientHeight;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: left 0 with
// width 10 beside left 10 fails at 10 < 0 + 10.
bool Overlap(const LayoutRect& a, const LayoutRect& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height
           && b.top < a.top + a.height;
}

TEST(Layout, EveryControlLiesInsideItsClientArea)
{
    for (const ControlLayout& c : Form1Layout::kControls)
        EXPECT_TRUE(Inside(c.rect, Form1Layout::kForm)) << c.name;
    for (const ControlLayout& c : Form2Layout::kControls)
        EXPECT_TRUE(Inside(c.rect, Form2Layout::kForm)) << c.name;
}

TEST(Layout, EditBoxAndButtonsOverlapNoOtherOfThem)
{
    namespace L = Form1Layout;
    const ControlLayout windows[] = {L::kEdit1, L::kBitBtn1, L::kButtonExec, L::kBitBtn2};
    for (const ControlLayout& a : windows)
        for (const ControlLayout& b : windows)
            if (&a != &b) {
                EXPECT_FALSE(Overlap(a.rect, b.rect)) << a.name << " " << b.name;
            }
    EXPECT_FALSE(Overlap(Form2Layout::kMemo1.rect, Form2Layout::kBitBtn1.rect));
}

TEST(HelpText, LinesJoinedWithTheGivenEnding)
{
    const std::string crlf = HelpText("\r\n");
    EXPECT_EQ(crlf.substr(0, 30), "Les commandes Logo suivantes\r\n");
    // The literal is split after \xE9 because a hex escape takes every hex digit that follows, and
    // the next letter, e, is one.
    EXPECT_NE(crlf.find("support\xE9"
                        "es :\r\n\r\n        AV         RE\r\n"),
              std::string::npos);
    EXPECT_EQ(crlf.substr(crlf.size() - 22), "\n        ORIGINE    VG");  // nothing after the last
    // Each join is one character longer with \r\n; eight lines have seven joins, hence size() - 1.
    EXPECT_EQ(HelpText("\n").size() + HelpLines().size() - 1, crlf.size());
}

TEST(HelpText, EveryLineFitsTheMemoInAFontOfEightPixels)
{
    ASSERT_EQ(HelpLines().size(), 8U);
    for (const std::string& line : HelpLines())
        EXPECT_LE(static_cast<int>(line.size()) * 8, Form2Layout::kMemo1.rect.width) << line;
}

}  // namespace
