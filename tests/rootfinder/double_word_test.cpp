// The double-word evaluation against the compensated one: at random points and at points where
// the polynomial nearly vanishes, its value lies within its error bound of the exact value, the
// bound stays far below the backward check's threshold, size and magnitude bound what they
// claim, and inputs outside its premises are refused.
#include "rootfinder/double_word.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "rootfinder/complex_ops.h"
#include "rootfinder/evaluate.h"
#include "tests/support/records.h"

namespace {

// order + 1 random coefficients of exponents within -7 ... 7 and a point y with parts between 1
// and 10, real in every third case; `vanishing` moves the last two coefficients so that q(y) is
// zero to within the 58-digit rounding (for a real y the last one alone).
struct Case {
    ScaledPolynomial q;
    ComplexBcd y;
};

Case random_case(std::mt19937_64& rng, int trial, bool vanishing)
{
    Case c;
    c.q.order = 3 + static_cast<int>(rng() % 17);
    for (int i = 0; i <= c.q.order; ++i) c.q.coefficients[i] = random_normalised(rng, 7);
    c.y = {random_normalised(rng, 0), trial % 3 ? random_normalised(rng, 0) : BcdReal()};
    if (vanishing) {
        const ComplexBcd v = evaluate_plain(c.q, c.y, false, false).value;
        const int n = c.q.order;
        if (trial % 3) {
            const BcdReal alpha = v.im / c.y.im;
            c.q.coefficients[n - 1] = c.q.coefficients[n - 1] - alpha;
            c.q.coefficients[n] = c.q.coefficients[n] - (v.re - alpha * c.y.re);
        } else {
            c.q.coefficients[n] = c.q.coefficients[n] - v.re;
        }
    }
    return c;
}

double value_of(const BcdReal& x) { return bcd_to_double(x); }

}  // namespace

TEST(DoubleWordEvaluation, ValueLiesWithinItsBoundOfTheExactValue)
{
    std::mt19937_64 rng(71);
    double worst = 0;  // the largest ratio of the deviation to the bound
    for (int trial = 0; trial < 600; ++trial) {
        const Case c = random_case(rng, trial, trial % 2 == 0);
        const DoubleWordValue v = evaluate_double_word(double_word_polynomial(c.q), c.y);
        ASSERT_TRUE(v.bounded) << trial;
        const PolynomialValue exact = evaluate_polynomial(c.q.coefficients, c.q.order, c.y);
        ASSERT_TRUE(exact.bounded);
        // Both deviations from the exact value, the compensated value's bound and the doubles'
        // conversions of its parts (within 2^-53 each) taken against the double word's bound.
        const double re = value_of(exact.value.re), im = value_of(exact.value.im);
        const double deviation = __builtin_fabs(v.re - re) + __builtin_fabs(v.im - im);
        const double allowed =
            v.error + value_of(exact.error_bound) + 0x1p-52 * (__builtin_fabs(re) + __builtin_fabs(im));
        EXPECT_LE(deviation, allowed) << "trial " << trial << ", order " << c.q.order;
        if (deviation / v.error > worst) worst = deviation / v.error;
        // The bound serves the backward check (threshold 1E-20 of the size): the conversions'
        // 1E-29 per record and the double words' 2^-102 per operation, some 1E-27 of the terms,
        // and the rounding of the value's parts to doubles.
        EXPECT_LT(v.error, 1e-26 * v.magnitude + 0x1p-51 * (__builtin_fabs(v.re) + __builtin_fabs(v.im))) << trial;
    }
    // The bound is not loose by orders of magnitude: the conversions' errors reach it in part.
    EXPECT_GT(worst, 1e-3);
}

TEST(DoubleWordEvaluation, SizeAndMagnitudeBoundTheTermsOfTheRecords)
{
    std::mt19937_64 rng(73);
    for (int trial = 0; trial < 300; ++trial) {
        const Case c = random_case(rng, trial, false);
        const DoubleWordValue v = evaluate_double_word(double_word_polynomial(c.q), c.y);
        ASSERT_TRUE(v.bounded);
        const double size = value_of(plain_size(c.q, c.y));
        EXPECT_NEAR(v.size / size, 1, 1e-12) << trial;
        const BcdReal modulus = fabs(c.y.re) + fabs(c.y.im);
        BcdReal sum = fabs(c.q.coefficients[0]);
        for (int i = 1; i <= c.q.order; ++i) sum = sum * modulus + fabs(c.q.coefficients[i]);
        EXPECT_GE(v.magnitude, value_of(sum)) << trial;
        EXPECT_LT(v.magnitude, value_of(sum) * (1 + 1e-12)) << trial;
    }
}

TEST(DoubleWordEvaluation, InputsOutsideItsPremisesAreRefused)
{
    std::mt19937_64 rng(79);
    const Case base = random_case(rng, 1, false);
    ASSERT_TRUE(evaluate_double_word(double_word_polynomial(base.q), base.y).bounded);
    BcdReal stray{};  // a first byte of zero with digits after it
    stray.mantissa[3] = 0x45;
    const struct {
        const char* what;
        int index;  // the coefficient replaced; -1 the real part of y, -2 its imaginary part
        BcdReal record;
    } cases[] = {
        {"coefficient below 1E-250", 2, num("9.99e-251")},
        {"coefficient of exponent 30", 0, num("1e30")},
        {"real part of exponent 3", -1, num("1e3")},
        {"imaginary part below 1E-250", -2, num("-5e-260")},
        {"saturated coefficient", 1, bcd_const_max},
        {"coefficient with other flags", 1, record_with_flags(num("2"), 0x10)},
        {"zero with stray digits", 3, stray},
    };
    for (const auto& t : cases) {
        Case c = base;
        (t.index == -1 ? c.y.re : t.index == -2 ? c.y.im : c.q.coefficients[t.index]) = t.record;
        EXPECT_FALSE(evaluate_double_word(double_word_polynomial(c.q), c.y).bounded) << t.what;
    }
    Case edge = base;
    edge.q.coefficients[2] = num("1e-250");
    edge.q.coefficients[0] = num("-9.9e29");
    edge.y.im = BcdReal();
    EXPECT_TRUE(evaluate_double_word(double_word_polynomial(edge.q), edge.y).bounded)
        << "exponents at the ends of the premises";
    edge.q.order = max_refine_order + 1;
    EXPECT_FALSE(evaluate_double_word(double_word_polynomial(edge.q), edge.y).bounded) << "order 20";
}
