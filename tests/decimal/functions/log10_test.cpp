// Decimal logarithm and power of ten: the reference vectors digit for digit, accuracy against
// high-precision values, exact powers and the saturation limits.
#include "decimal/functions/log10.h"

#include <string>

#include <gtest/gtest.h>

#include "decimal/format/constants.h"
#include "tests/support/reference.h"
#include "tests/support/vectors.h"

namespace {

// Both directions of the decimal logarithm run through one table of names and functions, first
// against stored vectors and then against high-precision values. The two fixtures are separate
// files, and the table name selects the rows in each. A last test compares exact records where
// rounding must leave no trace or where the result reaches the ends of the number range.
const NamedUnary decimal_ops[] = {{"log10", bcd_log10}, {"pow10", bcd_pow10}};

TEST(Log10Vectors, MatchDigitForDigit)
{
    for (const NamedUnary& op : decimal_ops) expect_unary_vectors("log10.txt", op.name, op.fn);
}

TEST(Log10Accuracy, AgreesWithHighPrecisionValues)
{
    for (const NamedUnary& op : decimal_ops) expect_agreeing_digits("invtrig_hyper_lgamma.txt", op.name, op.fn);
}

TEST(Log10SpecialValues, ExactValuesAndLimits)
{
    const BcdReal invalid_zero = record_with_flags(bcd_const_zero, bcd_flag_invalid);
    // Powers of ten must give whole numbers with no stray last digit, although the route goes
    // through ln. For log10 0 the -max from ln has to come through unscaled: divided by ln 10 it
    // would shrink to about -4.3e9999. The largest exponent is 9999, so 10^10001 lies just past
    // the range and saturates, and 10^-10001 falls to zero; 30000 and -30000 lie far outside.
    const ExactUnaryCase cases[] = {
        {bcd_log10, "log10 1", num("1"), bcd_const_zero},
        {bcd_log10, "log10 10", num("10"), bcd_const_one},
        {bcd_log10, "log10 1000", num("1000"), num("3")},
        {bcd_log10, "log10 1e-40", num("1e-40"), num("-40")},
        {bcd_log10, "log10 0 (passed on from ln)", num("0"), bcd_const_neg_max},
        {bcd_log10, "log10 -1 (passed on from ln)", num("-1"), invalid_zero},
        {bcd_pow10, "10^0", num("0"), bcd_const_one},
        {bcd_pow10, "10^2", num("2"), num("100")},
        {bcd_pow10, "10^-3", num("-3"), num("0.001")},
        {bcd_pow10, "10^+max", bcd_const_max, bcd_const_max},
        {bcd_pow10, "10^-max", bcd_const_neg_max, bcd_const_zero},
        {bcd_pow10, "10^30000 (by the comparison)", num("30000"), bcd_const_max},
        {bcd_pow10, "10^10001 (by the exponential)", num("10001"), bcd_const_max},
        {bcd_pow10, "10^-10001", num("-10001"), bcd_const_zero},
        {bcd_pow10, "10^-30000", num("-30000"), bcd_const_zero},
    };
    expect_exact_results(cases);
}

}  // namespace
