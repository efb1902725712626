// The variable-shift iterations and the fixed-shift stage on small polynomials whose zeros are
// known: immediate convergence, the early exits, and the stage's set-up.
#include "rootfinder/fixed_shift.h"
#include "rootfinder/quadratic_iteration.h"
#include "rootfinder/real_iteration.h"
#include "rootfinder/synthetic_division.h"

#include <cmath>
#include <random>

#include "tests/rootfinder/state_fixture.h"

using Iterations = RootFinderStateTest;

TEST_F(Iterations, RealIterationAcceptsAnExactZeroAtOnce)
{
    RootFinderState& st = root_finder_state;
    set_poly({1, -6, 11, -6});  // (x - 1)(x - 2)(x - 3)
    set_k({7, 8, 9});
    const RealIterationResult result = real_iteration(BcdReal(2.0));
    EXPECT_EQ(result.zero_count, 1);
    EXPECT_FALSE(result.cluster);
    EXPECT_EQ(text_of(st.small_zero_re), text_of(2.0));
    EXPECT_EQ(text_of(st.small_zero_im), text_of(0.0));
    EXPECT_EQ(texts(st.quot_poly, 4), texts({1, -4, 3, 0}));  // (x - 1)(x - 3), P(2) = 0
    EXPECT_EQ(texts(st.k_poly, 3), texts({7, 8, 9}));         // K untouched
}

TEST_F(Iterations, RealIterationConvergesFromNearby)
{
    RootFinderState& st = root_finder_state;
    set_poly({1, -6, 11, -6});
    set_k({3, -12, 11});  // P', a K polynomial with the zeros' shape
    const RealIterationResult result = real_iteration(BcdReal(3.1));
    ASSERT_EQ(result.zero_count, 1);
    EXPECT_FALSE(result.cluster);
    EXPECT_LT(fabs(st.small_zero_re - BcdReal(3.0)), BcdReal(1e-45)) << st.small_zero_re;
}

TEST_F(Iterations, QuadraticIterationAcceptsAnExactFactorAtOnce)
{
    RootFinderState& st = root_finder_state;
    set_poly({1, -2, 1, -2});  // (x^2 + 1)(x - 2)
    set_k({7, 8, 9});
    EXPECT_EQ(quadratic_iteration(BcdReal(0.0), BcdReal(1.0)), 2);
    EXPECT_EQ(texts({st.small_zero_re, st.small_zero_im, st.large_zero_re, st.large_zero_im}),
              texts({0, 1, 0, -1}));  // +i, then -i
    EXPECT_EQ(texts(st.quot_poly, 2), texts({1, -2}));
    EXPECT_EQ(texts(st.k_poly, 3), texts({7, 8, 9}));
}

TEST_F(Iterations, QuadraticIterationLeavesRealZerosOfDifferentModuli)
{
    RootFinderState& st = root_finder_state;
    set_poly({1, -6, 11, -6});
    struct Case {
        double u, v;
        bool iterated;  // passes the one-per-cent test of the moduli
    } cases[] = {
        {-4.0, 3.0, false},     // zeros 1 and 3
        {0.005, -1.005, true},  // zeros 1 and -1.005
        {-4.01, 4.02, true},    // zeros 2 and 2.01
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i) st.quot_poly[i] = 9.0;
        set_k({7, 8, 9});
        const int zero_count = quadratic_iteration(BcdReal(c.u), BcdReal(c.v));
        if (c.iterated) {
            // The division by the quadratic ran: quot_poly starts with P's leading coefficient.
            EXPECT_EQ(text_of(st.quot_poly[0]), text_of(1.0)) << c.u << " " << c.v;
        } else {
            EXPECT_EQ(zero_count, 0) << c.u << " " << c.v;
            EXPECT_EQ(texts(st.quot_poly, 4), texts({9, 9, 9, 9})) << c.u << " " << c.v;
            EXPECT_EQ(texts(st.k_poly, 3), texts({7, 8, 9})) << c.u << " " << c.v;
            EXPECT_EQ(text_of(st.quad_u), text_of(c.u));  // the iterate is the start itself
        }
    }
}

TEST_F(Iterations, FixedShiftStageWithoutStepsOnlySetsUp)
{
    RootFinderState& st = root_finder_state;
    set_poly({1, -6, 11, -6});
    set_k({3, -12, 11});
    st.quad_u = -1.0;
    st.quad_v = 2.0;
    st.shift_re = 0.5;
    EXPECT_EQ(fixed_shift_stage(0), 0);
    EXPECT_EQ(texts(st.k_poly, 3), texts({3, -12, 11}));
    EXPECT_EQ(text_of(st.quad_u), text_of(-1.0));
    EXPECT_EQ(text_of(st.quad_v), text_of(2.0));
    // The set-up divided P by the shift quadratic: x^3 - 6x^2 + 11x - 6 over x^2 - x + 2.
    EXPECT_EQ(texts(st.quot_poly, 4), texts({1, -5, 4, 8}));
}

