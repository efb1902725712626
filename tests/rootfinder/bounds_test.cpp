// Directed bounds: each _up result is never below the exact value and each _down result never
// above it, checked exactly (products and squares by bcd_product_compare, sums by the exact error
// of bcd_two_sum), and each is the nearest record on its side (within one unit of the other); the
// ends of the range and operands out of contract give the documented saturated or zero results.
#include "rootfinder/bounds.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "decimal/core/exact.h"
#include "tests/support/vectors.h"

namespace {

BcdReal random_value(std::mt19937_64& rng, int low, int high)
{
    std::string w(1, static_cast<char>('1' + rng() % 9));
    w += '.';
    const int style = static_cast<int>(rng() % 4);  // random digits, or runs that end in 0, 5, 9
    for (int i = 0; i < 57; ++i) w += style == 0 ? static_cast<char>('0' + rng() % 10) : "059"[style - 1];
    w += 'e';
    w += std::to_string(low + static_cast<int>(rng() % static_cast<unsigned>(high - low + 1)));
    return record_from_text(w);
}

// Within `units` units of the 58th digit of the larger of x and y (x, y > 0).
bool close(const BcdReal& x, const BcdReal& y, int units)
{
    BcdReal a = x < y ? x : y;
    const BcdReal b = x < y ? y : x;
    for (int i = 0; i < units && a < b; ++i) bcd_next_away(&a, &a);
    return !(a < b);
}

// Sign of x + y - s, exactly.
int sum_compare(const BcdReal& x, const BcdReal& y, const BcdReal& s)
{
    BcdReal t, e, u, f;
    EXPECT_TRUE(bcd_two_sum(&x, &y, &t, &e));
    const BcdReal minus_s = -s;
    EXPECT_TRUE(bcd_two_sum(&t, &minus_s, &u, &f));  // x + y - s = u + f + e, |u| above |f| and |e|
    const BcdReal rest = f + e;
    const BcdReal total = u == 0.0 ? rest : u;
    return total == 0.0 ? 0 : (total < 0.0 ? -1 : 1);
}

}  // namespace

TEST(Bounds, RandomOperandsAreBoundedOnTheSafeSide)
{
    std::mt19937_64 rng(7);
    const BcdReal one = record_from_text("1");
    for (int i = 0; i < 3000; ++i) {
        const BcdReal x = random_value(rng, -30, 30), y = random_value(rng, -30, 30);
        const BcdReal yy = random_value(rng, -30, 30);
        // Sums: the exact error decides; the operands lie close enough for it to be exact.
        EXPECT_LE(sum_compare(x, yy, add_up(x, yy)), 0) << record_to_text(x) << " + " << record_to_text(yy);
        EXPECT_GE(sum_compare(x, yy, add_down(x, yy)), 0) << record_to_text(x) << " + " << record_to_text(yy);
        EXPECT_TRUE(close(add_up(x, yy), add_down(x, yy), 1));
        // Products: x y against the bound.
        const BcdReal mu = mul_up(x, y), md = mul_down(x, y);
        EXPECT_LE(bcd_product_compare(&x, &y, &mu), 0);
        EXPECT_GE(bcd_product_compare(&x, &y, &md), 0);
        EXPECT_TRUE(close(mu, md, 1));
        // Quotients: q >= x / y iff q y >= x.
        const BcdReal qu = div_up(x, y), qd = div_down(x, y);
        EXPECT_GE(bcd_product_compare(&qu, &y, &x), 0) << record_to_text(x) << " / " << record_to_text(y);
        EXPECT_LE(bcd_product_compare(&qd, &y, &x), 0) << record_to_text(x) << " / " << record_to_text(y);
        EXPECT_TRUE(close(qu, qd, 1));
        // Square roots: r >= sqrt(x) iff r r >= x.
        const BcdReal ru = sqrt_up(x), rd = sqrt_down(x);
        EXPECT_GE(bcd_product_compare(&ru, &ru, &x), 0) << "sqrt " << record_to_text(x);
        EXPECT_LE(bcd_product_compare(&rd, &rd, &x), 0) << "sqrt " << record_to_text(x);
        EXPECT_TRUE(close(ru, rd, 1));
        // Moduli: each bound is either the root of the bounded sum of squares, on the right side
        // of it, or the sum (above) or the larger (below) of the parts.
        const BcdReal au = abs_up(x, -y), ad = abs_down(-x, y);
        const BcdReal squares_up = add_up(mul_up(x, x), mul_up(y, y));
        const BcdReal squares_down = add_down(mul_down(x, x), mul_down(y, y));
        EXPECT_TRUE(bcd_product_compare(&au, &au, &squares_up) >= 0 || au == add_up(x, y));
        EXPECT_TRUE(bcd_product_compare(&ad, &ad, &squares_down) <= 0 || ad == (x < y ? y : x));
        // Three units of the sum of squares apart at most, which can be ten times the root's unit
        // over twice the root, plus a unit each way for the roots themselves.
        EXPECT_TRUE(close(au, ad, 8)) << record_to_text(au) << " " << record_to_text(ad);
        EXPECT_TRUE(add_up(x, one) > one);
    }
}

