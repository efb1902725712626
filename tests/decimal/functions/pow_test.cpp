// Power and polynomial evaluation: the reference vectors digit for digit, every special case of
// zero bases, zero exponents and negative bases, and the accuracy against high-precision values.
#include "decimal/functions/pow.h"

#include <string>

#include <gtest/gtest.h>

#include "decimal/core/multiply.h"
#include "decimal/format/constants.h"
#include "tests/support/reference.h"
#include "tests/support/vectors.h"

namespace {

// Power tests go through this wrapper and polynomial tests call bcd_poly directly. The power tests
// cover stored vectors, a table of special cases and bounded error against high-precision values.
// The polynomial tests fix the coefficient order, the order of factors in the product and the use
// of one record as both point and result, which callers may depend on.
BcdReal pow_of(const BcdReal& x, const BcdReal& y) { return result_of(bcd_pow, x, y); }

TEST(Pow, ReferenceVectors)
{
    for (const VectorCase& c : load_vectors("pow.txt", "pow"))
        EXPECT_EQ(hex(pow_of(record_from_hex(c.args[0]), record_from_hex(c.args[1]))), c.result)
            << "pow.txt line " << c.line;
}

TEST(Pow, SpecialCases)
{
    const BcdReal invalid_zero = record_with_flags(bcd_const_zero, bcd_flag_invalid);
    const BcdReal signed_zero = record_with_flags(bcd_const_zero, bcd_flag_sign);
    // The sign for a negative base comes from the units digit of the exponent. In 5e57 that digit
    // is the 58th and last one stored, a zero, so the power is even; in 1e60 it lies beyond the
    // stored digits and also counts as even. Since 33221 log10 2 is about 10000.5, both 33220 and
    // 33221 overflow and parity alone picks the sign. A base of 1 survives the exponent 1e9999
    // because ln 1 is exactly zero.
    const struct {
        const char* x;
        const char* y;
        BcdReal expected;
    } cases[] = {
        // powers of zero, the zero exponent
        {"0", "0", bcd_const_one},
        {"0", "3", bcd_const_zero},
        {"0", "0.5", bcd_const_zero},
        {"0", "-2", bcd_const_max},
        {"0", "-3", bcd_const_max},
        {"5", "0", bcd_const_one},
        {"-5", "0", bcd_const_one},
        // exact through the exponential
        {"10", "2", record_from_text("100")},
        {"10", "-3", record_from_text("0.001")},
        {"1", "1e9999", bcd_const_one},
        // negative bases: an integer exponent is needed, its units digit gives the sign
        {"-2", "0.5", invalid_zero},
        {"-2", "1.5", invalid_zero},
        {"-2", "1e-5", invalid_zero},
        {"-2", "1000000000000000000000000000000000000000000000.5", invalid_zero},
        {"-1", "12345678901", bcd_const_minus_one},
        {"-1", "2e40", bcd_const_one},
        {"-1", "1000000000000000000000000000000000000000000000000000000003", bcd_const_minus_one},
        {"-1", "5e57", bcd_const_one},
        {"-1", "1e60", bcd_const_one},
        {"-1", "-7", bcd_const_minus_one},
        // overflow and underflow keep the sign of an odd power
        {"-2", "33221", bcd_const_neg_max},
        {"-2", "33220", bcd_const_max},
        {"-2", "-33221", signed_zero},
        {"-2", "-33220", bcd_const_zero},
        {"2", "-33221", bcd_const_zero},
        {"1e9999", "1e9999", bcd_const_max},
        {"1e-9999", "1e9999", bcd_const_zero},
        {"-1e9999", "3", bcd_const_neg_max},
        {"2", "1e-9999", bcd_const_one},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(pow_of(record_from_text(c.x), record_from_text(c.y))), hex(c.expected)) << c.x << " ^ " << c.y;
}

TEST(Pow, AccuracyOnEveryPath)
{
    expect_within_ulps("log_exp_pow.txt", "pow",
                       [](const std::vector<BcdReal>& args) { return pow_of(args[0], args[1]); });
}

TEST(Poly, HornerSteps)
{
    // Coefficients run from the constant term upwards, and n is the degree, so the array holds n +
    // 1 records. The cubic at -2 goes 4, then 4(-2) + 3 = -5, then -5(-2) + 2 = 12, then 12(-2) +
    // 1 = -23. The quadratic has its roots at 1 and 0.5, where the steps must cancel to a plain
    // zero.
    const BcdReal linear[] = {record_from_text("3"), record_from_text("2")};
    const BcdReal quadratic[] = {record_from_text("1"), record_from_text("-3"), record_from_text("2")};
    const BcdReal cubic[] = {record_from_text("1"), record_from_text("2"), record_from_text("3"),
                             record_from_text("4")};
    const struct {
        const BcdReal* c;
        std::int32_t n;
        const char* x;
        const char* expected;
    } cases[] = {
        {linear, 1, "5", "13"},    {quadratic, 2, "1", "0"},  {quadratic, 2, "0.5", "0"},
        {quadratic, 2, "3", "10"}, {cubic, 3, "0.5", "3.25"}, {cubic, 3, "-2", "-23"},
    };
    for (const auto& c : cases) {
        const BcdReal x = record_from_text(c.x);
        BcdReal got;
        bcd_poly(c.c, &x, &got, c.n);
        EXPECT_EQ(hex(got), hex(record_from_text(c.expected))) << "degree " << c.n << " at " << c.x;
    }
}

// The point is operand A of the first product: for these factors the two orders round differently.
TEST(Poly, PointIsTheFirstFactor)
{
    const BcdReal x = record_from_text("3.315374004198552146672082596553581895810003150510509354018");
    // With a zero constant term the final addition changes nothing, so the result is the bare
    // product and shows its rounding.
    const BcdReal c[] = {bcd_const_zero,
                         record_from_text("3.847567783961226893614137043928186250456921603573562774673")};
    BcdReal x_first;
    BcdReal c_first;
    bcd_mul(&x, &c[1], &x_first);
    bcd_mul(&c[1], &x, &c_first);
    // If both orders gave the same digits, the last check would pass for either one and prove
    // nothing, so the test stops here.
    ASSERT_NE(hex(x_first), hex(c_first)) << "the factors no longer tell the orders apart";
    BcdReal got;
    bcd_poly(c, &x, &got, 1);
    EXPECT_EQ(hex(got), hex(x_first));
}

TEST(Poly, ResultMayBeThePoint)
{
    const BcdReal c[] = {record_from_text("1"), record_from_text("2"), record_from_text("3"), record_from_text("4")};
    BcdReal x = record_from_text("0.5");
    // The point is needed at every step, so the result may be stored only after the last one. The
    // running value is 5, then 4.5, then 3.25; had the 5 overwritten x, the second step would give
    // 5 * 5 + 2 = 27.
    bcd_poly(c, &x, &x, 3);
    EXPECT_EQ(hex(x), hex(record_from_text("3.25")));
}

}  // namespace