TEST_F(Iterations, FixedShiftStageFindsAZero)
{
    RootFinderState& st = root_finder_state;
    set_poly({1, -6, 11, -6});
    set_k({3, -12, 11});
    st.shift_re = 0.5;
    st.quad_u = -1.0;
    st.quad_v = 0.5;
    ASSERT_GT(fixed_shift_stage(20), 0);
    // Whatever was found is a zero of P to fifty digits, and quot_poly is the deflated P.
    const BcdReal found = st.small_zero_re;
    const BcdReal nearest = fabs(found - BcdReal(1.0)) < fabs(found - BcdReal(2.0))   ? BcdReal(1.0)
                            : fabs(found - BcdReal(2.0)) < fabs(found - BcdReal(3.0)) ? BcdReal(2.0)
                                                                                      : BcdReal(3.0);
    EXPECT_LT(fabs(found - nearest), BcdReal(1e-45)) << found;
    EXPECT_EQ(text_of(st.quot_poly[0]), text_of(1.0));
}

TEST_F(Iterations, RealIterationReportsAClusterAtItsLastIterate)
{
    // The third pass of the driver on (x - 1/2)^3 (x - 2): P is what remains of the triple zero
    // after a real zero and deflation, K the K polynomial of that pass, the start the fixed-shift
    // stage's estimate. The steps shrink while |P(s)| no longer falls.
    RootFinderState& st = root_finder_state;
    st.degree = 3;
    const char* p[] = {"1", "-2.999999999999999999361625799729011553079723258362520974509",
                       "2.249999999999999998404064499322528883106829765477926502372",
                       "-0.4999999999999999993616257997290115538947664975057691064440"};
    const char* k[] = {"1", "-2.499989449151501985662056799682805042532265037188806064224",
                       "0.9999947245757509923522511173328972294539783545093484597030"};
    for (int i = 0; i < 4; ++i) st.poly[i] = record_from_text(p[i]);
    for (int i = 0; i < 3; ++i) st.k_poly[i] = record_from_text(k[i]);
    const BcdReal start = record_from_text("0.5000026377260396270971879371516586393703189530950881652158");
    const RealIterationResult result = real_iteration(start);
    EXPECT_EQ(result.zero_count, 0);
    ASSERT_TRUE(result.cluster);
    EXPECT_NE(text_of(result.last), text_of(start));
    EXPECT_LT(fabs(result.last - BcdReal(0.5)), fabs(start - BcdReal(0.5))) << result.last;
}

// After a stage whose tries all failed, QP, QK, the remainders and the scalars in the state are
// those that dividing P and K afresh by the restored quadratic gives: the stage restores them with
// (u, v) and K. Polynomials of degree 5-8 with random coefficients, shifts on the unit circle.
TEST_F(Iterations, FailedTriesLeaveTheDivisionsOfTheRestoredQuadratic)
{
    RootFinderState& st = root_finder_state;
    std::mt19937_64 rng(71);
    std::uniform_real_distribution<double> coefficient(-9, 9), angle(0, 6.283);
    int failed_tries = 0;
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<double> p{1}, k{1};
        const int n = 5 + static_cast<int>(rng() % 4);
        for (int i = 1; i <= n; ++i) p.push_back(coefficient(rng));
        for (int i = 1; i < n; ++i) k.push_back(p[i] * (n - i) / n);
        set_poly(p);
        set_k(k);
        const double a = angle(rng);
        st.shift_re = std::cos(a);
        st.quad_u = -2 * std::cos(a);
        st.quad_v = 1.0;
        const long tries_before = st.decisions.apart.filtered + st.decisions.apart.exact + st.decisions.real.filtered +
                                  st.decisions.real.exact;
        if (fixed_shift_stage(4) != 0) continue;
        const long tries = st.decisions.apart.filtered + st.decisions.apart.exact + st.decisions.real.filtered +
                           st.decisions.real.exact - tries_before;
        if (tries == 0) continue;
        ++failed_tries;
        BcdReal quot[capacity], rem_a, rem_b;
        quadratic_synthetic_division(n, st.quad_u, st.quad_v, st.poly, quot, rem_a, rem_b);
        EXPECT_EQ(texts(st.quot_poly, n + 1), texts(quot, n + 1)) << "trial " << trial;
        EXPECT_EQ(hex(st.rem_a), hex(rem_a));
        EXPECT_EQ(hex(st.rem_b), hex(rem_b));
        const std::vector<std::string> k_quot = texts(st.k_quot, n);
        const std::vector<BcdReal> scalars{st.rem_c,  st.rem_d,  st.coef_a1, st.coef_a3, st.coef_a7,
                                           st.coef_e, st.coef_f, st.coef_g,  st.coef_h};
        calc_scalars();
        EXPECT_EQ(texts(st.k_quot, n), k_quot) << "trial " << trial;
        const std::vector<BcdReal> fresh{st.rem_c,  st.rem_d,  st.coef_a1, st.coef_a3, st.coef_a7,
                                         st.coef_e, st.coef_f, st.coef_g,  st.coef_h};
        for (std::size_t i = 0; i < scalars.size(); ++i)
            EXPECT_EQ(hex(scalars[i]), hex(fresh[i])) << "trial " << trial << ", scalar " << i;
    }
    EXPECT_GT(failed_tries, 10);
}
