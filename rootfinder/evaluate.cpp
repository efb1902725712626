// Evaluation of a real polynomial at a complex point with proven error bounds.
// Method: the compensated Horner scheme (Graillat, Langlois and Louvet) in complex arithmetic.
//   Each step h_i = h_{i-1} z + c_i is formed from error-free transformations: the four
//   products of h_{i-1} z by bcd_two_product (p_k + pi_k exactly) and the three sums by
//   bcd_two_sum (s + sigma exactly), so that h_{i-1} z + c_i = h_i + L_i exactly with
//   L_i = (pi_1 - pi_2 + sigma_1 + sigma_2) + i (pi_3 + pi_4 + sigma_3). Then
//   p(z) = h_n + C_n exactly, C_i = C_{i-1} z + L_i, and C is evaluated beside h in ordinary
//   58-digit arithmetic as e_i; the value is h_n + e_n rounded, whose rounding error r is known
//   exactly (bcd_two_sum). The derivative runs the same scheme on d_i = d_{i-1} z + h_{i-1} + e_{i-1}.
// Bound: the error of e, delta_i = e_i - C_i, obeys delta_i = delta_{i-1} z + lambda_i, lambda_i
//   being the rounding errors of step i of e alone, so |delta_n| <= mu_n with mu_i = mu_{i-1} |z|
//   + |lambda_i|. Each operation of e errs by less than u = 10^-57 times a magnitude it can see:
//   a product q = fl(a b) lies within one unit of its 58th digit, below u |q|; a sum fl(a + b)
//   truncates (within one unit of its own last digit) or, for a difference, lies within one unit
//   of the last digit of the larger operand, so below u (|a| + |b|). |lambda_i| is at most u times
//   the sum of those magnitudes over the step (real and imaginary parts together, |w| <= |Re w| +
//   |Im w|), and |p(z) - value| <= mu_n + |r|. The bound arithmetic is MagnitudeBound's, every
//   operation rounded up. A product that underflows to zero, or an error term that cannot be a
//   record, breaks the argument: the result is then marked unbounded.
//   The Taylor coefficients are the rows of the complete Horner scheme, b_{k,i} = b_{k,i-1} c +
//   b_{k-1,i}, t_k = b_{k,order-k}, each row compensated the same way: the exact entry is b + C
//   with C from the entry's own L, the correction of b_{k,i-1} times c, and that of b_{k-1,i}; the
//   bound of each correction's error follows the same two paths.
// Accuracy: about twice the working precision: |p(z) - value| is about u |p(z)| + (order u)^2
//   sum |c_i| |z|^i, where Horner's scheme gives order u sum |c_i| |z|^i.
#include "rootfinder/evaluate.h"

#include <vector>

#include "decimal/core/exact.h"
#include "rootfinder/bounds.h"

