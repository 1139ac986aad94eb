#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "BoundarySearch.h"
#include "SineTable.h"
#include "Turtle.h"

// Moves whose rounding depends on every bit of the arithmetic: the products of a sine or cosine
// and a distance that lie at or next to a half-integer. Their steps were recorded on x86-64,
// where moves were computed in long double (the x87 extended format); every target must give
// the same. Where long double is that format, the steps are also compared with it directly.

namespace {

struct RecordedMove {
    std::int32_t cap;
    std::int32_t n;
    std::int32_t dx;
    std::int32_t dy;
};

void PrintTo(const RecordedMove& m, std::ostream* os)
{
    *os << "heading " << m.cap << ", n " << m.n;
}

// Every distance within one 64-bit rounding step of a half-integer on some heading, as the
// search of BoundarySearch.h finds them. "Rounded twice": rounding the exact product straight
// to an integer would give another step than rounding it to 64 bits first.
const RecordedMove kNearHalf[] = {
    {2, 939753597, 32796928, 939181124},
    {3, 2040540254, 106793625, 2037743765},
    {4, 1427149519, 99552918, 1423673054},  // rounded twice
    {5, 466751796, 40680099, 464975664},
    {5, 1400255388, 122040298, 1394926993},
    {7, 1730904746, 210944225, 1718002845},
    {8, 1149125102, 159927304, 1137941896},   // rounded twice
    {12, 1725744713, 358802501, 1688033050},  // rounded twice
    {17, 1107819754, 323895150, 1059413300},
    {20, 329141189, 112572917, 309291546},
    {30, 1, 1, 1},
    {32, 2081046563, 1102786664, 1764827576},
    {33, 2139642030, 1165332570, 1794454796},
    {57, 2139642030, 1794454796, 1165332570},
    {58, 2081046563, 1764827576, 1102786664},
    {65, 1379333198, 1250100418, 582931399},
    {66, 1062561700, 970698414, 432182779},
    {69, 1285488012, 1200106446, 460677703},
    {70, 329141189, 309291546, 112572917},
    {70, 987423567, 927874639, 337718750},
    {70, 1645705945, 1546457732, 562864583},
    {73, 1107819754, 1059413300, 323895150},
    {78, 1725744713, 1688033050, 358802501},  // rounded twice
    {82, 1149125102, 1137941896, 159927304},  // rounded twice
    {83, 1730904746, 1718002844, 210944225},  // rounded twice
    {85, 466751796, 464975664, 40680099},
    {85, 1400255388, 1394926993, 122040298},
    {86, 1427149519, 1423673054, 99552918},  // rounded twice
    {87, 2040540254, 2037743765, 106793625},
    {88, 939753597, 939181124, 32796928},
    {92, 939753597, 939181124, -32796928},
    {93, 2040540254, 2037743765, -106793625},
    {94, 1427149519, 1423673054, -99552918},  // rounded twice
    {95, 466751796, 464975664, -40680099},
    {95, 1400255388, 1394926993, -122040298},
    {97, 1730904746, 1718002844, -210944225},   // rounded twice
    {98, 1149125102, 1137941896, -159927304},   // rounded twice
    {102, 1725744713, 1688033050, -358802501},  // rounded twice
    {105, 1892108083, 1827636064, -489713607},  // rounded twice
    {107, 1107819754, 1059413300, -323895150},
    {110, 329141189, 309291546, -112572917},
    {116, 1485950579, 1335563534, -651397859},
    {122, 2081046563, 1764827576, -1102786664},
    {123, 2139642030, 1794454797, -1165332570},
    {126, 1836311903, 1485607536, -1079357055},
    {129, 1122627343, 872445306, -706492278},  // rounded twice
    {135, 1311738121, 927538921, -927538921},
    {139, 1024519706, 672145404, -773214837},
    {147, 2139642030, 1165332570, -1794454796},
    {155, 1379333198, 582931398, -1250100418},  // rounded twice
    {156, 1062561700, 432182779, -970698415},
    {157, 1360697479, 531666862, -1252528634},  // rounded twice
    {159, 1285488012, 460677703, -1200106446},
    {160, 329141189, 112572917, -309291546},
    {160, 987423567, 337718750, -927874639},
    {160, 1645705945, 562864583, -1546457732},
    {168, 1725744713, 358802501, -1688033050},  // rounded twice
    {172, 1149125102, 159927304, -1137941896},
    {173, 1730904746, 210944225, -1718002845},
    {175, 466751796, 40680099, -464975664},
    {175, 1400255388, 122040298, -1394926993},
    {176, 1427149519, 99552918, -1423673054},  // rounded twice
    {177, 2040540254, 106793625, -2037743765},
    {178, 939753597, 32796928, -939181124},
    {182, 939753597, -32796928, -939181124},
    {183, 2040540254, -106793625, -2037743765},
    {184, 1427149519, -99552918, -1423673054},  // rounded twice
    {185, 466751796, -40680099, -464975664},
    {185, 1400255388, -122040298, -1394926993},
    {187, 1730904746, -210944225, -1718002844},  // rounded twice
    {188, 1149125102, -159927304, -1137941896},  // rounded twice
    {192, 1725744713, -358802501, -1688033050},
    {197, 1107819754, -323895150, -1059413300},
    {200, 329141189, -112572917, -309291546},
    {204, 1062561700, -432182779, -970698414},
    {206, 1485950579, -651397859, -1335563534},  // rounded twice
    {211, 1809451287, -931936308, -1551002475},
    {214, 1184469943, -662347187, -981970086},
    {218, 1061923901, -653785636, -836807454},
    {236, 310127139, -257107051, -173420895},
    {236, 930381417, -771321152, -520262686},
    {236, 1550635695, -1285535252, -867104477},   // rounded twice
    {238, 2081046563, -1764827576, -1102786664},  // rounded twice
    {239, 1809451287, -1551002475, -931936308},
    {240, 1934726305, -1675522129, -967363152},
    {241, 2085451879, -1823977312, -1011047134},
    {242, 2123393372, -1874845066, -996872805},
    {248, 634800582, -588576850, -237800484},
    {249, 1285488012, -1200106446, -460677703},  // rounded twice
    {250, 329141189, -309291546, -112572917},
    {253, 1107819754, -1059413300, -323895150},
    {255, 1557778120, -1504698118, -403182646},
    {255, 1892108083, -1827636064, -489713607},
    {258, 1725744713, -1688033050, -358802501},
    {259, 1034033429, -1015035322, -197302880},
    {262, 1149125102, -1137941896, -159927304},  // rounded twice
    {263, 1730904746, -1718002845, -210944225},
    {265, 466751796, -464975664, -40680099},
    {265, 1400255388, -1394926993, -122040298},
    {266, 1427149519, -1423673054, -99552918},  // rounded twice
    {267, 2040540254, -2037743765, -106793625},
    {268, 939753597, -939181124, -32796928},
    {272, 939753597, -939181124, 32796928},
    {273, 2040540254, -2037743765, 106793625},
    {274, 1427149519, -1423673054, 99552918},
    {275, 466751796, -464975664, 40680099},
    {275, 1400255388, -1394926993, 122040298},
    {277, 1730904746, -1718002845, 210944225},
    {278, 1149125102, -1137941895, 159927304},
    {282, 1725744713, -1688033050, 358802501},  // rounded twice
    {290, 329141189, -309291546, 112572917},
    {290, 987423567, -927874639, 337718750},
    {290, 1645705945, -1546457732, 562864583},
    {292, 634800582, -588576850, 237800484},
    {293, 389392527, -358437711, 152147782},  // rounded twice
    {293, 1168177581, -1075313133, 456443344},
    {293, 1946962635, -1792188555, 760738908},  // rounded twice
    {299, 1438035609, -1257734283, 697173498},
    {299, 2007462088, -1755765904, 973236933},
    {302, 357345062, -303045800, 189364032},
    {303, 2139642030, -1794454796, 1165332570},
    {311, 1024519706, -773214837, 672145404},
    {314, 1820473427, -1309538992, 1264607104},  // rounded twice
    {315, 1311738121, -927538921, 927538921},
    {321, 2136601732, -1344607037, 1660451407},
    {324, 1439832907, -846312548, 1164849291},
    {326, 310127139, -173420895, 257107050},
    {326, 930381417, -520262686, 771321152},  // rounded twice
    {326, 1550635695, -867104477, 1285535252},
    {328, 2081046563, -1102786664, 1764827576},
    {334, 1156029870, -506770140, 1039032764},
    {335, 1379333198, -582931398, 1250100418},
    {336, 1062561700, -432182779, 970698415},
    {337, 1360697479, -531666862, 1252528634},
    {338, 877835143, -328842833, 813914572},
    {339, 1285488012, -460677703, 1200106446},
    {340, 329141189, -112572917, 309291546},
    {341, 1367364702, -445170402, 1292868725},
    {345, 1892108083, -489713607, 1827636064},  // rounded twice
    {350, 947724282, -164570594, 933326221},
    {352, 1149125102, -159927304, 1137941896},  // rounded twice
    {353, 1730904746, -210944225, 1718002845},
    {355, 466751796, -40680099, 464975664},
    {355, 1400255388, -122040298, 1394926993},
    {356, 1427149519, -99552918, 1423673054},  // rounded twice
    {357, 2040540254, -106793625, 2037743765},
    {358, 939753597, -32796928, 939181124},
};

// Headings whose sine or cosine is exactly one half: every odd distance is a tie, which goes to
// the even neighbour.
const RecordedMove kTies[] = {
    {150, 1, 0, -1},
    {150, 3, 2, -3},
    {150, 5, 2, -4},
    {150, 7, 4, -6},
    {150, 2147483645, 1073741822, -1859775391},
    {150, 2147483647, 1073741824, -1859775393},
    {300, 1, -1, 0},
    {300, 3, -3, 2},
    {300, 5, -4, 2},
    {300, 7, -6, 4},
    {300, 2147483645, -1859775391, 1073741822},
    {300, 2147483647, -1859775393, 1073741824},
};

std::int32_t Wrapped(std::int64_t v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

Point MovedFromOrigin(std::int32_t cap, std::int32_t n, bool back = false)
{
    Turtle t;
    t.Cap = cap;
    if (back)
        t.MoveBack(n);
    else
        t.MoveForward(n);
    return {t.X, t.Y};
}

class RecordedMoveTest : public testing::TestWithParam<RecordedMove> { };

TEST_P(RecordedMoveTest, GivesTheRecordedSteps)
{
    const RecordedMove& m = GetParam();
    const Point minus {Wrapped(-std::int64_t {m.dx}), Wrapped(-std::int64_t {m.dy})};
    EXPECT_EQ(MovedFromOrigin(m.cap, m.n), (Point {m.dx, m.dy}));
    EXPECT_EQ(MovedFromOrigin(m.cap, -m.n), minus);
    EXPECT_EQ(MovedFromOrigin(m.cap, m.n, true), minus);
}

std::string MoveName(const testing::TestParamInfo<RecordedMove>& info)
{
    return "Heading" + std::to_string(info.param.cap) + "By" + std::to_string(info.param.n);
}

INSTANTIATE_TEST_SUITE_P(NearHalf, RecordedMoveTest, testing::ValuesIn(kNearHalf), MoveName);
INSTANTIATE_TEST_SUITE_P(Ties, RecordedMoveTest, testing::ValuesIn(kTies), MoveName);

std::set<std::int64_t> SearchedDistances(std::int32_t cap)
{
    std::set<std::int64_t> found;
    for (const Extended& value : {kSineTable[cap].sine, kSineTable[cap].cosine}) {
        const auto near = DistancesNearHalf(value);
        if (near) found.insert(near->begin(), near->end());
    }
    return found;
}

// The table above is the search's whole answer, so it misses no hard distance.
TEST(BoundarySearch, FindsTheRecordedDistancesOnEveryHeading)
{
    std::map<std::int32_t, std::set<std::int64_t>> recorded;
    for (const RecordedMove& m : kNearHalf) recorded[m.cap].insert(m.n);
    for (std::int32_t cap = 0; cap < 360; ++cap)
        EXPECT_EQ(SearchedDistances(cap), recorded[cap]) << "heading " << cap;
}

TEST(BoundarySearch, HalfAndWholeValuesHaveNoFiniteAnswer)
{
    EXPECT_FALSE(DistancesNearHalf(kSineTable[150].sine));    // exactly 1/2
    EXPECT_FALSE(DistancesNearHalf(kSineTable[90].sine));     // exactly 1
    EXPECT_FALSE(DistancesNearHalf(kSineTable[180].cosine));  // exactly -1
    EXPECT_EQ(DistancesNearHalf(kSineTable[0].sine), std::vector<std::int64_t> {});
    EXPECT_EQ(DistancesNearHalf(kSineTable[90].cosine), std::vector<std::int64_t> {});  // ~1e-19
}

// Moves used to be computed in long double, which on x86-64 Linux is the x87 extended format,
// with glibc's sinl and cosl. There the old computation is the reference for every heading.
#if defined(__GLIBC__) && !defined(__MINGW32__)
constexpr bool kLongDoubleIsExtended = std::numeric_limits<long double>::digits == 64;
#else
constexpr bool kLongDoubleIsExtended = false;
#endif

struct LongDoubleAngle {
    long double sine;
    long double cosine;
};

LongDoubleAngle LongDoubleAngleOf(std::int32_t cap)
{
    constexpr long double kPi = 3.1415926535897932385L;
    const long double angle = (static_cast<long double>(cap) * kPi) / 180;
    return {sinl(angle), cosl(angle)};
}

std::int32_t LongDoubleStep(long double value, std::int32_t n)
{
    return Wrapped(llrintl(value * static_cast<long double>(n)));
}

Extended ExtendedOf(long double v)
{
    Extended e;
    if (v == 0) return e;
    int exponent = 0;
    const long double fraction = frexpl(fabsl(v), &exponent);
    e.negative = v < 0;
    e.significand = static_cast<std::uint64_t>(ldexpl(fraction, 64));
    e.exponent = exponent - 64;
    return e;
}

// The extremes, every distance up to 4096, and a fixed-seed spread over the 32-bit range
// (mt19937's output is the same everywhere).
std::vector<std::int32_t> SampleDistances()
{
    std::vector<std::int32_t> sample = {0, 1, 2, 2147483647, 2147483646, INT32_MIN};
    for (std::int32_t n = 3; n <= 4096; ++n) sample.push_back(n);
    std::mt19937 spread(20240611);
    for (int i = 0; i < 4096; ++i) sample.push_back(static_cast<std::int32_t>(spread()));
    return sample;
}

TEST(LongDoubleReference, SameStepsOnEveryHeading)
{
    if (!kLongDoubleIsExtended) GTEST_SKIP() << "long double here is not the x87 format with glibc";
    const std::vector<std::int32_t> sample = SampleDistances();
    int mismatches = 0;
    for (std::int32_t cap = 0; cap < 360; ++cap) {
        const LongDoubleAngle angle = LongDoubleAngleOf(cap);
        std::vector<std::int64_t> distances(sample.begin(), sample.end());
        const std::set<std::int64_t> searched = SearchedDistances(cap);
        distances.insert(distances.end(), searched.begin(), searched.end());
        // Where glibc's value is one unit off the correctly rounded one, its own hard distances.
        for (long double value : {angle.sine, angle.cosine}) {
            const auto near = DistancesNearHalf(ExtendedOf(value));
            if (near) distances.insert(distances.end(), near->begin(), near->end());
        }
        for (std::int64_t d : distances) {
            for (const auto n : {static_cast<std::int32_t>(d), Wrapped(-d)}) {
                const Point expected {LongDoubleStep(angle.sine, n),
                                      LongDoubleStep(angle.cosine, n)};
                const Point moved = MovedFromOrigin(cap, n);
                if (moved == expected) continue;
                if (++mismatches <= 20)
                    ADD_FAILURE() << "heading " << cap << ", n " << n << ": (" << moved.x << ", "
                                  << moved.y << "), long double (" << expected.x << ", "
                                  << expected.y << ")";
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(LongDoubleReference, RecordedMovesAreItsSteps)
{
    if (!kLongDoubleIsExtended) GTEST_SKIP() << "long double here is not the x87 format with glibc";
    using Table = std::span<const RecordedMove>;
    for (const Table table : {Table(kNearHalf), Table(kTies)}) {
        for (const RecordedMove& m : table) {
            const LongDoubleAngle angle = LongDoubleAngleOf(m.cap);
            EXPECT_EQ(LongDoubleStep(angle.sine, m.n), m.dx) << testing::PrintToString(m);
            EXPECT_EQ(LongDoubleStep(angle.cosine, m.n), m.dy) << testing::PrintToString(m);
        }
    }
}

}  // namespace
