// Writes engine/SineTable.cpp: the sine and cosine of every whole heading with a 64-bit
// significand, for the moves' integer arithmetic. Every operation is done as the x87 extended
// format would do it, rounded to nearest at 64 bits: the heading times pi (itself rounded to
// 64 bits), divided by 180, then the sine and the cosine, which MPFR rounds correctly.
//   make_sine_table OUTFILE
#include <cstdint>
#include <cstdio>
#include <string>

#include <mpfr.h>

namespace {

constexpr mpfr_prec_t kBits = 64;

struct Value {
    bool negative = false;
    std::uint64_t significand = 0;  // 0, or 2^63 <= significand < 2^64
    long exponent = 0;              // the value is +-significand * 2^exponent
};

Value Split(const mpfr_t x)
{
    Value v;
    if (mpfr_zero_p(x)) return v;
    v.negative = mpfr_signbit(x) != 0;
    mpfr_t scaled;
    mpfr_init2(scaled, kBits);
    // x = 0.1b...b * 2^e, so |x| * 2^(64 - e) is the significand as an integer: exact.
    const mpfr_exp_t e = mpfr_get_exp(x);
    mpfr_abs(scaled, x, MPFR_RNDN);
    mpfr_mul_2si(scaled, scaled, kBits - e, MPFR_RNDN);
    v.significand = mpfr_get_uj(scaled, MPFR_RNDN);
    v.exponent = static_cast<long>(e) - kBits;
    mpfr_clear(scaled);
    return v;
}

std::string Text(const Value& v)
{
    char text[64];
    std::snprintf(text, sizeof text, "{%s, 0x%016llXu, %ld}", v.negative ? "true" : "false",
                  static_cast<unsigned long long>(v.significand), v.exponent);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sine_table OUTFILE\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "make_sine_table: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by tools/make_sine_table; do not edit.\n"
                      "#include \"SineTable.h\"\n\n"
                      "// {negative, significand, exponent} of the sine, then of the cosine.\n"
                      "// clang-format off\n"
                      "const SineCosine kSineTable[360] = {\n");
    mpfr_t pi, angle, sine, cosine;
    mpfr_inits2(kBits, pi, angle, sine, cosine, static_cast<mpfr_ptr>(nullptr));
    mpfr_const_pi(pi, MPFR_RNDN);
    for (unsigned long cap = 0; cap < 360; ++cap) {
        mpfr_mul_ui(angle, pi, cap, MPFR_RNDN);
        mpfr_div_ui(angle, angle, 180, MPFR_RNDN);
        mpfr_sin(sine, angle, MPFR_RNDN);
        mpfr_cos(cosine, angle, MPFR_RNDN);
        std::fprintf(out, "    {%s, %s},  // %lu\n", Text(Split(sine)).c_str(),
                     Text(Split(cosine)).c_str(), cap);
    }
    mpfr_clears(pi, angle, sine, cosine, static_cast<mpfr_ptr>(nullptr));
    std::fprintf(out, "};\n// clang-format on\n");
    if (std::fclose(out) != 0) {
        std::fprintf(stderr, "make_sine_table: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
