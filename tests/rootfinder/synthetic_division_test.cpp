// Synthetic division by a quadratic and the K-polynomial recurrences: the division itself, the
// three cases of calc_scalars with their boundaries, the forms of next_k_polynomial and the
// special results of new_estimate.
#include "rootfinder/synthetic_division.h"

#include "tests/rootfinder/state_fixture.h"

using SyntheticDivision = RootFinderStateTest;

TEST_F(SyntheticDivision, DividesByTheQuadratic)
{
    // x^3 - 6x^2 + 11x - 6 = (x^2 - 3x + 2)(x - 3), no remainder.
    const BcdReal p[] = {BcdReal(1.0), BcdReal(-6.0), BcdReal(11.0), BcdReal(-6.0)};
    BcdReal q[4], a, b;
    quadratic_synthetic_division(3, BcdReal(-3.0), BcdReal(2.0), p, q, a, b);
    EXPECT_EQ(texts(q, 4), texts({1, -3, 0, 0}));
    EXPECT_EQ(text_of(a), text_of(0.0));
    EXPECT_EQ(text_of(b), text_of(0.0));

    // x^4 + 2x^3 + 3x^2 + 4x + 5 = (x^2 + x + 1)(x^2 + x + 1) + 2 (x + 1) + 2: b (x + u) + a with
    // b = 2, a = 2, both also in the last two places of q.
    const BcdReal p4[] = {BcdReal(1.0), BcdReal(2.0), BcdReal(3.0), BcdReal(4.0), BcdReal(5.0)};
    BcdReal q4[5];
    quadratic_synthetic_division(4, BcdReal(1.0), BcdReal(1.0), p4, q4, a, b);
    EXPECT_EQ(texts(q4, 5), texts({1, 1, 1, 2, 2}));
    EXPECT_EQ(text_of(b), text_of(2.0));
    EXPECT_EQ(text_of(a), text_of(2.0));
}

TEST_F(SyntheticDivision, LastIndexOneWritesTwoPlaces)
{
    const BcdReal p[] = {BcdReal(2.0), BcdReal(5.0)};
    BcdReal q[3] = {BcdReal(9.0), BcdReal(9.0), BcdReal(9.0)};
    BcdReal a, b;
    quadratic_synthetic_division(1, BcdReal(3.0), BcdReal(7.0), p, q, a, b);
    EXPECT_EQ(text_of(b), text_of(2.0));
    EXPECT_EQ(text_of(a), text_of(-1.0));  // 5 - 2 * 3
    EXPECT_EQ(texts(q, 3), texts({2, -1, 9}));
}

TEST_F(SyntheticDivision, CalcScalarsCases)
{
    RootFinderState& st = root_finder_state;
    set_poly({1, 0, 0, 1});
    st.rem_a = 3.0;
    st.rem_b = 5.0;
    st.quad_u = 0.0;
    st.quad_v = 1.0;

    // K = x^2 + x + 3 over x^2 + 1: d = 1, c = 2, so |d| < |c|.
    set_k({1, 1, 3});
    EXPECT_EQ(calc_scalars(), ScalarCase::divided_by_c);
    EXPECT_EQ(texts({st.rem_c, st.rem_d}), texts({2, 1}));
    EXPECT_EQ(text_of(st.coef_e), text_of(1.5));
    EXPECT_EQ(text_of(st.coef_f), text_of(0.5));
    EXPECT_EQ(text_of(st.coef_g), text_of(0.0));
    EXPECT_EQ(text_of(st.coef_h), text_of(5.0));
    EXPECT_EQ(text_of(st.coef_a3), text_of(17.0));  // 3 * 1.5 + (5 / 2 + 0) * 5
    EXPECT_EQ(text_of(st.coef_a1), text_of(3.5));   // 5 - 3 * (1 / 2)
    EXPECT_EQ(text_of(st.coef_a7), text_of(5.5));   // (3 + 0) + 5 * 0.5

    // K = x^2 + x + 2: |c| = |d| = 1 divides by d.
    set_k({1, 1, 2});
    EXPECT_EQ(calc_scalars(), ScalarCase::divided_by_d);
    EXPECT_EQ(text_of(st.coef_e), text_of(3.0));
    EXPECT_EQ(text_of(st.coef_f), text_of(1.0));
    EXPECT_EQ(text_of(st.coef_g), text_of(0.0));
    EXPECT_EQ(text_of(st.coef_h), text_of(5.0));
    EXPECT_EQ(text_of(st.coef_a3), text_of(34.0));  // (3 + 0) * 3 + 5 * (5 / 1)
    EXPECT_EQ(text_of(st.coef_a1), text_of(2.0));   // 5 * 1 - 3
    EXPECT_EQ(text_of(st.coef_a7), text_of(8.0));   // (1 + 0) * 3 + 5
}