TEST(Bounds, ExactResultsEndsOfTheRangeAndOperandsOutOfContract)
{
    auto r = [](const char* w) { return record_from_text(w); };
    const BcdReal tiny = r("1e-9999");
    struct Case {
        const char* what;
        BcdReal got, expected;
    } cases[] = {
        {"exact sum up", add_up(r("1.5"), r("2.25")), r("3.75")},
        {"sum with zero", add_up(r("0"), r("7.1")), r("7.1")},
        {"exact product up", mul_up(r("1.5"), r("1.5")), r("2.25")},
        {"exact product down", mul_down(r("1.5"), r("1.5")), r("2.25")},
        {"exact quotient up", div_up(r("10"), r("4")), r("2.5")},
        {"exact root up", sqrt_up(r("6.25")), r("2.5")},
        {"exact root down", sqrt_down(r("6.25")), r("2.5")},
        {"3-4-5 up", abs_up(r("3"), r("-4")), r("5")},
        {"3-4-5 down", abs_down(r("-3"), r("4")), r("5")},
        {"modulus of a real", abs_up(r("-2.5"), r("0")), r("2.5")},
        {"product underflow up", mul_up(r("1e-5000"), r("1e-5000")), tiny},
        {"product underflow down", mul_down(r("1e-5000"), r("1e-5000")), r("0")},
        {"quotient underflow up", div_up(r("1e-9000"), r("1e2000")), tiny},
        {"product overflow up", mul_up(r("1e5000"), r("1e5000")), bcd_const_max},
        {"product overflow down", mul_down(r("1e5000"), r("1e5000")), bcd_const_max},
        {"quotient overflow up", div_up(r("1e9000"), r("1e-2000")), bcd_const_max},
        {"quotient overflow down", div_down(r("1e9000"), r("1e-2000")), bcd_const_max},
        {"sum overflow down", add_down(r("9e9999"), r("9e9999")), bcd_const_max},
        {"sum overflow up", add_up(r("9e9999"), r("9e9999")), bcd_const_max},
        {"negative operand up", add_up(r("-1"), r("2")), bcd_const_max},
        {"negative operand down", mul_down(r("-1"), r("2")), r("0")},
        {"zero divisor up", div_up(r("1"), r("0")), bcd_const_max},
        {"zero divisor down", div_down(r("1"), r("0")), r("0")},
        {"saturated operand up", mul_up(bcd_const_max, r("1e-9000")), bcd_const_max},
        {"negative root up", sqrt_up(r("-4")), bcd_const_max},
        {"modulus beyond the squares' range", abs_up(r("3e6000"), r("4e6000")), add_up(r("3e6000"), r("4e6000"))},
        {"modulus beyond the range, down", abs_down(r("3e6000"), r("4e6000")), r("4e6000")},
    };
    for (const Case& c : cases) EXPECT_EQ(record_to_hex(c.got), record_to_hex(c.expected)) << c.what;
    EXPECT_FALSE(is_bound(mul_up(r("1e5000"), r("1e5000"))));
    EXPECT_TRUE(is_bound(tiny));
}

TEST(MagnitudeBound, NeverBelowTheExactValueAndCloseToIt)
{
    std::mt19937_64 rng(11);
    for (int i = 0; i < 2000; ++i) {
        const BcdReal x = random_value(rng, -9000, 9000), y = random_value(rng, -40, 40);
        const BcdReal z = random_value(rng, -9000, 9000);
        // (x y + z) 10^-57 through MagnitudeBound, against the same formed with the directed bounds.
        const BcdReal m =
            ((MagnitudeBound::of(x) * MagnitudeBound::of(y) + MagnitudeBound::of(z)).scaled(-57)).upper_record();
        BcdReal lower;
        bcd_scale_pow10(&z, -57, &lower);
        const BcdReal exact_down = add_down(mul_down(x, y), z);
        BcdReal scaled;
        if (!bcd_scale_pow10(&exact_down, -57, &scaled)) continue;  // below the range
        EXPECT_TRUE(m >= scaled) << record_to_text(m) << " below " << record_to_text(scaled);
        // Three leading-digit bounds of 15 digits, each at most 1e-14 high, and the roundings.
        EXPECT_TRUE(m <= scaled * record_from_text("1.0000000000001"))
            << record_to_text(m) << " far above " << record_to_text(scaled);
    }
    // Moduli by the upward double root: never below the record bound from below, at most 1e-13 above.
    for (int i = 0; i < 500; ++i) {
        const BcdReal x = random_value(rng, -4000, 4000), y = random_value(rng, -4000, 4000);
        const BcdReal m = MagnitudeBound::modulus(x, -y).upper_record();
        const BcdReal lower = abs_down(x, y);
        EXPECT_TRUE(m >= lower) << record_to_text(m) << " below " << record_to_text(lower);
        EXPECT_TRUE(m <= lower * record_from_text("1.0000000000001")) << record_to_text(m);
    }
    EXPECT_FALSE(is_bound(MagnitudeBound::of(bcd_const_max).upper_record()));
    EXPECT_EQ(record_to_hex(MagnitudeBound::of(record_from_text("0")).upper_record()),
              record_to_hex(record_from_text("0")));
    EXPECT_EQ(record_to_hex(MagnitudeBound::of(record_from_text("5e-9999")).scaled(-3).upper_record()),
              record_to_hex(record_from_text("1e-9999")));
}

