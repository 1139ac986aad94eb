/*
 * Runs FitIntoWorkArea on a window of fixed size against several work areas and compares the
 * resulting place, whose width and height stay the same.
 */
#include <gtest/gtest.h>

#include "Placement.h"

namespace {

TEST(Placement, MovedJustEnoughToLieInTheWorkArea)
{
    // The main window's outer frame under Windows' classic frame: 694 x 499 at its designed place.
    const LayoutRect window {216, 238, 694, 499};
    // Right and bottom edges are pulled in first, for instance 680 - 499 = 181 for the top. When
    // the window is larger than the area, the left and top edges win: 640 - 694 = -54 becomes 0.
    const struct {
        const char* what;
        LayoutRect workArea;
        LayoutRect place;
    } rows[] = {
        {"fits: the designed place", {0, 0, 1280, 1024}, {216, 238, 694, 499}},
        {"exactly fits", {0, 0, 910, 737}, {216, 238, 694, 499}},
        {"1280 x 720 with a task bar: up", {0, 0, 1280, 680}, {216, 181, 694, 499}},
        {"1024 x 600: up", {0, 0, 1024, 600}, {216, 101, 694, 499}},
        {"800 x 600: left and up", {0, 0, 800, 600}, {106, 101, 694, 499}},
        {"task bar on the left: right", {300, 0, 980, 1024}, {300, 238, 694, 499}},
        {"second screen on the left, negative", {-1280, 0, 1280, 1024}, {-694, 238, 694, 499}},
        {"smaller than the window: its corner", {0, 0, 640, 480}, {0, 0, 694, 499}},
        {"work area starting lower", {0, 40, 640, 480}, {0, 40, 694, 499}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FitIntoWorkArea(window, row.workArea), row.place) << row.what;
}

TEST(Placement, FarOutPlacesDoNotOverflow)
{
    // The right edge, 2147483000 + 694, exceeds the 32-bit maximum of 2147483647.
    const LayoutRect window {2147483000, -2147483000, 694, 499};
    EXPECT_EQ(FitIntoWorkArea(window, {0, 0, 1024, 600}), (LayoutRect {330, 0, 694, 499}));
}

}  // namespace
