// Evaluation of a real polynomial at a complex point with proven error bounds.
// Method: the compensated Horner scheme (Graillat, Langlois and Louvet) in complex arithmetic,
//   on limb values (decimal/core/exact.h: nine base-10^8 limbs, whose sums and products split
//   exactly into a value and its error). Each step h_i = h_{i-1} z + c_i is formed from the four
//   products of h_{i-1} z (p_k + pi_k exactly) and the sums (s + sigma exactly), so that
//   h_{i-1} z + c_i = h_i + L_i exactly with L_i = (pi_1 - pi_2 + sigma_1 + sigma_2) +
//   i (pi_3 + pi_4 + sigma_3 + sigma_4). Then p(z) = h_n + C_n exactly, C_i = C_{i-1} z + L_i,
//   and C is evaluated beside h as e_i with the same operations, keeping only their leading
//   parts. The value is h_n + e_n rounded half-up to 58 digits. The derivative runs the same
//   scheme on d_i = d_{i-1} z + h_{i-1} + e_{i-1}; its bound also takes in mu_{i-1}, the error
//   of the e_{i-1} it adds.
// Bound: the error of e, delta_i = e_i - C_i, obeys delta_i = delta_{i-1} z + lambda_i, where
//   lambda_i is the sum of the parts that step i of e dropped, each known exactly (the error
//   output of its sum or product). So |delta_n| <= mu_n with mu_i = mu_{i-1} |z| + the sum of
//   the magnitudes dropped in step i, and |p(z) - value| <= mu_n + |r| + |q|, r being the error of
//   the sum h_n + e_n and q the rest of its rounding to 58 digits, both exact. The bound arithmetic
//   is MagnitudeBound's (rounded up), |z| included.
//   The Taylor coefficients are the rows of the complete Horner scheme, b_{k,i} = b_{k,i-1} c +
//   b_{k-1,i}, t_k = b_{k,order-k}, each entry compensated the same way: the exact entry is b + C,
//   C collecting the entry's own L, the correction of b_{k,i-1} times c and that of b_{k-1,i};
//   its error bound grows by the dropped parts, mu(b_{k,i-1}) |c| and mu(b_{k-1,i}).
// After a move: p(z + d) = p(z) + p'(z) d + sum_{k>=2} p^(k)(z)/k! d^k. With p~(x) = sum |c_i| x^i,
//   |p^(k)(z)| <= p~^(k)(|z|), and every derivative of p~ is nonnegative and increasing on
//   [0, inf), so the sum is at most p~(r) - p~(|z|) - p~'(|z|) |d| <= p~''(r) |d|^2 / 2 for any
//   r >= |z| + |d| (Taylor's remainder of p~). Hence, with V, D the computed value and derivative
//   at z and their proven errors E_V, E_D,
//     |p(z + d)| <= |V + D d| + E_V + E_D |d| + p~''(r) |d|^2 / 2 =: |T| + E_1,
//   T the leading parts of V + D d formed on limb values (d = z' - z exactly, by the exact sum
//   of limb values), the dropped parts counted in E_1; and likewise |p'(z + d) - D| <= E_D +
//   p~''(r) |d| =: E_2. p~, p~' and p~''/2 at r come from Horner's scheme in MagnitudeBound.
//   For the Newton correction N = p(z')/p'(z'), where E_2 <= |D| / 2:
//     N - T/D = (e_1 D - T e_2) / (D (D + e_2)), |e_1| <= E_1, |e_2| <= E_2,
//   so |N - T/D| <= 2 (E_1 + |T| E_2 / |D|) / |D|. T/D itself is formed in doubles from
//   approximate(): each part of T and D within 1E-14 of the larger part, the scaling to a common
//   exponent within 2^-52, the complex quotient's five roundings within 6 2^-53 of |T|/|D|;
//   together below 1E-13 |T|/|D|. |D| >= (1 - 3E-14) times the larger part's approximation.
// Accuracy: better than twice the working precision: |p(z) - value| is about u |p(z)| +
//   (order u')^2 sum |c_i| |z|^i with u = 10^-57 (the final rounding) and u' = 10^-64 (a limb
//   value holds at least 65 digits), where Horner's scheme in 58-digit arithmetic gives
//   order u sum |c_i| |z|^i.
//   Limb values have no exponent range: only the results, rounded to records, can leave it. A
//   value below 1E-9999 is returned as zero with its magnitude in the bound.
#include "rootfinder/evaluate.h"