namespace {

constexpr int u_exponent = -57;  // u = 10^-57

bool is_zero(const BcdReal& x) { return x.mantissa[0] == 0; }
bool finite(const ComplexBcd& z) { return bcd_is_finite_number(&z.re) && bcd_is_finite_number(&z.im); }
MagnitudeBound mag(const BcdReal& x) { return MagnitudeBound::of(x); }

// A value with its running correction and, where a bound is wanted, the bound of the
// correction's error.
struct Compensated {
    ComplexBcd h{}, e{};
    MagnitudeBound mu{};
};

// The error-free parts of one step. `ok` turns false when a transformation is not exact or a
// product underflows.
struct Transformer {
    bool ok = true;
    BcdReal product(const BcdReal& a, const BcdReal& b, BcdReal& lo)
    {
        BcdReal hi;
        ok = bcd_two_product(&a, &b, &hi, &lo) && ok;
        return hi;
    }
    BcdReal sum(const BcdReal& a, const BcdReal& b, BcdReal& err)
    {
        BcdReal s;
        ok = bcd_two_sum(&a, &b, &s, &err) && ok;
        return s;
    }
    // An ordinary product, checked for underflow (its error bound u |q| needs q != 0).
    BcdReal times(const BcdReal& a, const BcdReal& b)
    {
        const BcdReal q = a * b;
        if (is_zero(q) && !is_zero(a) && !is_zero(b)) ok = false;
        return q;
    }
};

// x <- x z + a (a complex) with its correction: x.e <- x.e z + L + extra, and x.mu grown by the
// bound of this step's rounding errors when `bound` is set (mu <- mu |z| + u M).
void step(Compensated& x, const ComplexBcd& z, const MagnitudeBound& z_modulus, const ComplexBcd& a,
          const ComplexBcd& extra, bool real_point, bool bound, Transformer& t)
{
    if (real_point) {
        BcdReal pi1, sigma2, sigma4, pi4;
        const BcdReal p1 = t.product(x.h.re, z.re, pi1);
        const BcdReal p4 = t.product(x.h.im, z.re, pi4);
        const BcdReal re = t.sum(p1, a.re, sigma2);
        const BcdReal im = t.sum(p4, a.im, sigma4);
        const BcdReal q1 = t.times(x.e.re, z.re), q4 = t.times(x.e.im, z.re);
        const BcdReal f = pi1 + sigma2, g = pi4 + sigma4;
        const BcdReal fe = f + extra.re, ge = g + extra.im;
        const BcdReal er = q1 + fe, ei = q4 + ge;
        if (bound) {
            // q1, q4 (products); f, g, fe, ge, er, ei (sums)
            const MagnitudeBound m = mag(q1) + mag(q4) + mag(pi1) + mag(sigma2) + mag(pi4) + mag(sigma4) + mag(f) +
                                     mag(extra.re) + mag(g) + mag(extra.im) + mag(q1) + mag(fe) + mag(q4) + mag(ge);
            x.mu = x.mu * z_modulus + m.scaled(u_exponent);
        }
        x.h = {re, im};
        x.e = {er, ei};
        return;
    }
    BcdReal pi1, pi2, pi3, pi4, sigma1, sigma2, sigma3, sigma4;
    const BcdReal p1 = t.product(x.h.re, z.re, pi1), p2 = t.product(x.h.im, z.im, pi2);
    const BcdReal p3 = t.product(x.h.re, z.im, pi3), p4 = t.product(x.h.im, z.re, pi4);
    const BcdReal s1 = t.sum(p1, -p2, sigma1);
    const BcdReal re = t.sum(s1, a.re, sigma2);
    const BcdReal s3 = t.sum(p3, p4, sigma3);
    const BcdReal im = t.sum(s3, a.im, sigma4);
    // e z + L + extra, in ordinary arithmetic.
    const BcdReal q1 = t.times(x.e.re, z.re), q2 = t.times(x.e.im, z.im);
    const BcdReal q3 = t.times(x.e.re, z.im), q4 = t.times(x.e.im, z.re);
    const BcdReal qr = q1 - q2, qi = q3 + q4;
    const BcdReal f1 = pi1 - pi2, f2 = f1 + sigma1, f3 = f2 + sigma2, f4 = f3 + extra.re;
    const BcdReal g1 = pi3 + pi4, g2 = g1 + sigma3, g3 = g2 + sigma4, g4 = g3 + extra.im;
    const BcdReal er = qr + f4, ei = qi + g4;
    if (bound) {
        // the four products; qr, qi; the chains f and g; er, ei: each sum's operands
        const MagnitudeBound q = mag(q1) + mag(q2) + mag(q3) + mag(q4);
        const MagnitudeBound m = q + q + mag(pi1) + mag(pi2) + mag(f1) + mag(sigma1) + mag(f2) + mag(sigma2) + mag(f3) +
                                 mag(extra.re) + mag(pi3) + mag(pi4) + mag(g1) + mag(sigma3) + mag(g2) + mag(sigma4) +
                                 mag(g3) + mag(extra.im) + mag(qr) + mag(f4) + mag(qi) + mag(g4);
        x.mu = x.mu * z_modulus + m.scaled(u_exponent);
    }
    x.h = {re, im};
    x.e = {er, ei};
}

// The compensated value h + e rounded, and the bound of its error: mu + |r|.
ComplexBcd finish(const Compensated& x, MagnitudeBound& bound, Transformer& t)
{
    BcdReal rr, ri;
    const ComplexBcd v{t.sum(x.h.re, x.e.re, rr), t.sum(x.h.im, x.e.im, ri)};
    bound = x.mu + mag(rr) + mag(ri);
    return v;
}

// >= |z|: the root of the bounded sum of squares (bounds.h).
MagnitudeBound modulus_bound(const ComplexBcd& z) { return mag(abs_up(z.re, z.im)); }

constexpr ComplexBcd zero{};

}  // namespace

