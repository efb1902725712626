// Fixed-shift stage of the root finder.
// Method: each step forms the next K polynomial for the fixed quadratic and two estimates, v from
//   new_estimate and a real zero -P[n] / K[n-1]. A sequence whose last two relative changes both
//   fall and multiply to below its threshold (a quarter at first) is taken as converging, and the
//   matching variable-shift iteration runs from the current estimate (the real one first when its
//   measure is smaller). A failed try lowers that sequence's threshold fourfold, may lead to the
//   other iteration, and otherwise restores (u, v) and K, with the divisions by the quadratic
//   that these give, and resumes the fixed steps.
// Special cases: a real try that reports a cluster is followed by a quadratic try from the double
//   zero at the last real iterate.
#include "rootfinder/fixed_shift.h"

#include <algorithm>
#include <tuple>

#include "rootfinder/literals.h"
#include "rootfinder/quadratic_iteration.h"
#include "rootfinder/real_iteration.h"
#include "rootfinder/state.h"
#include "rootfinder/synthetic_division.h"

using namespace rf_literal;

namespace {

// The parts of one step after the convergence tests pass.
enum class Try { quadratic, real, restore };

// What the division of P and of K by the fixed quadratic left in the state when the tries began:
// QP and its remainder, QK, the K remainders and the scalars with their case. Restoring (u, v) and
// K after failed tries restores every operand of those divisions (P is untouched by the tries), so
// dividing again would give these very records; they are copied back instead.
class DivisionSnapshot {
public:
    void save(ScalarCase scalar_case)
    {
        const RootFinderState& st = root_finder_state;
        std::copy(st.quot_poly, st.quot_poly + st.degree + 1, st.quot_saved);
        std::copy(st.k_quot, st.k_quot + st.degree, st.k_quot_saved);
        scalars_ = {st.rem_a,   st.rem_b,  st.rem_c,  st.rem_d,  st.coef_a1, st.coef_a3,
                    st.coef_a7, st.coef_e, st.coef_f, st.coef_g, st.coef_h};
        scalar_case_ = scalar_case;
    }

    ScalarCase restore() const
    {
        RootFinderState& st = root_finder_state;
        std::copy(st.quot_saved, st.quot_saved + st.degree + 1, st.quot_poly);
        std::copy(st.k_quot_saved, st.k_quot_saved + st.degree, st.k_quot);
        std::tie(st.rem_a, st.rem_b, st.rem_c, st.rem_d, st.coef_a1, st.coef_a3, st.coef_a7, st.coef_e, st.coef_f,
                 st.coef_g, st.coef_h) = scalars_;
        return scalar_case_;
    }

private:
    std::tuple<BcdReal, BcdReal, BcdReal, BcdReal, BcdReal, BcdReal, BcdReal, BcdReal, BcdReal, BcdReal, BcdReal>
        scalars_;
    ScalarCase scalar_case_ = ScalarCase::near_factor;
};

}  // namespace

int fixed_shift_stage(int step_limit)
{
    RootFinderState& st = root_finder_state;
    const int n = st.degree;
    BcdReal* k = st.k_poly;

    BcdReal v_limit, s_limit, v_est, s_est, v_prev, s_prev, v_change, s_change, v_change_prev, s_change_prev;
    BcdReal v_measure, s_measure, saved_u, saved_v, s;
    QuadraticFactor estimate;
    DivisionSnapshot divisions;
    int v_pass = 0, s_pass = 0, quad_tried = 0, real_tried = 0;

    v_limit = quarter;
    s_limit = quarter;
    s_prev = st.shift_re;
    v_prev = st.quad_v;
    quadratic_synthetic_division(n, st.quad_u, st.quad_v, st.poly, st.quot_poly, st.rem_a, st.rem_b);
    ScalarCase scalar_case = calc_scalars();

    for (int j = 0; j < step_limit; ++j) {
        next_k_polynomial(scalar_case);
        scalar_case = calc_scalars();
        estimate = new_estimate(scalar_case);
        v_est = estimate.v;
        s_est = zero;
        if (k[n - 1] != zero) s_est = (-st.poly[n]) / k[n - 1];
        v_change = one;
        s_change = one;

        if (j != 0 && scalar_case != ScalarCase::near_factor) {
            if (v_est != zero) v_change = fabs((v_est - v_prev) / v_est);
            if (s_est != zero) s_change = fabs((s_est - s_prev) / s_est);
            v_measure = one;
            if (v_change < v_change_prev) v_measure = v_change * v_change_prev;
            s_measure = one;
            if (s_change < s_change_prev) s_measure = s_change * s_change_prev;
            v_pass = v_measure < v_limit;
            s_pass = s_measure < s_limit;

            if (v_pass || s_pass) {
                saved_u = st.quad_u;
                saved_v = st.quad_v;
                for (int i = 0; i < n; ++i) st.k_saved[i] = k[i];
                divisions.save(scalar_case);
                s = s_est;
                quad_tried = 0;
                real_tried = 0;
                Try next = ((s_pass && !v_pass) || s_measure < v_measure) ? Try::real : Try::quadratic;
                // Each iteration is tried at most once in a step, except the quadratic try that
                // follows a cluster, so the tries end within four passes.
                for (;;) {
                    if (next == Try::quadratic) {
                        const int zero_count = quadratic_iteration(estimate.u, estimate.v);
                        if (zero_count > 0) return zero_count;
                        quad_tried = 1;
                        v_limit = v_limit * quarter;
                        if (real_tried || !s_pass) {
                            next = Try::restore;
                            continue;
                        }
                        for (int i = 0; i < n; ++i) k[i] = st.k_saved[i];
                        next = Try::real;
                        continue;
                    }
                    if (next == Try::real) {
                        const RealIterationResult real = real_iteration(s);
                        if (real.zero_count > 0) return real.zero_count;
                        real_tried = 1;
                        s_limit = s_limit * quarter;
                        if (!real.cluster) {
                            next = Try::restore;
                            continue;
                        }
                        // A cluster near the real axis: try the double zero at the last iterate.
                        s = real.last;
                        estimate = {-(s + s), s * s};
                        next = Try::quadratic;
                        continue;
                    }
                    st.quad_u = saved_u;
                    st.quad_v = saved_v;
                    for (int i = 0; i < n; ++i) k[i] = st.k_saved[i];
                    if (v_pass && !quad_tried) {
                        next = Try::quadratic;
                        continue;
                    }
                    break;
                }
                scalar_case = divisions.restore();
            }
        }
        v_prev = v_est;
        s_prev = s_est;
        v_change_prev = v_change;
        s_change_prev = s_change;
    }
    return 0;
}