// The pieces of double arithmetic that proofs lean on: approximations within their stated
// relative errors, inverses never below and within 1e-14 of the exact, lower values never above
// their double, and comparisons that answer true only when the first value lies below the second.
TEST(MagnitudeBound, ApproximationsInversesAndComparisons)
{
    std::mt19937_64 rng(13);
    for (int i = 0; i < 1000; ++i) {
        const BcdReal x = random_value(rng, -9000, 9000);
        const BcdReal signed_x = rng() % 2 ? -x : x;
        // approximate(record): n 10^e <= |x| < (n + 1) 10^e with n the 15-digit mantissa.
        const DecimalApproximation a = approximate(signed_x);
        ASSERT_EQ(a.mantissa < 0, signed_x < 0.0);
        BcdReal n, unit, rest;
        ASSERT_TRUE(bcd_from_scaled_integer(static_cast<std::uint64_t>(std::fabs(a.mantissa)),
                                            static_cast<int>(a.exponent), false, &n));
        ASSERT_TRUE(bcd_scale_pow10(&bcd_const_one, static_cast<int>(a.exponent), &unit));
        rest = x - n;  // exact: the same exponent, n the leading digits of x
        EXPECT_TRUE(rest >= 0.0 && rest < unit) << record_to_text(x);
        // approximate(limb value): within 1e-15 of x, measured against x's first 15 digits and
        // the rest (both exact) in doubles.
        const DecimalApproximation l = approximate(bcd_limb_value(&signed_x));
        const DecimalApproximation r = approximate(rest);
        const double exact =
            std::fabs(a.mantissa) + (r.mantissa == 0 ? 0 : r.mantissa * std::pow(10.0, r.exponent - a.exponent));
        const double limb = std::fabs(l.mantissa) * std::pow(10.0, static_cast<double>(l.exponent - a.exponent));
        EXPECT_LE(std::fabs(limb - exact), 1e-15 * exact) << record_to_text(x);
        EXPECT_EQ(l.mantissa < 0, signed_x < 0.0);
    }
    // inverse(x, e) >= 1 / (x 10^e) exactly and within 1e-14; under(x, e) never above x 10^e.
    // Doubles that are short exact decimals, so that their records are exact.
    const struct {
        double x;
        const char* text;
    } doubles[] = {{1.0, "1"},
                   {3.0, "3"},
                   {7.0, "7"},
                   {0.375, "0.375"},
                   {0.000244140625, "0.000244140625"},
                   {12345.0, "12345"},
                   {9007199254740991.0, "9007199254740991"},
                   {1e22, "1e22"},
                   {0x1p-30, "9.31322574615478515625e-10"},
                   {0x1.fffffffffffffp+70, "2361183241434822344704"}};
    const BcdReal one_up = record_from_text("1.00000000000001");
    for (const auto& [x, text] : doubles)
        for (const long e : {-9000L, -57L, 0L, 40L, 9000L}) {
            const BcdReal r = MagnitudeBound::inverse(x, e).upper_record();
            BcdReal xr = record_from_text(text);
            ASSERT_TRUE(is_bound(r) && bcd_scale_pow10(&xr, static_cast<int>(e), &xr)) << x << " e" << e;
            EXPECT_GE(bcd_product_compare(&r, &xr, &bcd_const_one), 0) << x << " e" << e;
            EXPECT_LE(bcd_product_compare(&r, &xr, &one_up), 0) << x << " e" << e;
            EXPECT_FALSE(lies_below(MagnitudeBound::of(x, e), MagnitudeBound::under(x, e))) << x << " e" << e;
            EXPECT_TRUE(lies_below(MagnitudeBound::of(x * (1 - 1e-12), e), MagnitudeBound::under(x, e))) << x;
        }
    const auto m = [](double x, long e) { return MagnitudeBound::of(x, e); };
    const struct {
        MagnitudeBound a, b;
        bool below;
    } cases[] = {
        {m(1, 0), m(1, 0), false},
        {m(1, 0), m(1.000000000001, 0), true},
        {m(1.000000000001, 0), m(1, 0), false},
        {m(9.999999999, -1), m(1, 0), true},
        {m(1, 0), m(9.999999999, -1), false},
        {m(5, -60), m(5, -58), true},
        {m(1, -40), m(1, 0), true},
        {m(1, 40), m(1, 0), false},
        {m(123456789012345.0, -14), m(1.23456789012346, 0), true},
        {MagnitudeBound(), m(1, -9000), true},
        {m(1, -9000), MagnitudeBound(), false},
        {MagnitudeBound::inverse(0, 0), m(1, 9000), false},
        {m(1, 0), MagnitudeBound::inverse(0, 0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lies_below(c.a, c.b), c.below)
            << record_to_text(c.a.upper_record()) << " below " << record_to_text(c.b.upper_record());
}
