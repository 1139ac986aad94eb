#include "TurtlePicture.h"

namespace {

constexpr std::int32_t kSize = 27;

// Runs of black pixels, row by row from the top; every other pixel is white. Heading 0: the head
// at the top, front legs on rows 8-10, the shell, back legs and tail on rows 21-24.
struct BlackRun {
    std::int32_t row, first, last;
};
constexpr BlackRun kBlackRuns[] = {
    {1, 13, 14},  {2, 12, 15}, {3, 11, 16},  {4, 11, 16},  {5, 11, 16}, {6, 12, 15}, {7, 12, 15},
    {8, 4, 6},    {8, 11, 16}, {8, 21, 23},  {9, 4, 7},    {9, 9, 18},  {9, 20, 23}, {10, 5, 22},
    {11, 6, 21},  {12, 7, 20}, {13, 7, 20},  {14, 6, 21},  {15, 6, 21}, {16, 6, 21}, {17, 6, 21},
    {18, 7, 20},  {19, 7, 20}, {20, 8, 19},  {21, 7, 20},  {22, 6, 21}, {23, 5, 8},  {23, 11, 16},
    {23, 19, 22}, {24, 5, 7},  {24, 13, 14}, {24, 20, 22},
};

Bitmap MakeTurtle()
{
    Bitmap picture;
    picture.width = kSize;
    picture.height = kSize;
    picture.bitsPerPixel = 24;
    picture.pixels.assign(static_cast<std::size_t>(kSize) * kSize, kWhite);
    for (const BlackRun& run : kBlackRuns)
        for (std::int32_t x = run.first; x <= run.last; ++x) picture.Set(x, run.row, kBlack);
    return picture;
}

}  // namespace

const Bitmap& BuiltInTurtle()
{
    static const Bitmap picture = MakeTurtle();
    return picture;
}
