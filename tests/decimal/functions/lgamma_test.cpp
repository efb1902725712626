// Log-gamma by Stirling's series: the reference vectors digit for digit, the generated
// coefficient table against exact values, and the accuracy the unshifted series gives.
#include "decimal/functions/lgamma.h"

#include <string>

#include <gtest/gtest.h>

#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/lgamma_series.h"
#include "tests/support/reference.h"
#include "tests/support/vectors.h"

namespace {

TEST(LgammaVectors, MatchDigitForDigit) { expect_unary_vectors("log10.txt", "lgamma", bcd_lgamma); }

TEST(LgammaTable, EntriesAreTheStirlingCoefficientsRoundedTo58Digits)
{
    // Exact values to 66 digits: 1/12, -1/360, 1/1260, -1/1680, 1/1188, -691/360360, and the
    // last used and the last stored entry. Rounded to 58 digits an entry is within half a unit
    // of its last digit, so it shares 58 digits with the exact value.
    const struct {
        int j;
        const char* exact;
    } cases[] = {
        {0, "8.33333333333333333333333333333333333333333333333333333333333333333e-2"},
        {1, "-2.77777777777777777777777777777777777777777777777777777777777777778e-3"},
        {2, "7.93650793650793650793650793650793650793650793650793650793650793651e-4"},
        {3, "-5.95238095238095238095238095238095238095238095238095238095238095238e-4"},
        {4, "8.41750841750841750841750841750841750841750841750841750841750841751e-4"},
        {5, "-1.91752691752691752691752691752691752691752691752691752691752691753e-3"},
        {27, "-9.25284717612041630723024234834762277951933124346917450365726227795e+26"},
        {38, "2.08173565220895654624248082412635623113173432641499791893358801135e+49"},
    };
    for (const auto& c : cases) EXPECT_GE(agreeing_digits(bcd_stirling_table[c.j], c.exact), 58) << "entry " << c.j;
}

TEST(LgammaAccuracy, AgreesWithHighPrecisionValuesAsFarAsTheSeriesAllows)
{
    expect_agreeing_digits("invtrig_hyper_lgamma.txt", "lgamma", bcd_lgamma);
    // The worked value at 100, given to 45 digits.
    const BcdReal x = num("100");
    BcdReal r;
    bcd_lgamma(&x, &r);
    EXPECT_GE(agreeing_digits(r, "359.134205369575398776044010460286909612621718"), 45);
}

TEST(LgammaCore, LeavesTheValueInBothAAndR)
{
    bcd_reg_a = num("50");
    bcd_lgamma_core();
    EXPECT_EQ(record_to_hex(bcd_reg_a), record_to_hex(bcd_reg_r));
    EXPECT_GE(agreeing_digits(bcd_reg_r, "1.44565743946344886008918443062968971574985172847365258396649987590e+2"), 56);
}

}  // namespace
