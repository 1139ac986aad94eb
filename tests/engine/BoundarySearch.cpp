#include "BoundarySearch.h"

#include <algorithm>
#include <bit>

namespace {

using Wide = unsigned __int128;

constexpr std::int64_t kLongest = 2147483647;

int BitLength(Wide v)
{
    const auto high = static_cast<std::uint64_t>(v >> 64);
    if (high != 0) return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(v));
}

// The smallest x in 0..limit with l <= a * x mod m <= r (0 <= l <= r < m), by Euclid's descent
// on (a, m): when no multiple of a falls in [l, r], the wrap count y of the first solution is
// itself the smallest solution of the same problem modulo a. Every x it meets is at most the
// answer, and m <= 2^96 here, so no product leaves 128 bits.
std::optional<Wide> SmallestSolution(Wide a, Wide m, Wide l, Wide r, Wide limit)
{
    a %= m;
    if (l == 0) return 0;
    if (a == 0) return std::nullopt;
    const Wide first = (l + a - 1) / a;
    if (a * first <= r) return first <= limit ? std::optional(first) : std::nullopt;
    const std::optional<Wide> y =
        SmallestSolution(m % a, a, (a - r % a) % a, (a - l % a) % a, limit);
    if (!y) return std::nullopt;
    const Wide x = (l + m * *y + a - 1) / a;
    return x <= limit ? std::optional(x) : std::nullopt;
}

// Appends every d in lo..hi with l <= a * d mod m <= r.
void AppendSolutions(Wide a, Wide m, Wide l, Wide r, std::int64_t lo, std::int64_t hi,
                     std::vector<std::int64_t>& out)
{
    std::int64_t d = lo;
    while (d <= hi) {
        const Wide s = a * static_cast<Wide>(d) % m;
        if (l <= s && s <= r) {
            out.push_back(d++);
            continue;
        }
        // a * (d + z) lands in [l, r] when a * z lands in the interval moved back by s, which
        // does not wrap around 0 since s lies outside [l, r].
        const std::optional<Wide> z =
            SmallestSolution(a, m, (l + m - s) % m, (r + m - s) % m, static_cast<Wide>(hi - d));
        if (!z) break;
        d += static_cast<std::int64_t>(*z);
    }
}

// One unit in the last place of the product p rounded to 64 significant bits.
Wide Ulp(Wide p)
{
    const int extra = BitLength(p) - 64;
    return extra > 0 ? Wide {1} << extra : 1;
}

}  // namespace

std::optional<std::vector<std::int64_t>> DistancesNearHalf(const Extended& value)
{
    std::vector<std::int64_t> found;
    if (value.significand == 0) return found;
    const int shift = -value.exponent;  // value = significand / 2^shift
    if (shift - std::countr_zero(value.significand) <= 1) return std::nullopt;
    // Below 2^-33 no product with a distance under 2^31 reaches a quarter.
    if (shift - 64 > 33) return found;
    const Wide a = value.significand;
    const Wide m = Wide {1} << shift;
    const Wide half = m >> 1;
    // For d in 2^k..2^(k+1) - 1 the product has 64 + k bits below 2^(64 + k), and 65 + k from
    // there: its 64-bit rounding step is 2^k, then 2^(k+1). Search each part with its step as
    // the bound, then keep those within their own step of a half-integer.
    std::vector<std::int64_t> candidates;
    for (int k = 0; k < 31; ++k) {
        const std::int64_t lo = std::int64_t {1} << k;
        const std::int64_t hi = std::min((std::int64_t {1} << (k + 1)) - 1, kLongest);
        const Wide top = Wide {1} << (64 + k);
        const auto longer = static_cast<std::int64_t>(std::min<Wide>((top + a - 1) / a, hi + 1));
        const Wide step = Wide {1} << k;
        AppendSolutions(a, m, half - step, half + step, lo, longer - 1, candidates);
        AppendSolutions(a, m, half - 2 * step, half + 2 * step, longer, hi, candidates);
    }
    for (std::int64_t d : candidates) {
        const Wide p = a * static_cast<Wide>(d);
        const Wide rest = p & (m - 1);
        const Wide off = rest > half ? rest - half : half - rest;
        if (off <= Ulp(p)) found.push_back(d);
    }
    return found;
}