#include <cmath>
#include <vector>

#include "rootfinder/bounds.h"

namespace {

using Limb = BcdLimbValue;

struct LimbComplex {
    Limb re, im;
};

bool finite(const ComplexBcd& z) { return bcd_is_finite_number(&z.re) && bcd_is_finite_number(&z.im); }
MagnitudeBound mag(const Limb& x) { return MagnitudeBound::of(x); }

Limb negated(Limb x)
{
    x.negative = !x.negative && x.limb[8] != 0;
    return x;
}

// A value with its running correction and the bound of the correction's error.
struct Compensated {
    LimbComplex h{}, e{};
    MagnitudeBound mu{};
};

// The leading parts of sums and products, their dropped parts' magnitudes collected in `dropped`.
struct Collector {
    MagnitudeBound dropped{};
    Limb sum(const Limb& a, const Limb& b)
    {
        Limb s, err;
        bcd_limb_two_sum(a, b, &s, &err);
        dropped = dropped + mag(err);
        return s;
    }
    Limb product(const Limb& a, const Limb& b)
    {
        Limb hi, lo;
        bcd_limb_two_product(a, b, &hi, &lo);
        dropped = dropped + mag(lo);
        return hi;
    }
};

Limb two_sum(const Limb& a, const Limb& b, Limb& err)
{
    Limb s;
    bcd_limb_two_sum(a, b, &s, &err);
    return s;
}

Limb two_product(const Limb& a, const Limb& b, Limb& lo)
{
    Limb hi;
    bcd_limb_two_product(a, b, &hi, &lo);
    return hi;
}

// x <- x z + a with its correction x.e <- x.e z + L + extra and bound x.mu <- x.mu |z| + dropped.
void step(Compensated& x, const LimbComplex& z, const MagnitudeBound& z_modulus, const LimbComplex& a,
          const LimbComplex& extra)
{
    Limb pi1, pi2, pi3, pi4, sigma1, sigma2, sigma3, sigma4;
    const Limb p1 = two_product(x.h.re, z.re, pi1), p2 = two_product(x.h.im, z.im, pi2);
    const Limb p3 = two_product(x.h.re, z.im, pi3), p4 = two_product(x.h.im, z.re, pi4);
    const Limb re = two_sum(two_sum(p1, negated(p2), sigma1), a.re, sigma2);
    const Limb im = two_sum(two_sum(p3, p4, sigma3), a.im, sigma4);
    Collector c;
    const Limb qr = c.sum(c.product(x.e.re, z.re), negated(c.product(x.e.im, z.im)));
    const Limb qi = c.sum(c.product(x.e.re, z.im), c.product(x.e.im, z.re));
    const Limb f = c.sum(c.sum(c.sum(c.sum(pi1, negated(pi2)), sigma1), sigma2), extra.re);
    const Limb g = c.sum(c.sum(c.sum(c.sum(pi3, pi4), sigma3), sigma4), extra.im);
    x.e = {c.sum(qr, f), c.sum(qi, g)};
    x.h = {re, im};
    x.mu = x.mu * z_modulus + c.dropped;
}

// h + e rounded to a record; `error` grows by the exact rest of the sum and of the rounding.
BcdReal rounded(const Limb& h, const Limb& e, MagnitudeBound& error, bool& ok)
{
    Limb r, rest;
    const Limb s = two_sum(h, e, r);
    BcdReal v;
    // Below the range the value is zero and the rest, s itself, joins the bound: still a proof.
    ok = (bcd_limb_round(s, &v, &rest) || !(v.flags & bcd_flag_saturated)) && ok;
    error = error + mag(r) + mag(rest);
    return v;
}

ComplexBcd finish(const Compensated& x, MagnitudeBound& error, bool& ok)
{
    error = x.mu;
    const BcdReal re = rounded(x.h.re, x.e.re, error, ok);
    const BcdReal im = rounded(x.h.im, x.e.im, error, ok);
    return {re, im};
}

LimbComplex limbs_of(const ComplexBcd& z) { return {bcd_limb_value(&z.re), bcd_limb_value(&z.im)}; }

MagnitudeBound modulus_bound(const ComplexBcd& z) { return MagnitudeBound::modulus(z.re, z.im); }

bool finite_input(const BcdReal* coefficients, int order, const ComplexBcd& z)
{
    bool ok = finite(z) && order >= 0;
    for (int i = 0; i <= order && ok; ++i) ok = bcd_is_finite_number(&coefficients[i]);
    return ok;
}

}  // namespace

