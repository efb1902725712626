// Quadratic-factor iteration of the root finder.
// Method: each pass solves the current quadratic, evaluates P at its zeros through the synthetic
//   division (|a - z_re b| + |z_im b| measures P at the zero), accepts the factor when that
//   measure is within 20 times a rigorous bound on the rounding error of the division, and
//   otherwise advances K and takes the next (u, v) from new_estimate. When v has almost stopped
//   moving while the measure no longer falls, a cluster of zeros is likely: once per call the
//   quadratic is moved by sqrt of the last relative step and five fixed-shift steps follow.
// Accuracy: the bound uses eta = 1E-50 per addition and per multiplication. It serves only the
//   acceptance test, which its estimate decides unless it lies near the threshold
//   (rootfinder/decisions.h); the 58-digit bound is formed only then, and likewise the difference
//   of the zeros' moduli and the relative step in v.
// Special cases: two real zeros of clearly different modulus are left to the real iteration.
#include "rootfinder/quadratic_iteration.h"

#include "rootfinder/decisions.h"
#include "rootfinder/literals.h"
#include "rootfinder/quadratic.h"
#include "rootfinder/state.h"
#include "rootfinder/synthetic_division.h"

using namespace rf_literal;

namespace {

// Passes after which the iteration gives up (counted afresh after the cluster treatment).
constexpr int step_limit = 20;
// Fixed-shift steps that follow the cluster treatment.
constexpr int cluster_shift_steps = 5;

}  // namespace

int quadratic_iteration(const BcdReal& start_u, const BcdReal& start_v)
{
    RootFinderState& st = root_finder_state;
    const int n = st.degree;
    BcdReal& u = st.quad_u;
    BcdReal& v = st.quad_v;
    const BcdReal* qp = st.quot_poly;

    int tried = 0;
    u = start_u;
    v = start_v;
    int step_count = 0;
    BcdReal m, m_prev;
    // The last pass's step in v, from step_from to step_to; its relative size is formed only
    // where the stall test cannot be decided without it, or where the cluster treatment uses it.
    BcdReal step_from, step_to;
    const auto relative_step = [&] { return fabs((step_to - step_from) / step_to); };
    for (;;) {
        solve_quadratic(one, u, v, &st.small_zero_re, &st.small_zero_im, &st.large_zero_re, &st.large_zero_im);
        // Real zeros of clearly different modulus: not a pair for this iteration.
        const BcdReal &small = st.small_zero_re, &large = st.large_zero_re;
        if (settled(moduli_apart(small, large, hundredth), st.decisions.apart,
                    [&] { return fabs(fabs(small) - fabs(large)) > fabs(large) * hundredth; }))
            return 0;

        quadratic_synthetic_division(n, u, v, st.poly, st.quot_poly, st.rem_a, st.rem_b);
        const BcdReal& a = st.rem_a;
        const BcdReal& b = st.rem_b;
        const BcdReal near = a - st.small_zero_re * b;
        m = fabs(near) + fabs(st.small_zero_im * b);

        const PairAcceptance test{n, qp, v, a, b, st.small_zero_re, near, m, st.mul_error, st.add_error};
        if (settled(pair_accepted_filtered(test), st.decisions.pair, [&] { return pair_accepted_exact(test); }))
            return 2;

        step_count = step_count + 1;
        if (step_count > step_limit) return 0;

        const auto stalled = [&] {
            return settled(relative_step_within(step_to, step_from, hundredth), st.decisions.order,
                           [&] { return relative_step() <= hundredth; }) &&
                   settled(negated(magnitude_exceeds(m_prev, m)), st.decisions.order, [&] { return m >= m_prev; });
        };
        if (step_count >= 2 && tried == 0 && stalled()) {
            // Stalled near a cluster: move the quadratic off it and let fixed shifts settle K.
            BcdReal rel_step = relative_step();
            if (rel_step < st.precision_eta) rel_step = st.precision_eta;
            rel_step = sqrt(rel_step);
            u = u - u * rel_step;
            v = v + v * rel_step;
            quadratic_synthetic_division(n, u, v, st.poly, st.quot_poly, st.rem_a, st.rem_b);
            for (int i = 0; i < cluster_shift_steps; ++i) next_k_polynomial(calc_scalars());
            tried = 1;
            step_count = 0;
        }
        m_prev = m;

        next_k_polynomial(calc_scalars());
        const QuadraticFactor next = new_estimate(calc_scalars());
        if (next.v == zero) return 0;

        step_from = v;
        step_to = next.v;
        u = next.u;
        v = next.v;
    }
}
