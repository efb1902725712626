// Natural logarithm and decimal exponent: the reference vectors digit for digit, the special
// values, and the accuracy of every path against high-precision values.
#include "decimal/functions/log.h"

#include <string>

#include <gtest/gtest.h>

#include "decimal/core/multiply.h"
#include "decimal/format/constants.h"
#include "tests/support/reference.h"
#include "tests/support/vectors.h"

namespace {

// The tests reach the logarithm through this wrapper, which returns the result as a value so that
// calls can be nested in comparisons. Vectors, special values and exact powers of ten are compared
// as whole records in hex, while the accuracy test allows a small distance from the true value.
// The decimal exponent function is tested separately at the end, as it writes through an output
// pointer.
BcdReal log_of(const BcdReal& x) { return result_of(bcd_log, x); }

TEST(Log, ReferenceVectors)
{
    for (const VectorCase& c : load_vectors("log.txt", "log"))
        EXPECT_EQ(hex(log_of(record_from_hex(c.args[0]))), c.result) << "log.txt line " << c.line;
}

TEST(Log, SpecialValues)
{
    const BcdReal invalid_zero = record_with_flags(bcd_const_zero, bcd_flag_invalid);
    const BcdReal minus_ln10 = record_with_flags(bcd_const_ln10, bcd_flag_sign);
    // A zero with the sign flag gives an invalid zero and not -max, so the sign has to decide
    // before the zero check does. The value for 0.5 shows cutting instead of rounding: ln 2 goes
    // on ...5412068, so rounding to 58 digits would end in 07, not 06.
    const struct {
        BcdReal x;
        BcdReal expected;
        const char* what;
    } cases[] = {
        {bcd_const_zero, bcd_const_neg_max, "ln 0 is -max"},
        {record_from_text("-2"), invalid_zero, "negative argument"},
        {record_with_flags(bcd_const_zero, bcd_flag_sign), invalid_zero, "a zero with the sign flag is negative"},
        {bcd_const_neg_max, invalid_zero, "-max"},
        {bcd_const_one, bcd_const_zero, "ln 1 is exactly zero"},
        {record_from_text("10"), bcd_const_ln10, "ln 10"},
        {record_from_text("0.1"), minus_ln10, "ln 0.1"},
        {record_from_text("0.5"), record_from_text("-0.6931471805599453094172321214581765680755001343602552541206"),
         "ln 0.5 is row 0 cut to 58 digits"},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(log_of(c.x)), hex(c.expected)) << c.what;
}

// 10^n takes the series with t = 1, whose part is exactly zero, so ln 10^n is the product n ln 10,
// with n formed exactly at every exponent.
TEST(Log, PowersOfTenAreMultiplesOfLn10)
{
    for (const char* n : {"1", "2", "57", "999", "1000", "9999", "-1", "-58", "-1000", "-9999"}) {
        const BcdReal x = record_from_text(std::string("1e") + n);
        const BcdReal k = record_from_text(n);
        BcdReal expected;
        // The operand order is part of the expectation, because bcd_mul can round differently when
        // its factors are swapped.
        bcd_mul(&k, &bcd_const_ln10, &expected);
        EXPECT_EQ(hex(log_of(x)), hex(expected)) << "ln 1e" << n;
    }
}

TEST(Log, SaturatedFlagIsNotLookedAt)
{
    // Both arguments have the same digits and exponent and differ in flags. The logarithm of the
    // maximum is an ordinary number near 23025.85, so its result must carry no flag at all.
    const BcdReal nines = record_with_flags(bcd_const_max, 0);
    EXPECT_EQ(hex(log_of(bcd_const_max)), hex(log_of(nines)));
    EXPECT_EQ(log_of(bcd_const_max).flags, 0);
}

TEST(Log, AccuracyOnEveryPath)
{
    expect_within_ulps("log_exp_pow.txt", "log", [](const std::vector<BcdReal>& args) { return log_of(args[0]); });
}

TEST(Exponent, IsTheSignedDecimalExponent)
{
    // The digits of the argument play no part: 3.2e-45 gives -45. The result is itself a
    // normalized number, so -45 is stored as -4.5e1, with the sign on the value and not on its
    // exponent. Zero gives 0.
    const struct {
        const char* x;
        const char* expected;
    } cases[] = {
        {"7", "0"},           {"0", "0"},     {"3.2e-45", "-45"},   {"1.5e-3", "-3"},
        {"4.2e1234", "1234"}, {"5e10", "10"}, {"1e-9999", "-9999"}, {"6e9000", "9000"},
    };
    for (const auto& c : cases) {
        const BcdReal x = record_from_text(c.x);
        BcdReal got;
        bcd_exponent(&x, &got);
        EXPECT_EQ(hex(got), hex(record_from_text(c.expected))) << "exponent of " << c.x;
    }
    BcdReal got;
    bcd_exponent(&bcd_const_max, &got);
    EXPECT_EQ(hex(got), hex(record_from_text("9999")));
}

}  // namespace