PolynomialValue evaluate_polynomial(const BcdReal* coefficients, int order, const ComplexBcd& z)
{
    PolynomialValue v{};
    if (!finite_input(coefficients, order, z)) {
        v.error_bound = v.derivative_error_bound = v.abs_upper = v.abs_sum = bcd_const_max;
        return v;
    }
    const LimbComplex w = limbs_of(z);
    const MagnitudeBound z_modulus = modulus_bound(z);
    Compensated p, d;
    p.h.re = bcd_limb_value(&coefficients[0]);
    MagnitudeBound sum = MagnitudeBound::of(coefficients[0]);
    for (int i = 1; i <= order; ++i) {
        step(d, w, z_modulus, p.h, p.e);
        d.mu = d.mu + p.mu;  // the value's correction enters with its own error
        step(p, w, z_modulus, {bcd_limb_value(&coefficients[i]), Limb{}}, LimbComplex{});
        sum = sum * z_modulus + MagnitudeBound::of(coefficients[i]);
    }
    bool ok = true;
    MagnitudeBound error, derivative_error;
    v.value = finish(p, error, ok);
    v.derivative = finish(d, derivative_error, ok);
    v.error_bound = error.upper_record();
    v.derivative_error_bound = derivative_error.upper_record();
    v.abs_sum = sum.upper_record();
    v.abs_upper = (modulus_bound(v.value) + error).upper_record();
    v.bounded = ok && is_bound(v.error_bound) && is_bound(v.abs_upper) && is_bound(v.abs_sum);
    return v;
}

bool taylor_coefficients(const BcdReal* coefficients, int order, const ComplexBcd& c, ComplexBcd* t, BcdReal* t_error)
{
    if (!finite_input(coefficients, order, c)) return false;
    const LimbComplex w = limbs_of(c);
    const MagnitudeBound c_modulus = modulus_bound(c);
    // Row k of the scheme in place: b[i] for i = 0 ... order - k. b[i] = b[i-1] c + b[i]: the new
    // entry continues b[i-1] (value, correction and bound) and adds the previous row's b[i], whose
    // correction enters as an extra term and whose bound adds to mu.
    std::vector<Compensated> b(static_cast<std::size_t>(order) + 1);
    for (int i = 0; i <= order; ++i) b[i].h.re = bcd_limb_value(&coefficients[i]);
    bool ok = true;
    for (int k = 0; k <= order; ++k) {
        const int last = order - k;
        for (int i = 1; i <= last; ++i) {
            Compensated x = b[i - 1];
            step(x, w, c_modulus, b[i].h, b[i].e);
            x.mu = x.mu + b[i].mu;
            b[i] = x;
        }
        MagnitudeBound error;
        t[k] = finish(b[last], error, ok);
        t_error[k] = error.upper_record();
        ok = ok && is_bound(t_error[k]);
    }
    return ok;
}

