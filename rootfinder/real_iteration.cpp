// Real-zero iteration of the root finder.
// Method: evaluate P at s by Horner's rule (the partial sums are the quotient by x - s), accept s
//   when |P(s)| is within 20 times the rounding-error bound of that evaluation, else form the next
//   K polynomial with the shift s and step s by -P(s) / K(s) with the new K. A step that is tiny
//   relative to the iterate while |P(s)| stops falling suggests a cluster of zeros near the real
//   axis, which the caller treats with the quadratic iteration.
// Accuracy: the error bound is rigorous for the 58-digit arithmetic (eta = 1E-50 per operation);
//   like the negligibility tests of K(s), it is decided from estimates unless these lie near the
//   threshold (rootfinder/decisions.h), and formed in 58 digits only then.
// Special cases: a negligible K(s) gives a zero step (and then, normally, the cluster exit).
#include "rootfinder/real_iteration.h"

#include "decimal/core/multiplier.h"
#include "rootfinder/decisions.h"
#include "rootfinder/literals.h"
#include "rootfinder/state.h"

using namespace rf_literal;

namespace {

// Steps taken before the iteration gives up.
constexpr int step_limit = 10;

}  // namespace

RealIterationResult real_iteration(const BcdReal& start)
{
    RootFinderState& st = root_finder_state;
    const int n = st.degree;
    const BcdReal* p = st.poly;
    BcdReal* qp = st.quot_poly;
    BcdReal* k = st.k_poly;
    BcdReal* qk = st.k_quot;

    BcdReal s = start;
    int step_count = 0;
    BcdReal p_s, k_s, t, m, m_prev;
    // The weight of the leading term in the error bound, the same in every step.
    const BcdReal half = st.mul_error / (st.add_error + st.mul_error);
    for (;;) {
        const BcdMultiplier by_s(s);
        p_s = p[0];
        qp[0] = p_s;
        for (int i = 1; i <= n; ++i) {
            p_s = p_s * by_s + p[i];
            qp[i] = p_s;
        }
        m = fabs(p_s);

        const RealAcceptance test{n, qp, s, m, st.mul_error, st.add_error, half};
        if (settled(real_accepted_filtered(test), st.decisions.real, [&] { return real_accepted_exact(test); })) {
            st.small_zero_re = s;
            st.small_zero_im = zero;
            return {.zero_count = 1};
        }

        step_count = step_count + 1;
        if (step_count > step_limit) return {};

        if (step_count >= 2) {
            const BcdReal before = s - t;
            const auto tiny_step = [&] {
                return settled(negated(magnitude_exceeds(t, before, thousandth)), st.decisions.negligible,
                               [&] { return fabs(t) <= fabs(before) * thousandth; });
            };
            const auto not_falling = [&] {
                return settled(negated(magnitude_exceeds(m_prev, m)), st.decisions.order, [&] { return m >= m_prev; });
            };
            if (tiny_step() && not_falling()) return {.cluster = true, .last = s};
        }
        m_prev = m;

        k_s = k[0];
        qk[0] = k_s;
        for (int i = 1; i < n; ++i) {
            k_s = k_s * by_s + k[i];
            qk[i] = k_s;
        }
        if (settled(negated(magnitude_exceeds(k_s, k[n - 1], ten, st.precision_eta)), st.decisions.negligible,
                    [&] { return fabs(k_s) <= (fabs(k[n - 1]) * ten) * st.precision_eta; })) {
            k[0] = zero;
            for (int i = 1; i < n; ++i) k[i] = qk[i - 1];
        } else {
            t = (-p_s) / k_s;
            const BcdMultiplicand t_times(t);
            k[0] = qp[0];
            for (int i = 1; i < n; ++i) k[i] = t_times * qk[i - 1] + qp[i];
        }

        k_s = k[0];
        for (int i = 1; i < n; ++i) k_s = k_s * by_s + k[i];
        t = zero;
        if (settled(magnitude_exceeds(k_s, k[n - 1], ten, st.precision_eta), st.decisions.negligible,
                    [&] { return fabs(k_s) > fabs((k[n - 1] * ten) * st.precision_eta); }))
            t = (-p_s) / k_s;
        s = s + t;
    }
}
