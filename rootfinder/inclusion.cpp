// Gerschgorin-type inclusion discs.
// Method: p(x) = c_0 prod (x - zeta_j); with the Weierstrass correction
//   W_i = p(z_i) / (c_0 prod_{j != i} (z_i - z_j)) for pairwise distinct z_i, the discs
//   D_i = {x : |x - z_i| <= n |W_i|} cover every root, and a union of discs that meets no other
//   disc holds exactly as many roots as it has discs (the Gerschgorin theorem for the companion
//   matrix diag(z_i) - (W_i) 1^T, whose eigenvalues are the roots of p; the count follows by
//   continuity along t W_i, t from 0 to 1, which keeps the union's discs apart from the rest).
// Bound: r_i is formed as order x (upper bound of |p(z_i)|) x sqrt(1 / |c_0|^2 x prod 1 / lower
//   bound of |z_i - z_j|^2) in MagnitudeBound (bounds.h: about 15 digits, every operation rounded
//   up; a radius needs three), the squared distances bounded below in doubles; two discs are
//   apart when a lower bound of |z_i - z_j|^2 exceeds an upper bound of (r_i + r_j)^2. Two discs count as apart only when a lower bound of their
//   centres' distance exceeds an upper bound of r_i + r_j; pairs not proven apart are joined, and
//   a union of true components again holds as many roots as discs, so a join that is not needed
//   costs only width.
// Rounding of the distances: a part of z_i - z_j differs from the exact one by at most
//   1E-56 max(|a|, |b|) over its operands (the truncated sum in a 62-digit window loses less than
//   one unit of the result's 58th digit, and an operand's digits dropped below the window weigh
//   less than 1E-61 of the larger operand). With M = 10^s above every part of z_i and z_j, each
//   part is off by less than 1E-55 x 10^s, the modulus by less than 2E-55 x 10^s.
#include "rootfinder/inclusion.h"

#include <cmath>

#include "decimal/core/exact.h"
#include "rootfinder/bounds.h"
#include "rootfinder/complex_ops.h"

namespace {

// The exponent s with every part of a and b below 10^(s + 1), and the difference moved by 10^-s.
ComplexBcd scaled_difference(const ComplexBcd& a, const ComplexBcd& b, int& s)
{
    const int ea = decimal_exponent(a);
    const int eb = decimal_exponent(b);
    s = (ea > eb ? ea : eb) + 1;
    return scaled(a - b, -s);
}

// A lower bound of |a - b|^2 as m 10^e (m a double, zero when no bound is known). Where the
// approximations' parts stand more than 10^12 units apart (complex_ops.h; about 1E-3 of their
// size), each part less 3 units bounds it below, within 3E-12 of it. Otherwise from the scaled difference of the records: each part, below 2 in
// modulus, lowered by its error bound 1E-55 (a truncating subtraction that drops no digit of the
// subtrahend in a 62-digit window, so it rounds towards zero), then taken in doubles:
// approximate() is within 1E-14 of it and mantissa_at within 2^-52, so the factor 1 - 2E-14
// brings each below its part. The sum of squares rounds twice more (2^-53 each), which the factor
// 1 - 2^-50 covers.
struct SquaredDistance {
    double m = 0;
    long e = 0;
};

SquaredDistance squared_distance_down(const ComplexBcd& a, const ComplexBcd& b, const PointApproximation& pa,
                                      const PointApproximation& pb)
{
    constexpr double sum_factor = 1 - 1.0 / (1LL << 50);
    const ApproximateDifference apart = approximate_difference(pa, pb);
    if (std::fabs(apart.re) > 1e12 || std::fabs(apart.im) > 1e12) {
        const double re = std::fabs(apart.re) > 3 ? std::fabs(apart.re) - 3 : 0;
        const double im = std::fabs(apart.im) > 3 ? std::fabs(apart.im) - 3 : 0;
        return {(re * re + im * im) * sum_factor, 2 * apart.exponent};
    }
    int s = 0;
    const ComplexBcd d = scaled_difference(a, b, s);
    BcdReal error;
    bcd_scale_pow10(&bcd_const_one, -55, &error);
    DecimalApproximation low[2];
    long top = zero_exponent;
    for (int k = 0; k < 2; ++k) {
        const BcdReal part = fabs(k == 0 ? d.re : d.im);
        if (!(part > error)) continue;
        low[k] = approximate(part - error);
        if (low[k].exponent > top) top = low[k].exponent;
    }
    if (top == zero_exponent) return {};
    const double re = mantissa_at(low[0], top) * (1 - 2e-14), im = mantissa_at(low[1], top) * (1 - 2e-14);
    return {(re * re + im * im) * sum_factor, 2 * (top + s)};
}

BcdReal distance_slack()
{
    BcdReal slack;
    bcd_scale_pow10(&bcd_const_two, -55, &slack);
    return slack;
}

}  // namespace

