// Inverse circular functions: the reference vectors digit for digit, accuracy against
// high-precision values on every path, and the special values at the domain edges and on the axes.
#include "decimal/functions/invtrig.h"

#include <string>

#include <gtest/gtest.h>

#include "decimal/core/add.h"
#include "decimal/format/constants.h"
#include "tests/support/reference.h"
#include "tests/support/vectors.h"

namespace {

// The two tables pair each function with the name its fixture rows are looked up by, and the
// vector and accuracy tests walk both tables, so one new entry reaches both kinds of check. The
// vector tests pin the digits the library produces, while the accuracy tests measure how near
// those digits come to the true value. The special-value tests instead build each expected record
// from library constants, parsed text and the small helpers below, and compare it exactly.
const NamedUnary unary_ops[] = {
    {"atan", bcd_atan}, {"acot", bcd_acot}, {"asin", bcd_asin},
    {"acos", bcd_acos}, {"acsc", bcd_acsc}, {"asec", bcd_asec},
};

const NamedBinary binary_ops[] = {{"polar_angle", bcd_polar_angle}, {"hypot", bcd_hypot}};

// XOR flips the sign, so a negative value would turn positive. The argument is a copy, which
// leaves shared constants such as bcd_const_half_pi unchanged.
BcdReal neg(BcdReal v)
{
    v.flags ^= bcd_flag_sign;
    return v;
}

BcdReal flagged(BcdReal v, std::uint8_t flags)
{
    v.flags |= flags;
    return v;
}

BcdReal invalid_zero() { return flagged(bcd_const_zero, bcd_flag_invalid); }

// Expected sums go through the library's own addition, so they carry its rounding to 58 digits.
BcdReal sum(const BcdReal& a, const BcdReal& b) { return result_of(bcd_add, a, b); }

TEST(InvTrigVectors, UnaryOperationsMatchDigitForDigit)
{
    for (const NamedUnary& op : unary_ops) expect_unary_vectors("invtrig.txt", op.name, op.fn);
}

TEST(InvTrigVectors, BinaryOperationsMatchDigitForDigit)
{
    for (const NamedBinary& op : binary_ops) expect_binary_vectors("invtrig.txt", op.name, op.fn);
}

TEST(InvTrigAccuracy, AgreesWithHighPrecisionValuesOnEveryPath)
{
    for (const NamedUnary& op : unary_ops) expect_agreeing_digits("invtrig_hyper_lgamma.txt", op.name, op.fn);
    for (const NamedBinary& op : binary_ops) expect_agreeing_digits("invtrig_hyper_lgamma.txt", op.name, op.fn);
}

TEST(InvTrigSpecialValues, ExactResultsAtEdgesAndPoles)
{
    const BcdReal quarter_pi_truncated = num("0.7853981633974483096156608458198757210492923498437764552437");
    // Doubling a rounded pi/2 also doubles its rounding error, so the last digit need not match
    // bcd_const_pi. The -1 cases of acos and asec expect this sum.
    const BcdReal pi_from_halves = sum(bcd_const_half_pi, bcd_const_half_pi);
    // The large and small arguments sit where the correction falls below the last digit. At 1e58
    // the arc tangent misses pi/2 by 1e-58, a tenth of the last place of 1.57...; at 1e-60 the
    // cubic term is about 3e-181, while the last digit of the argument weighs 1e-117. For acsc and
    // asec the domain is inverted: 0.5 has the reciprocal 2, outside [-1, 1], and 0 has none.
    const ExactUnaryCase cases[] = {
        {bcd_atan, "atan 0", num("0"), bcd_const_zero},
        {bcd_atan, "atan 1 (one step of row 0)", num("1"), quarter_pi_truncated},
        {bcd_atan, "atan -1", num("-1"), neg(quarter_pi_truncated)},
        {bcd_atan, "atan 1e60", num("1e60"), bcd_const_half_pi},
        {bcd_atan, "atan -1e58", num("-1e58"), neg(bcd_const_half_pi)},
        {bcd_atan, "atan +max", bcd_const_max, bcd_const_half_pi},
        {bcd_atan, "atan -max", bcd_const_neg_max, neg(bcd_const_half_pi)},
        {bcd_atan, "atan 1e-60", num("1e-60"), num("1e-60")},
        {bcd_atan, "atan -1e-9999", num("-1e-9999"), num("-1e-9999")},
        {bcd_acot, "acot 0", num("0"), bcd_const_half_pi},
        {bcd_asin, "asin 0", num("0"), bcd_const_zero},
        {bcd_asin, "asin 1", num("1"), bcd_const_half_pi},
        {bcd_asin, "asin -1", num("-1"), neg(bcd_const_half_pi)},
        {bcd_asin, "asin 1.0000001", num("1.0000001"), invalid_zero()},
        {bcd_asin, "asin -2", num("-2"), invalid_zero()},
        {bcd_acos, "acos 1", num("1"), bcd_const_zero},
        {bcd_acos, "acos -1", num("-1"), pi_from_halves},
        {bcd_acos, "acos 2 (invalid passes through)", num("2"), invalid_zero()},
        {bcd_acsc, "acsc 1", num("1"), bcd_const_half_pi},
        {bcd_acsc, "acsc -1", num("-1"), neg(bcd_const_half_pi)},
        {bcd_acsc, "acsc 0.5", num("0.5"), invalid_zero()},
        {bcd_acsc, "acsc 0", num("0"), invalid_zero()},
        {bcd_asec, "asec 1", num("1"), bcd_const_zero},
        {bcd_asec, "asec -1", num("-1"), pi_from_halves},
        {bcd_asec, "asec -0.5", num("-0.5"), invalid_zero()},
        {bcd_asec, "asec 0", num("0"), invalid_zero()},
    };
    expect_exact_results(cases);
}

// The coordinates stay text so a failure can print them; the expected value is a record because it
// may need the invalid flag.
struct PolarExact {
    const char* p;
    const char* q;
    BcdReal expected;
};

TEST(InvTrigSpecialValues, PolarAngleOnTheAxesAndAtTheOrigin)
{
    // The first coordinate is horizontal and the second vertical, so (-1, 0) lies at pi and (0, 3)
    // at pi/2. Here pi is the stored constant, not the doubled half used for acos.
    const PolarExact cases[] = {
        {"1", "0", bcd_const_zero},
        {"-1", "0", bcd_const_pi},
        {"0", "3", bcd_const_half_pi},
        // Below the origin: pi/2 from the arc tangent turned on by pi, inside [0, 2 pi).
        {"0", "-3", sum(bcd_const_half_pi, bcd_const_pi)},
        // The origin has no angle: pi/2 marked invalid.
        {"0", "0", flagged(bcd_const_half_pi, bcd_flag_invalid)},
    };
    for (const PolarExact& c : cases) {
        const BcdReal p = num(c.p);
        const BcdReal q = num(c.q);
        BcdReal r;
        bcd_polar_angle(&p, &q, &r);
        EXPECT_EQ(hex(r), hex(c.expected)) << "(" << c.p << ", " << c.q << ")";
    }
}

TEST(InvTrigSpecialValues, HypotOfExactCases)
{
    // Signs of the legs vanish, and a zero leg leaves the magnitude of the other. The square of
    // 2.5e-300 is 6.25e-600, still well inside the four-digit exponent range.
    const struct {
        const char* a;
        const char* b;
        const char* expected;
    } cases[] = {{"3", "4", "5"}, {"0", "0", "0"}, {"-3", "0", "3"}, {"0", "-2.5e-300", "2.5e-300"}};
    for (const auto& c : cases) {
        const BcdReal a = num(c.a);
        const BcdReal b = num(c.b);
        BcdReal r;
        bcd_hypot(&a, &b, &r);
        EXPECT_EQ(hex(r), hex(num(c.expected))) << "hypot(" << c.a << ", " << c.b << ")";
    }
}

}  // namespace