TEST_F(SyntheticDivision, NegligibleRemaindersAreANearFactor)
{
    RootFinderState& st = root_finder_state;
    set_poly({1, 0, 0, 1});
    st.quad_u = 0.0;
    st.coef_e = st.coef_f = st.coef_g = st.coef_h = st.coef_a1 = st.coef_a3 = st.coef_a7 = 42.0;

    // K = x^2 + 1 over x^2 + (1 - 1E-48): d = 0 and c = 1E-48, exactly |(K[2] * 100) * eta|.
    // The test is strict, so this is still negligible and the scalars keep their values.
    set_k({1, 0, 1});
    bcd_from_string("0.999999999999999999999999999999999999999999999999", &st.quad_v);
    const ScalarCase at_bound = calc_scalars();
    EXPECT_EQ(text_of(st.rem_c), text_of("1e-48"));
    EXPECT_EQ(at_bound, ScalarCase::near_factor);
    EXPECT_EQ(texts({st.coef_e, st.coef_f, st.coef_g, st.coef_h, st.coef_a1, st.coef_a3, st.coef_a7}),
              texts({42, 42, 42, 42, 42, 42, 42}));

    // c = 2E-48 is above the bound.
    bcd_from_string("0.999999999999999999999999999999999999999999999998", &st.quad_v);
    EXPECT_EQ(calc_scalars(), ScalarCase::divided_by_c);

    // An exact factor: K = (x^2 + 1)(x^2 - 2x + 3) = x^4 - 2x^3 + 4x^2 - 2x + 3, n = 5. The next
    // K is the unscaled shift 0, 0, QK[0 ... n - 3].
    set_poly({1, 0, 0, 0, 0, 1});
    set_k({1, -2, 4, -2, 3});
    st.quad_v = 1.0;
    const ScalarCase factor = calc_scalars();
    EXPECT_EQ(factor, ScalarCase::near_factor);
    next_k_polynomial(factor);
    EXPECT_EQ(texts(st.k_poly, 5), texts({0, 0, 1, -2, 3}));
    const QuadraticFactor estimate = new_estimate(factor);
    EXPECT_EQ(texts({estimate.u, estimate.v}), texts({0, 0}));
}

TEST_F(SyntheticDivision, NextKPolynomialForms)
{
    RootFinderState& st = root_finder_state;
    set_poly({1, 0, 0, 0});
    // QP = 1, 2, 3 and QK = 4 as the last divisions left them.
    st.quot_poly[0] = 1.0;
    st.quot_poly[1] = 2.0;
    st.quot_poly[2] = 3.0;
    st.k_quot[0] = 4.0;
    // The reference r is a except in case divided_by_c, where it is b: the bounds (|r| eta) 10
    // are 1 and 2.
    st.rem_a = 1e49;
    st.rem_b = 2e49;
    struct Case {
        ScalarCase scalar_case;
        double a1;
        std::vector<double> k;
        double a7, a3;  // as stored afterwards
    } cases[] = {
        // |a1| equal to the bound is negligible (the test is not strict): the unscaled form
        // K = 0, -a7 QP[0], a3 QK[0] - a7 QP[1].
        {ScalarCase::divided_by_d, 1.0, {0, -3, 2}, 3.0, 2.0},
        {ScalarCase::divided_by_c, 2.0, {0, -3, 2}, 3.0, 2.0},
        // Above it: a7 and a3 divided by a1 in place, then
        // K = QP[0], QP[1] - a7 QP[0], (a3 QK[0] - a7 QP[1]) + QP[2].
        {ScalarCase::divided_by_d, 2.0, {1, 0.5, 4}, 1.5, 1.0},
    };
    for (const auto& c : cases) {
        st.coef_a1 = c.a1;
        st.coef_a3 = 2.0;
        st.coef_a7 = 3.0;
        next_k_polynomial(c.scalar_case);
        const int which = static_cast<int>(c.scalar_case);
        EXPECT_EQ(texts(st.k_poly, 3), texts(c.k)) << which << " " << c.a1;
        EXPECT_EQ(text_of(st.coef_a7), text_of(c.a7)) << which << " " << c.a1;
        EXPECT_EQ(text_of(st.coef_a3), text_of(c.a3)) << which << " " << c.a1;
    }
}

TEST_F(SyntheticDivision, NewEstimateWithAndWithoutDenominator)
{
    RootFinderState& st = root_finder_state;
    // K[n-1] = 0 gives t1 = 0 and t2 = -K[n-2] / P[n] = 1, so w4 = w1 = v t2 a1 = a1 and
    // den = r2 - a1 with r2 = c + (u + v f) d = c.
    set_poly({1, 0, 0, 1});
    set_k({0, -1, 0});
    st.quad_u = 0.0;
    st.quad_v = 1.0;
    st.rem_a = st.rem_b = st.rem_d = 0.0;
    st.coef_f = st.coef_g = st.coef_h = st.coef_a3 = 0.0;
    st.coef_a1 = 2.0;
    st.coef_a7 = 4.0;

    st.rem_c = 2.0;  // den = 0
    const QuadraticFactor none = new_estimate(ScalarCase::divided_by_c);
    EXPECT_EQ(texts({none.u, none.v}), texts({0, 0}));

    st.rem_c = 3.0;  // den = 1: new_u = u - (0 + v (0 + t2 a7)) = -4, new_v = v (1 + a1) = 3
    const QuadraticFactor next = new_estimate(ScalarCase::divided_by_c);
    EXPECT_EQ(texts({next.u, next.v}), texts({-4, 3}));
}
