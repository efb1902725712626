// Centres and Pellet discs of clusters.
// Method: in the scaled variable that puts the start at modulus 1 ... 10 (scaled_polynomial.h),
//   the Taylor coefficients t_j at the centre c give p^(k-1)(c) / p^(k)(c) = t_{k-1} / (k t_k), the
//   Newton step for the (k-1)-th derivative, whose root near a k-fold root of p is simple; at most
//   twelve steps, until the step is below one unit of the centre's 58th digit, the last one
//   rounding to the nearest. A start within 1E-20 of the real axis starts on it.
//   Pellet's theorem: if |t_k| rho^k > sum_{j != k} |t_j| rho^j, then p(c + y) has exactly k roots
//   in |y| < rho (Rouche's theorem on t_k y^k against the rest of the Taylor sum). The first radius
//   tried makes each lower term j < k at most |t_k| rho^k / (2k): rho_0 = max_j (2k U_j / L_k)^(1 / (k - j)),
//   with U_j = |t_j| + error_j and L_k = |t_k| - error_k; the test is then made on U and L with
//   every product and sum rounded the safe way (bounds.h), at rho_0, 2 rho_0, 4 rho_0 and 8 rho_0.
//   Where every U_j with j < k is zero (a k-fold root at c exactly), rho_0 = 1E-120 in the
//   scaled variable.
// Bound: the radius is a proof when the test passes; the candidates are chosen in double precision,
//   which only decides which radii are tried.
#include "rootfinder/clusters.h"

#include <cmath>
#include <cstdio>

#include "decimal/core/exact.h"
#include "rootfinder/bounds.h"
#include "rootfinder/complex_ops.h"

namespace {

constexpr int newton_steps = 12;
constexpr int radius_tries = 4;
constexpr double exact_root_log_radius = -120;

// log10 of a positive record, from its exponent and leading digits.
double log10_of(const BcdReal& x)
{
    double leading = 0;
    for (int k = 0; k < 8; ++k) leading = leading * 100 + bcd_byte_to_bin(x.mantissa[k]);
    return std::log10(leading) - 15 + decimal_exponent(x);
}

BcdReal power_of_ten(double log10_value)
{
    const double whole = std::floor(log10_value);
    char text[64];
    std::snprintf(text, sizeof text, "%.17ge%d", std::pow(10.0, log10_value - whole), static_cast<int>(whole));
    BcdReal r;
    bcd_from_string(text, &r);
    return r;
}

// The Pellet inequality at rho on the bounds U (upper, j != k) and L (lower, of |t_k|).
bool pellet_holds(const BcdReal* upper, const BcdReal& lower, int order, int k, const BcdReal& rho)
{
    BcdReal rest = bcd_const_zero;
    BcdReal power_up = bcd_const_one;
    BcdReal power_down = bcd_const_one;
    BcdReal leading = bcd_const_zero;
    for (int j = 0; j <= order; ++j) {
        if (j == k)
            leading = mul_down(lower, power_down);
        else
            rest = add_up(rest, mul_up(upper[j], power_up));
        power_up = mul_up(power_up, rho);
        power_down = mul_down(power_down, rho);
    }
    return is_bound(rest) && rest < leading;
}

}  // namespace

ClusterDisc cluster_disc(const BcdReal* coefficients, int order, const ComplexBcd& start, int k)
{
    ClusterDisc result;
    result.radius.finite = false;
    const ScaledPolynomial q = scale_polynomial(coefficients, order, scale_for(start));
    ComplexBcd y = scaled(start, -q.scale);
    // A start within 1E-20 of the real axis is taken onto it: the approximations of a real
    // multiple root straddle the axis, and Newton's method on the real p^(k-1) stays real.
    if (fabs(y.im) <= fabs(y.re) * 1e-20) y.im = BcdReal();
    ComplexBcd t[max_refine_order + 1];
    BcdReal error[max_refine_order + 1];
    const BcdReal multiplicity(static_cast<double>(k));
    for (int step = 0; step < newton_steps; ++step) {
        if (!taylor_coefficients(q.coefficients, order, y, t, error)) return result;
        if (is_zero(t[k - 1])) break;
        const ComplexBcd correction = t[k - 1] / ComplexBcd{multiplicity * t[k].re, multiplicity * t[k].im};
        if (!bcd_is_finite_number(&correction.re) || !bcd_is_finite_number(&correction.im)) return result;
        const bool last = decimal_exponent(correction) < decimal_exponent(y) - 57;
        y = nearest_difference(y, correction);
        if (last) break;
    }
    if (!taylor_coefficients(q.coefficients, order, y, t, error)) return result;
    // Dropped coefficients (each below 1E-9000, scaled_polynomial.h) change t_j by at most
    // sum_i binomial(i, j) 1E-9000 |y|^(i - j) <= dropped x 1E-9000 x (2 max(1, |y|))^order.
    if (q.dropped > 0) {
        BcdReal slack;
        bcd_scale_pow10(&bcd_const_one, -9000, &slack);
        slack = mul_up(slack, BcdReal(static_cast<double>(q.dropped)));
        const BcdReal modulus = abs_up(y.re, y.im);
        const BcdReal base = mul_up(bcd_const_two, modulus > bcd_const_one ? modulus : bcd_const_one);
        for (int i = 0; i < order; ++i) slack = mul_up(slack, base);
        for (int j = 0; j <= order; ++j) error[j] = add_up(error[j], slack);
    }

    BcdReal upper[max_refine_order + 1];
    for (int j = 0; j <= order; ++j) upper[j] = add_up(abs_up(t[j].re, t[j].im), error[j]);
    const BcdReal modulus_k = abs_down(t[k].re, t[k].im);
    if (!(modulus_k > error[k])) return result;
    // One unit of the 58th digit below the truncated difference covers the subtrahend's digits that
    // a 62-digit window may drop: the result is not above |t_k| - error_k.
    const BcdReal difference = modulus_k - error[k];
    BcdReal lower;
    bcd_next_toward_zero(&difference, &lower);

    double log_rho = exact_root_log_radius;
    bool any = false;
    for (int j = 0; j < k; ++j) {
        if (decimal_exponent(upper[j]) == zero_exponent) continue;
        const double candidate = (std::log10(2.0 * k) + log10_of(upper[j]) - log10_of(lower)) / (k - j);
        if (!any || candidate > log_rho) log_rho = candidate;
        any = true;
    }
    for (int attempt = 0; attempt < radius_tries; ++attempt, log_rho += std::log10(2.0)) {
        const BcdReal rho = power_of_ten(log_rho);
        if (pellet_holds(upper, lower, order, k, rho)) {
            result.centre = scaled(y, q.scale);
            result.radius = wide(rho, q.scale);
            return result;
        }
    }
    return result;
}