WideBound value_upper_bound(const ScaledPolynomial& q, const PolynomialValue& v)
{
    if (!v.bounded) {
        WideBound none;
        none.finite = false;
        return none;
    }
    return wide(v.abs_upper, q.shift);
}

WideBound distance_down(const ComplexBcd& a, const ComplexBcd& b)
{
    int s = 0;
    const ComplexBcd d = scaled_difference(a, b, s);
    // The modulus of the scaled difference is below 15, so the truncating subtraction of the
    // one-digit slack drops no digit of it and rounds towards zero.
    const BcdReal computed = abs_down(d.re, d.im);
    const BcdReal slack = distance_slack();
    if (computed <= slack) return wide(BcdReal());
    return wide(computed - slack, s);
}

WideBound distance_up(const ComplexBcd& a, const ComplexBcd& b)
{
    int s = 0;
    const ComplexBcd d = scaled_difference(a, b, s);
    return wide(add_up(abs_up(d.re, d.im), distance_slack()), s);
}

InclusionDiscs inclusion_discs(const BcdReal* coefficients, int order, const ComplexBcd* z,
                               const WideBound* value_bound)
{
    InclusionDiscs discs;
    // The denominator's squares, so that it takes one square root, not one per factor; its
    // inverse bounded above factor by factor (|c_0|^2 from below as the distances are).
    const DecimalApproximation leading = approximate(coefficients[0]);
    const double c0 = std::fabs(leading.mantissa) * (1 - 2e-14);
    const MagnitudeBound inverse_leading =
        MagnitudeBound::inverse(c0 * c0 * (1 - 1.0 / (1LL << 50)), 2 * leading.exponent);
    const MagnitudeBound count = MagnitudeBound::of(static_cast<double>(order), 0);
    SquaredDistance lower[max_refine_order][max_refine_order];
    MagnitudeBound inverse[max_refine_order][max_refine_order];
    PointApproximation points[max_refine_order];
    for (int i = 0; i < order; ++i) points[i] = approximate(z[i]);
    for (int i = 0; i < order; ++i)
        for (int j = i + 1; j < order; ++j) {
            lower[i][j] = lower[j][i] = squared_distance_down(z[i], z[j], points[i], points[j]);
            inverse[i][j] = inverse[j][i] = MagnitudeBound::inverse(lower[i][j].m, lower[i][j].e);
        }

    MagnitudeBound radius[max_refine_order];
    for (int i = 0; i < order; ++i) {
        MagnitudeBound product = inverse_leading;
        for (int j = 0; j < order; ++j)
            if (j != i) product = product * inverse[i][j];
        // No bound where the value has none or two approximations are not proven distinct (an
        // infinite factor, which a zero value would hide).
        const MagnitudeBound value = magnitude(value_bound[i]);
        radius[i] = value.finite() && product.finite() ? count * value * product.root() : MagnitudeBound::inverse(0, 0);
        discs.radius[i] = wide(radius[i]);
        discs.group[i] = i;
    }

    // Union-find over the pairs not proven apart; the root of a group is its smallest index.
    auto find = [&discs](int i) {
        while (discs.group[i] != i) i = discs.group[i];
        return i;
    };
    for (int i = 0; i < order; ++i)
        for (int j = i + 1; j < order; ++j) {
            const MagnitudeBound reach = radius[i] + radius[j];
            if (!lies_below(reach * reach, MagnitudeBound::under(lower[i][j].m, lower[i][j].e))) {
                const int a = find(i);
                const int b = find(j);
                if (a != b) discs.group[a > b ? a : b] = a < b ? a : b;
            }
        }
    for (int i = 0; i < order; ++i) discs.group[i] = find(i);
    for (int i = 0; i < order; ++i) {
        discs.size[i] = 0;
        for (int j = 0; j < order; ++j) discs.size[i] += discs.group[j] == discs.group[i];
    }

    for (int i = 0; i < order; ++i) {
        discs.enclosing[i] = discs.radius[i];
        for (int j = 0; j < order; ++j) {
            if (j == i || discs.group[j] != discs.group[i]) continue;
            const WideBound reach = add_up(distance_up(z[i], z[j]), discs.radius[j]);
            if (!at_most(reach, discs.enclosing[i])) discs.enclosing[i] = reach;
        }
    }
    return discs;
}