MovedValue value_after_move(const BcdReal* coefficients, int order, const PolynomialValue& v, const ComplexBcd& z,
                            const ComplexBcd& moved)
{
    MovedValue r;
    if (!v.bounded || !is_bound(v.derivative_error_bound) || !finite(z) || !finite_input(coefficients, order, moved))
        return r;
    // d = moved - z exactly: leading parts and rests.
    Limb rest_re, rest_im;
    const LimbComplex d{two_sum(bcd_limb_value(&moved.re), negated(bcd_limb_value(&z.re)), rest_re),
                        two_sum(bcd_limb_value(&moved.im), negated(bcd_limb_value(&z.im)), rest_im)};
    const LimbComplex value = limbs_of(v.value), slope = limbs_of(v.derivative);
    Collector c;
    const Limb t_re = c.sum(c.sum(value.re, c.product(slope.re, d.re)), negated(c.product(slope.im, d.im)));
    const Limb t_im = c.sum(c.sum(value.im, c.product(slope.re, d.im)), c.product(slope.im, d.re));

    const MagnitudeBound rest = mag(rest_re) + mag(rest_im);
    const MagnitudeBound step = (mag(d.re) * mag(d.re) + mag(d.im) * mag(d.im)).root() + rest;  // >= |d|
    const MagnitudeBound slope_modulus = modulus_bound(v.derivative);
    const MagnitudeBound reach = modulus_bound(z) + step;
    MagnitudeBound s0 = MagnitudeBound::of(coefficients[0]), s1, s2;  // p~, p~', p~''/2 at reach
    for (int i = 1; i <= order; ++i) {
        s2 = s2 * reach + s1;
        s1 = s1 * reach + s0;
        s0 = s0 * reach + MagnitudeBound::of(coefficients[i]);
    }
    const MagnitudeBound derivative_error = MagnitudeBound::of(v.derivative_error_bound);
    const MagnitudeBound e1 = c.dropped + slope_modulus * rest + MagnitudeBound::of(v.error_bound) +
                              derivative_error * step + s2 * step * step;
    const MagnitudeBound t_modulus = (mag(t_re) * mag(t_re) + mag(t_im) * mag(t_im)).root();
    r.abs_upper = t_modulus + e1;
    r.bounded = true;

    const DecimalApproximation dr = approximate(v.derivative.re), di = approximate(v.derivative.im);
    if (dr.mantissa == 0 && di.mantissa == 0) return r;
    const long de = di.mantissa == 0 || (dr.mantissa != 0 && dr.exponent > di.exponent) ? dr.exponent : di.exponent;
    const double slope_re = mantissa_at(dr, de), slope_im = mantissa_at(di, de);
    const double larger = std::fabs(slope_re) > std::fabs(slope_im) ? std::fabs(slope_re) : std::fabs(slope_im);
    const MagnitudeBound inverse = MagnitudeBound::inverse(larger * (1 - 3e-14), de);  // >= 1 / |D|
    const MagnitudeBound e2 = derivative_error + (s2 + s2) * step;
    if (!lies_below(e2 * inverse, MagnitudeBound::of(0.5, 0))) return r;

    const DecimalApproximation tr = approximate(t_re), ti = approximate(t_im);
    const long te = ti.mantissa == 0 || (tr.mantissa != 0 && tr.exponent > ti.exponent) ? tr.exponent : ti.exponent;
    const double top_re = mantissa_at(tr, te), top_im = mantissa_at(ti, te);
    const double norm = slope_re * slope_re + slope_im * slope_im;
    const double q_re = (top_re * slope_re + top_im * slope_im) / norm;
    const double q_im = (top_im * slope_re - top_re * slope_im) / norm;
    const MagnitudeBound t_over_d = t_modulus * inverse;
    const MagnitudeBound off = (e1 + t_over_d * e2) * inverse * MagnitudeBound::of(2.0, 0);
    const MagnitudeBound slack = off + t_over_d * MagnitudeBound::of(1.0, -13);
    r.newton_re = MagnitudeBound::of(q_re, te - de) + slack;
    r.newton_im = MagnitudeBound::of(q_im, te - de) + slack;
    r.newton = t_over_d + off;
    r.newton_bounded = true;
    return r;
}
