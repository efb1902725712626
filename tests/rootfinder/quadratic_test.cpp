// The quadratic solver: the linear and origin cases, the two discriminant branches, complex
// pairs and the ordering of the real zeros.
#include "rootfinder/quadratic.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/records.h"
#include "tests/support/vectors.h"

namespace {

// A zero is expected exactly; any other value to within a few units of the 57th digit (the
// discriminant's square roots truncate).
::testing::AssertionResult matches(const BcdReal& got, const char* expected)
{
    const BcdReal e = record_from_text(expected);
    const bool ok = e == BcdReal() ? text_of(got) == text_of(e) : fabs(got - e) <= fabs(e) * 1e-56;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text_of(got) << " is not " << expected;
}

}  // namespace

TEST(SolveQuadratic, CasesOfEveryBranch)
{
    struct Case {
        const char* what;
        double a, b, c;
        const char *small_re, *small_im, *large_re, *large_im;
    } cases[] = {
        {"linear 2x + 4", 0, 2, 4, "-2", "0", "0", "0"},
        {"a = b = 0", 0, 0, 5, "0", "0", "0", "0"},
        {"zero at the origin 2x^2 + 6x", 2, 6, 0, "0", "0", "-3", "0"},
        {"double zero x^2 - 2x + 1 (|h| >= |c|, e = 0)", 1, -2, 1, "1", "0", "1", "0"},
        {"x^2 - 1: h = 0 counts as h >= 0", 1, 0, -1, "1", "0", "-1", "0"},
        {"x^2 + 1", 1, 0, 1, "0", "1", "0", "-1"},
        {"x^2 + 2x + 5", 1, 2, 5, "-1", "2", "-1", "-2"},
        {"x^2 - 5x + 6 (|h| >= |c|)", 1, -5, 6, "2", "0", "3", "0"},
        {"x^2 + x - 6 (|h| < |c|, c < 0)", 1, 1, -6, "2", "0", "-3", "0"},
        {"2x^2 - 4x + 1.5 (a != 1, |h| >= |c|)", 2, -4, 1.5, "0.5", "0", "1.5", "0"},
        {"-x^2 + 4 (a < 0)", -1, 0, 4, "-2", "0", "2", "0"},
    };
    for (const auto& c : cases) {
        BcdReal out[4];
        for (auto& o : out) o = 9.0;  // every output must be written
        solve_quadratic(BcdReal(c.a), BcdReal(c.b), BcdReal(c.c), &out[0], &out[1], &out[2], &out[3]);
        EXPECT_TRUE(matches(out[0], c.small_re)) << c.what;
        EXPECT_TRUE(matches(out[1], c.small_im)) << c.what;
        EXPECT_TRUE(matches(out[2], c.large_re)) << c.what;
        EXPECT_TRUE(matches(out[3], c.large_im)) << c.what;
    }
}

TEST(SolveQuadratic, ScaledDiscriminantNeverFormsTheSquares)
{
    // h^2 = 1E+10000 and a c = 1E+10000 would overflow; the scaled branches do not.
    struct Case {
        const char *b, *c, *small_re, *small_im, *large_re, *large_im;
    } cases[] = {
        // x^2 - 2E+5000 x + 1: |h| >= |c|, zeros 1E-5000 and 2E+5000 (to 58 digits).
        {"-2e5000", "1", "5e-5001", "0", "2e5000", "0"},
        // x^2 + 4E+9000: |h| < |c|, the pair +-2E+4500 i.
        {"0", "4e9000", "0", "2e4500", "0", "-2e4500"},
    };
    for (const auto& c : cases) {
        BcdReal b, cc, out[4];
        bcd_from_string(c.b, &b);
        bcd_from_string(c.c, &cc);
        solve_quadratic(BcdReal(1.0), b, cc, &out[0], &out[1], &out[2], &out[3]);
        EXPECT_EQ(text_of(out[0]), text_of(c.small_re)) << c.b << " " << c.c;
        EXPECT_EQ(text_of(out[1]), text_of(c.small_im)) << c.b << " " << c.c;
        EXPECT_EQ(text_of(out[2]), text_of(c.large_re)) << c.b << " " << c.c;
        EXPECT_EQ(text_of(out[3]), text_of(c.large_im)) << c.b << " " << c.c;
    }
}

// The monic solver keeps a dividend where the division by 1 would: x / 1 must be x, byte for
// byte, for every normalised finite record, of any sign, length of digits and exponent.
TEST(SolveQuadratic, DivisionByOneKeepsTheRecord)
{
    std::mt19937_64 rng(67);
    const BcdReal one = num("1");
    for (int i = 0; i < 20000; ++i) {
        const BcdReal x = random_normalised(rng, i % 4 == 0 ? 9999 : 60);
        ASSERT_EQ(hex(x / one), hex(x)) << record_to_text(x);
    }
    for (const char* word :
         {"9.9999999999999999999999999999999999999999999999999999999999e9999", "1e-9999", "-1", "5e-1", "-9.5e+0001"})
        EXPECT_EQ(hex(num(word) / one), hex(num(word))) << word;
}
