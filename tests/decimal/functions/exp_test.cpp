// Exponential: the reference vectors digit for digit, the exact values and the saturation limits,
// and the accuracy of every path against high-precision values.
#include "decimal/functions/exp.h"

#include <string>

#include <gtest/gtest.h>

#include "decimal/core/divide.h"
#include "decimal/format/constants.h"
#include "tests/support/reference.h"
#include "tests/support/vectors.h"

namespace {

BcdReal exp_of(const BcdReal& x) { return result_of(bcd_exp, x); }

BcdReal negated(BcdReal r)
{
    r.flags ^= bcd_flag_sign;
    return r;
}

TEST(Exp, ReferenceVectors)
{
    for (const VectorCase& c : load_vectors("exp.txt", "exp"))
        EXPECT_EQ(hex(exp_of(record_from_hex(c.args[0]))), c.result) << "exp.txt line " << c.line;
}

// An integer quotient x / ln 10 leaves r = 0 and gives exactly 10^k; digits of r beyond the 66th
// place vanish.
TEST(Exp, ExactValues)
{
    const struct {
        BcdReal x;
        const char* expected;
    } cases[] = {
        {bcd_const_zero, "1"},
        {record_from_text("1e-100"), "1"},
        {record_from_text("-1e-100"), "1"},
        {record_from_text("1e-9999"), "1"},
        {record_from_text("-1e-9999"), "1"},
        {bcd_const_ln10, "10"},
        {negated(bcd_const_ln10), "0.1"},
        {record_from_text("6.907755278982137052053974364053092622803304465886318928099"), "1000"},
        {record_from_text("-6.907755278982137052053974364053092622803304465886318928099"), "0.001"},
    };
    for (const auto& c : cases) {
        BcdText text;
        bcd_to_text(&c.x, &text);
        EXPECT_EQ(hex(exp_of(c.x)), hex(record_from_text(c.expected))) << "e^" << text.chars;
    }
}

TEST(Exp, NegativeArgumentIsTheReciprocal)
{
    for (const char* word : {"1", "0.25", "57.5", "1000", "23020"}) {
        const BcdReal x = record_from_text(word);
        const BcdReal positive = exp_of(x);
        BcdReal expected;
        bcd_div(&bcd_const_one, &positive, &expected);
        EXPECT_EQ(hex(exp_of(negated(x))), hex(expected)) << "e^-" << word;
    }
}

// |x| >= 10000 ln 10 (k >= 10000) saturates to +max, or zero for x < 0; x < 0 with k = 9999
// gives zero as well. The stored 10000 ln 10, one unit below the product 10000 x ln 10, still
// gives k = 9999.
TEST(Exp, SaturationLimits)
{
    const BcdReal limit = record_from_text("23025.85092994045684017991454684364207601101488628772976033");
    const struct {
        BcdReal x;
        BcdReal expected;
        const char* what;
    } cases[] = {
        {record_from_text("23026"), bcd_const_max, "23026"},
        {limit, bcd_const_max, "10000 x ln 10"},
        {record_from_text("1e102"), bcd_const_max, "1e102"},
        {bcd_const_max, bcd_const_max, "+max"},
        {record_from_text("-23026"), bcd_const_zero, "-23026"},
        {record_from_text("-23025.8"), bcd_const_zero, "-23025.8 (k = 9999)"},
        {record_from_text("-23025"), bcd_const_zero, "-23025 (k = 9999)"},
        {negated(limit), bcd_const_zero, "-10000 x ln 10"},
        {negated(bcd_const_ln10_e4), bcd_const_zero, "-(10000 ln 10, as stored)"},
        {record_from_text("-1e102"), bcd_const_zero, "-1e102"},
        {bcd_const_neg_max, bcd_const_zero, "-max"},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(exp_of(c.x)), hex(c.expected)) << c.what;

    for (const BcdReal& x : {record_from_text("23025"), bcd_const_ln10_e4}) {
        const BcdReal got = exp_of(x);
        EXPECT_EQ(got.flags, 0);
        EXPECT_EQ(got.exponent[0], 0x99);
        EXPECT_EQ(got.exponent[1], 0x99);
    }
}

TEST(Exp, AccuracyOnEveryPath)
{
    expect_within_ulps("log_exp_pow.txt", "exp", [](const std::vector<BcdReal>& args) { return exp_of(args[0]); });
}

}  // namespace
