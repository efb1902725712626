// Evaluation of a real polynomial at a complex point with proven error bounds.
// Method: Horner's scheme in complex arithmetic, h_0 = c_0, h_i = h_{i-1} z + c_i, with the
//   derivative d_i = d_{i-1} z + h_{i-1} beside it, and a running bound on the error of h:
//   if h~_i = h~_{i-1} z + c_i + l_i, the error e_i = h~_i - h_i obeys e_i = e_{i-1} z + l_i, so
//   |e_i| <= |e_{i-1}| |z| + |l_i|. Each operation's own error is bounded by u = 10^-57 times a
//   magnitude it can see: a product r = fl(a b) lies within one unit of its 58th digit, below
//   u |r|; a sum fl(a + b) truncates (within one unit of its own last digit) or, for a difference,
//   lies within one unit of the last digit of the larger operand, so below u (|a| + |b|). One
//   step's |l_i| is then at most the sum of those, real and imaginary parts together (|w| <=
//   |Re w| + |Im w|). All bound arithmetic rounds up (rootfinder/bounds.h).
//   The Taylor coefficients are the rows of the complete Horner scheme, b_{k,i} = b_{k,i-1} c +
//   b_{k-1,i}, t_k = b_{k,order-k}, each entry with the same running bound: its error is the
//   error of b_{k,i-1} times |c|, plus that of b_{k-1,i}, plus its own operations'.
// Accuracy: the bound is a proof; an underflowing magnitude contributes 1E-9999, a saturated one
//   makes the result unbounded.
#include "rootfinder/evaluate.h"

#include <vector>

#include "decimal/core/exact.h"
#include "rootfinder/bounds.h"

namespace {

// u x, exactly (an exponent shift), or 1E-9999 when that falls below the range: an upper bound of
// the error of an operation whose magnitudes are bounded by x.
BcdReal unit_of(const BcdReal& x)
{
    BcdReal r;
    if (!bcd_scale_pow10(&x, -57, &r) && is_bound(x)) bcd_next_away(&bcd_const_zero, &r);
    return r;
}

// One complex Horner step h z + c (c real) with the bound of its own rounding errors.
struct Step {
    ComplexBcd value;
    BcdReal error;  // >= |fl(h z + c) - (h z + c)|
};

Step horner_step(const ComplexBcd& h, const ComplexBcd& z, const BcdReal& c, bool real_point)
{
    Step s;
    if (real_point) {
        const BcdReal p = h.re * z.re, q = h.im * z.re;
        s.value.re = p + c;
        s.value.im = q;
        // products: u |p| + u |q|; the sum: u (|p| + |c|)
        s.error = unit_of(add_up(add_up(add_up(fabs(p), fabs(p)), fabs(q)), fabs(c)));
        return s;
    }
    const BcdReal p1 = h.re * z.re, p2 = h.im * z.im, p3 = h.re * z.im, p4 = h.im * z.re;
    const BcdReal re = p1 - p2;
    s.value.re = re + c;
    s.value.im = p3 + p4;
    // four products and the two sums of products, u (|p_k| + ...) each; the sum with c
    const BcdReal products = add_up(add_up(fabs(p1), fabs(p2)), add_up(fabs(p3), fabs(p4)));
    s.error = unit_of(add_up(add_up(products, products), add_up(fabs(re), fabs(c))));
    return s;
}

bool finite(const ComplexBcd& z) { return bcd_is_finite_number(&z.re) && bcd_is_finite_number(&z.im); }
bool is_zero(const BcdReal& x) { return x.mantissa[0] == 0; }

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
    const BcdReal modulus = abs_up(z.re, z.im);
    ComplexBcd h{coefficients[0], bcd_const_zero}, d{bcd_const_zero, bcd_const_zero};
    BcdReal error = bcd_const_zero, sum = fabs(coefficients[0]);
    for (int i = 1; i <= order; ++i) {
        d = horner_step(d, z, bcd_const_zero, real_point).value;
        d.re = d.re + h.re;
        d.im = d.im + h.im;
        const Step s = horner_step(h, z, coefficients[i], real_point);
        h = s.value;
        error = add_up(mul_up(error, modulus), s.error);
        sum = add_up(mul_up(sum, modulus), fabs(coefficients[i]));
    }
    v.value = h;
    v.derivative = d;
    v.error_bound = error;
    v.abs_sum = sum;
    v.abs_upper = add_up(abs_up(h.re, h.im), error);
    v.bounded = finite(h) && is_bound(v.abs_upper) && is_bound(sum) && is_bound(modulus);
    return v;
}

bool taylor_coefficients(const BcdReal* coefficients, int order, const ComplexBcd& c, ComplexBcd* t, BcdReal* t_error)
{
    bool ok = finite(c) && order >= 0;
    for (int i = 0; i <= order && ok; ++i) ok = bcd_is_finite_number(&coefficients[i]);
    if (!ok) return false;
    const bool real_point = is_zero(c.im);
    const BcdReal modulus = abs_up(c.re, c.im);
    // Row k of the scheme in place: b[i] for i = 0 ... order - k, with their error bounds.
    std::vector<ComplexBcd> b(order + 1);
    std::vector<BcdReal> e(order + 1, bcd_const_zero);
    for (int i = 0; i <= order; ++i) b[i] = {coefficients[i], bcd_const_zero};
    for (int k = 0; k <= order; ++k) {
        const int last = order - k;
        for (int i = 1; i <= last; ++i) {
            // b[i] = b[i-1] c + b[i] (b[i] holds the previous row's entry, complex from row 1 on)
            const Step s = horner_step(b[i - 1], c, b[i].re, real_point);
            const BcdReal im = s.value.im + b[i].im;
            const BcdReal im_error = unit_of(add_up(fabs(s.value.im), fabs(b[i].im)));
            b[i] = {s.value.re, im};
            e[i] = add_up(add_up(mul_up(e[i - 1], modulus), e[i]), add_up(s.error, im_error));
        }
        t[k] = b[last];
        t_error[k] = e[last];
    }
    bool bounded = is_bound(modulus);
    for (int k = 0; k <= order; ++k) bounded = bounded && finite(t[k]) && is_bound(t_error[k]);
    return bounded;
}
