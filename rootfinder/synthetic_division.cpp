// Synthetic division by a quadratic and the K-polynomial recurrences of the variable-shift
// iterations.
// Method: P = (x^2 + u x + v) QP + b (x + u) + a and K = (x^2 + u x + v) QK + d (x + u) + c; from
//   the four remainder terms the scalars give the next K polynomial (shifted by the quadratic) and
//   a Newton-like correction of (u, v). Every formula keeps the grouping written: each operation
//   keeps only 58 digits, so the grouping is part of the result.
// Special cases: K remainders below 100 eta of their coefficient count as zero (near_factor).
// The negligibility tests and the choice of divisor are taken from estimates where these decide
//   them (rootfinder/decisions.h).
#include "rootfinder/synthetic_division.h"

#include "decimal/core/multiplier.h"
#include "rootfinder/decisions.h"
#include "rootfinder/literals.h"
#include "rootfinder/state.h"

using namespace rf_literal;

void quadratic_synthetic_division(int last_index, const BcdReal& u, const BcdReal& v, const BcdReal* p, BcdReal* q,
                                  BcdReal& a, BcdReal& b)
{
    const BcdMultiplier by_u(u), by_v(v);
    b = p[0];
    q[0] = b;
    a = p[1] - b * by_u;
    q[1] = a;
    for (int i = 2; i <= last_index; ++i) {
        const BcdReal t = (p[i] - a * by_u) - b * by_v;
        q[i] = t;
        b = a;
        a = t;
    }
}

ScalarCase calc_scalars()
{
    RootFinderState& s = root_finder_state;
    const int n = s.degree;
    const BcdReal* k = s.k_poly;
    quadratic_synthetic_division(n - 1, s.quad_u, s.quad_v, k, s.k_quot, s.rem_c, s.rem_d);

    const BcdReal& a = s.rem_a;
    const BcdReal& b = s.rem_b;
    const BcdReal& c = s.rem_c;
    const BcdReal& d = s.rem_d;
    const BcdReal& u = s.quad_u;
    const BcdReal& v = s.quad_v;
    // Whether each remainder is more than 100 eta of its coefficient (c first, then d if needed).
    const auto c_matters = [&] {
        return settled(magnitude_exceeds(c, k[n - 1], hundred, s.precision_eta), s.decisions.negligible,
                       [&] { return fabs(c) > fabs((k[n - 1] * hundred) * s.precision_eta); });
    };
    const auto d_matters = [&] {
        return settled(magnitude_exceeds(d, k[n - 2], hundred, s.precision_eta), s.decisions.negligible,
                       [&] { return fabs(d) > fabs((k[n - 2] * hundred) * s.precision_eta); });
    };
    if (!c_matters() && !d_matters()) return ScalarCase::near_factor;
    if (settled(magnitude_exceeds(c, d), s.decisions.order, [&] { return fabs(d) < fabs(c); })) {
        s.coef_e = a / c;
        s.coef_f = d / c;
        s.coef_g = u * s.coef_e;
        s.coef_h = v * b;
        s.coef_a3 = a * s.coef_e + ((s.coef_h / c) + s.coef_g) * b;
        s.coef_a1 = b - a * s.coef_f;  // coef_f is the record d / c: the same operands, the same quotient
        s.coef_a7 = (a + s.coef_g * d) + s.coef_h * s.coef_f;
        return ScalarCase::divided_by_c;
    }
    s.coef_e = a / d;
    s.coef_f = c / d;
    s.coef_g = u * b;
    s.coef_h = v * b;
    s.coef_a3 = (a + s.coef_g) * s.coef_e + s.coef_h * (b / d);
    s.coef_a1 = b * s.coef_f - a;
    s.coef_a7 = (s.coef_f + u) * a + s.coef_h;
    return ScalarCase::divided_by_d;
}

void next_k_polynomial(ScalarCase scalar_case)
{
    RootFinderState& s = root_finder_state;
    const int n = s.degree;
    BcdReal* k = s.k_poly;
    const BcdReal* qk = s.k_quot;
    const BcdReal* qp = s.quot_poly;
    if (scalar_case == ScalarCase::near_factor) {
        // The quadratic almost divides K: the unscaled shift K = x^2 QK.
        k[0] = zero;
        k[1] = zero;
        for (int i = 2; i < n; ++i) k[i] = qk[i - 2];
        return;
    }
    const BcdReal r = scalar_case == ScalarCase::divided_by_c ? s.rem_b : s.rem_a;
    if (settled(negated(magnitude_exceeds(s.coef_a1, r, s.precision_eta, ten)), s.decisions.negligible,
                [&] { return fabs(s.coef_a1) <= (fabs(r) * s.precision_eta) * ten; })) {
        // a1 negligible: the unscaled recurrence, which needs no division by a1.
        const BcdMultiplicand a3_times(s.coef_a3), a7_times(s.coef_a7);
        k[0] = zero;
        k[1] = (-s.coef_a7) * qp[0];
        for (int i = 2; i < n; ++i) k[i] = a3_times * qk[i - 2] - a7_times * qp[i - 1];
        return;
    }
    s.coef_a7 = s.coef_a7 / s.coef_a1;
    s.coef_a3 = s.coef_a3 / s.coef_a1;
    const BcdMultiplicand a3_times(s.coef_a3), a7_times(s.coef_a7);
    k[0] = qp[0];
    k[1] = qp[1] - a7_times * qp[0];
    for (int i = 2; i < n; ++i) k[i] = (a3_times * qk[i - 2] - a7_times * qp[i - 1]) + qp[i];
}

QuadraticFactor new_estimate(ScalarCase scalar_case)
{
    const RootFinderState& s = root_finder_state;
    if (scalar_case == ScalarCase::near_factor) return {zero, zero};
    const int n = s.degree;
    const BcdReal* p = s.poly;
    const BcdReal* k = s.k_poly;
    const BcdReal& a = s.rem_a;
    const BcdReal& b = s.rem_b;
    const BcdReal& c = s.rem_c;
    const BcdReal& d = s.rem_d;
    const BcdReal& u = s.quad_u;
    const BcdReal& v = s.quad_v;
    BcdReal r1, r2;
    if (scalar_case == ScalarCase::divided_by_d) {
        r1 = (a + s.coef_g) * s.coef_f + s.coef_h;
        r2 = (s.coef_f + u) * c + v * d;
    } else {
        r1 = (a + u * b) + s.coef_h * s.coef_f;
        r2 = c + (u + v * s.coef_f) * d;
    }
    const BcdReal t1 = (-k[n - 1]) / p[n];
    const BcdReal t2 = (-(k[n - 2] + t1 * p[n - 1])) / p[n];
    const BcdReal w1 = (v * t2) * s.coef_a1;
    const BcdReal w2 = t1 * s.coef_a7;
    const BcdReal w3 = (t1 * t1) * s.coef_a3;
    const BcdReal w4 = (w1 - w2) - w3;
    const BcdReal den = (r2 + t1 * r1) - w4;
    if (den == zero) return {zero, zero};
    return {u - (u * (w3 + w2) + v * (t1 * s.coef_a1 + t2 * s.coef_a7)) / den, v * (one + w4 / den)};
}
