// The plain evaluation at a real point takes real Horner steps: its records must be those of the
// complex steps, value and derivative, for random polynomials and points of either sign.
#include "rootfinder/scaled_polynomial.h"

#include <random>

#include <gtest/gtest.h>

#include "rootfinder/complex_ops.h"
#include "tests/support/records.h"

TEST(PlainEvaluation, RealPointsGiveTheRecordsOfTheComplexSteps)
{
    std::mt19937_64 rng(61);
    for (int trial = 0; trial < 300; ++trial) {
        ScaledPolynomial q;
        q.order = 1 + static_cast<int>(rng() % 19);
        for (int i = 0; i <= q.order; ++i)
            q.coefficients[i] = trial % 7 == 0 && i % 3 == 1 ? BcdReal() : random_normalised(rng, 19);
        const ComplexBcd y{trial % 11 == 0 ? BcdReal() : random_normalised(rng, 1), BcdReal()};
        ComplexBcd value{q.coefficients[0], BcdReal()}, derivative{};
        for (int i = 1; i <= q.order; ++i) {
            derivative = derivative * y + value;
            value = value * y + ComplexBcd{q.coefficients[i], BcdReal()};
        }
        const PlainValue v = evaluate_plain(q, y, true);
        ASSERT_EQ(hex(v.value.re), hex(value.re)) << "trial " << trial;
        ASSERT_EQ(hex(v.value.im), hex(value.im)) << "trial " << trial;
        ASSERT_EQ(hex(v.derivative.re), hex(derivative.re)) << "trial " << trial;
        ASSERT_EQ(hex(v.derivative.im), hex(derivative.im)) << "trial " << trial;
        EXPECT_EQ(hex(evaluate_plain(q, y, false).value.re), hex(value.re));
    }
}