PolynomialValue evaluate_polynomial(const BcdReal* coefficients, int order, const ComplexBcd& z)
{
    PolynomialValue v{};
    bool ok = finite(z) && order >= 0;
    for (int i = 0; i <= order && ok; ++i) ok = bcd_is_finite_number(&coefficients[i]);
    if (!ok) {
        v.error_bound = v.abs_upper = v.abs_sum = bcd_const_max;
        return v;
    }
    const bool real_point = is_zero(z.im);
    const MagnitudeBound z_modulus = modulus_bound(z);
    Transformer t;
    Compensated p, d;
    p.h.re = coefficients[0];
    MagnitudeBound sum = mag(coefficients[0]);
    for (int i = 1; i <= order; ++i) {
        step(d, z, z_modulus, p.h, p.e, real_point, false, t);
        step(p, z, z_modulus, {coefficients[i], bcd_const_zero}, zero, real_point, true, t);
        sum = sum * z_modulus + mag(coefficients[i]);
    }
    MagnitudeBound error, unused;
    v.value = finish(p, error, t);
    v.derivative = finish(d, unused, t);
    v.error_bound = error.upper_record();
    v.abs_sum = sum.upper_record();
    v.abs_upper = (modulus_bound(v.value) + error).upper_record();
    v.bounded = t.ok && finite(v.value) && is_bound(v.error_bound) && is_bound(v.abs_upper) && is_bound(v.abs_sum);
    return v;
}

bool taylor_coefficients(const BcdReal* coefficients, int order, const ComplexBcd& c, ComplexBcd* t, BcdReal* t_error)
{
    bool ok = finite(c) && order >= 0;
    for (int i = 0; i <= order && ok; ++i) ok = bcd_is_finite_number(&coefficients[i]);
    if (!ok) return false;
    const bool real_point = is_zero(c.im);
    const MagnitudeBound c_modulus = modulus_bound(c);
    Transformer tr;
    // Row k of the scheme in place: b[i] for i = 0 ... order - k. b[i] = b[i-1] c + b[i]: the new
    // entry continues b[i-1] (value, correction and bound) and adds the previous row's b[i], whose
    // correction is added as an exact extra term and whose bound adds to mu.
    std::vector<Compensated> b(static_cast<std::size_t>(order) + 1);
    for (int i = 0; i <= order; ++i) b[i].h.re = coefficients[i];
    bool bounded = true;
    for (int k = 0; k <= order; ++k) {
        const int last = order - k;
        for (int i = 1; i <= last; ++i) {
            Compensated x = b[i - 1];
            step(x, c, c_modulus, b[i].h, b[i].e, real_point, true, tr);
            x.mu = x.mu + b[i].mu;
            b[i] = x;
        }
        MagnitudeBound error;
        t[k] = finish(b[last], error, tr);
        t_error[k] = error.upper_record();
        bounded = bounded && finite(t[k]) && is_bound(t_error[k]);
    }
    return bounded && tr.ok;
}
