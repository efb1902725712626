// Hyperbolic functions and their inverses: the reference vectors digit for digit, accuracy against
// high-precision values, the domain tests, the poles and the limits at huge arguments.
#include "decimal/functions/hyperbolic.h"

#include <string>

#include <gtest/gtest.h>

#include "decimal/format/constants.h"
#include "tests/support/reference.h"
#include "tests/support/vectors.h"

namespace {

const NamedUnary hyperbolic_ops[] = {
    {"sinh", bcd_sinh},   {"cosh", bcd_cosh},   {"tanh", bcd_tanh},   {"coth", bcd_coth},
    {"csch", bcd_csch},   {"sech", bcd_sech},   {"asinh", bcd_asinh}, {"acosh", bcd_acosh},
    {"atanh", bcd_atanh}, {"acsch", bcd_acsch}, {"asech", bcd_asech}, {"acoth", bcd_acoth},
};

BcdReal invalid_zero() { return record_with_flags(bcd_const_zero, bcd_flag_invalid); }

TEST(HyperbolicVectors, MatchDigitForDigit)
{
    for (const NamedUnary& op : hyperbolic_ops) expect_unary_vectors("hyper.txt", op.name, op.fn);
}

TEST(HyperbolicAccuracy, AgreesWithHighPrecisionValues)
{
    for (const NamedUnary& op : hyperbolic_ops) expect_agreeing_digits("invtrig_hyper_lgamma.txt", op.name, op.fn);
}

TEST(HyperbolicSpecialValues, ZerosPolesAndDomainErrors)
{
    const ExactUnaryCase cases[] = {
        {bcd_sinh, "sinh 0", num("0"), bcd_const_zero},
        {bcd_cosh, "cosh 0", num("0"), bcd_const_one},
        {bcd_tanh, "tanh 0", num("0"), bcd_const_zero},
        {bcd_sech, "sech 0", num("0"), bcd_const_one},
        {bcd_coth, "coth 0", num("0"), bcd_const_max},
        {bcd_csch, "csch 0", num("0"), bcd_const_max},
        {bcd_acsch, "acsch 0", num("0"), bcd_const_max},
        {bcd_asinh, "asinh 0", num("0"), bcd_const_zero},
        {bcd_acosh, "acosh 1", num("1"), bcd_const_zero},
        {bcd_acosh, "acosh 0.5", num("0.5"), invalid_zero()},
        {bcd_acosh, "acosh -2", num("-2"), invalid_zero()},
        {bcd_asech, "asech 1", num("1"), bcd_const_zero},
        {bcd_asech, "asech 0", num("0"), invalid_zero()},
        {bcd_asech, "asech -0.5", num("-0.5"), invalid_zero()},
        {bcd_asech, "asech 2", num("2"), invalid_zero()},
        {bcd_atanh, "atanh 0", num("0"), bcd_const_zero},
        {bcd_atanh, "atanh 2", num("2"), invalid_zero()},
        {bcd_atanh, "atanh -1.5", num("-1.5"), invalid_zero()},
        // The function is infinite at +-1: the saturated maximum of x's sign.
        {bcd_atanh, "atanh 1", num("1"), bcd_const_max},
        {bcd_atanh, "atanh -1", num("-1"), bcd_const_neg_max},
        {bcd_acoth, "acoth 1", num("1"), invalid_zero()},
        {bcd_acoth, "acoth 0.5", num("0.5"), invalid_zero()},
        {bcd_acoth, "acoth -1", num("-1"), invalid_zero()},
        {bcd_acoth, "acoth 0", num("0"), invalid_zero()},
        // x*x + 1 is x*x, its root |x|, and the sum cancels to zero: ln 0 = -max.
        {bcd_asinh, "asinh -1e30", num("-1e30"), bcd_const_neg_max},
    };
    expect_exact_results(cases);
}

TEST(HyperbolicSpecialValues, TanhAndCothReachTheirLimitOnceTheSumIsHuge)
{
    // 23030 saturates e^x (k >= 10000); 23025 leaves e^x with the exponent +9999, where the
    // quotient would otherwise divide by a number of exponent 9999 and give zero.
    const BcdReal one = bcd_const_one;
    const BcdReal minus_one = num("-1");
    const ExactUnaryCase cases[] = {
        {bcd_tanh, "tanh 23030", num("23030"), one}, {bcd_tanh, "tanh -23030", num("-23030"), minus_one},
        {bcd_tanh, "tanh 23025", num("23025"), one}, {bcd_tanh, "tanh -23025", num("-23025"), minus_one},
        {bcd_tanh, "tanh +max", bcd_const_max, one}, {bcd_tanh, "tanh -max", bcd_const_neg_max, minus_one},
        {bcd_coth, "coth 23030", num("23030"), one}, {bcd_coth, "coth -23025", num("-23025"), minus_one},
    };
    expect_exact_results(cases);
}

}  // namespace
