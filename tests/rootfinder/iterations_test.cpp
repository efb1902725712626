// The variable-shift iterations and the fixed-shift stage on small polynomials whose zeros are
// known: immediate convergence, the early exits, and the stage's set-up.
#include "rootfinder/fixed_shift.h"
#include "rootfinder/quadratic_iteration.h"
#include "rootfinder/real_iteration.h"

#include "tests/rootfinder/state_fixture.h"

using Iterations = RootFinderStateTest;

TEST_F(Iterations, RealIterationAcceptsAnExactZeroAtOnce)
{
    RootFinderState& st = root_finder_state;
    set_poly({1, -6, 11, -6});  // (x - 1)(x - 2)(x - 3)
    set_k({7, 8, 9});
    BcdReal start(2.0);
    int zero_count = -1, cluster = -1;
    real_iteration(start, zero_count, cluster);
    EXPECT_EQ(zero_count, 1);
    EXPECT_EQ(cluster, 0);
    EXPECT_EQ(text_of(st.small_zero_re), text_of(2.0));
    EXPECT_EQ(text_of(st.small_zero_im), text_of(0.0));
    EXPECT_EQ(texts(st.quot_poly, 4), texts({1, -4, 3, 0}));  // (x - 1)(x - 3), P(2) = 0
    EXPECT_EQ(texts(st.k_poly, 3), texts({7, 8, 9}));         // K untouched
    EXPECT_EQ(text_of(start), text_of(2.0));
}

TEST_F(Iterations, RealIterationConvergesFromNearby)
{
    RootFinderState& st = root_finder_state;
    set_poly({1, -6, 11, -6});
    set_k({3, -12, 11});  // P', a K polynomial with the zeros' shape
    BcdReal start(3.1);
    int zero_count = -1, cluster = -1;
    real_iteration(start, zero_count, cluster);
    ASSERT_EQ(zero_count, 1);
    EXPECT_LT(fabs(st.small_zero_re - BcdReal(3.0)), BcdReal(1e-45)) << st.small_zero_re;
    EXPECT_EQ(text_of(start), text_of(3.1));
}

TEST_F(Iterations, QuadraticIterationAcceptsAnExactFactorAtOnce)
{
    RootFinderState& st = root_finder_state;
    set_poly({1, -2, 1, -2});  // (x^2 + 1)(x - 2)
    set_k({7, 8, 9});
    int zero_count = -1;
    quadratic_iteration(BcdReal(0.0), BcdReal(1.0), zero_count);
    EXPECT_EQ(zero_count, 2);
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
        int zero_count = -1;
        quadratic_iteration(BcdReal(c.u), BcdReal(c.v), zero_count);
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
    int zero_count = -1;
    fixed_shift_stage(0, zero_count);
    EXPECT_EQ(zero_count, 0);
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
    int zero_count = -1;
    fixed_shift_stage(20, zero_count);
    ASSERT_GT(zero_count, 0);
    // Whatever was found is a zero of P to fifty digits, and quot_poly is the deflated P.
    const BcdReal found = st.small_zero_re;
    const BcdReal nearest = fabs(found - BcdReal(1.0)) < fabs(found - BcdReal(2.0))   ? BcdReal(1.0)
                            : fabs(found - BcdReal(2.0)) < fabs(found - BcdReal(3.0)) ? BcdReal(2.0)
                                                                                      : BcdReal(3.0);
    EXPECT_LT(fabs(found - nearest), BcdReal(1e-45)) << found;
    EXPECT_EQ(text_of(st.quot_poly[0]), text_of(1.0));
}
