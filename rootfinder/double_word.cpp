// Double-word evaluation of a scaled polynomial, with a proven error bound.
// Method: each record becomes hi + lo from its first 30 digits, (N1 10^15 + N2) 10^(e - 29) with
//   N1 and N2 the integers of digits 0-14 and 15-29 (exact doubles): N1 10^15 as an exact product
//   (Dekker's split), N2 added by an exact sum, and the product with 10^(e - 29) from the table.
//   Horner's scheme then runs in double words: a product is hi_a hi_b exactly plus the two cross
//   products, a sum the exact sum of the leading words plus the trailing ones, each renormalised
//   by an exact two_sum; complex products take the textbook formulas; a real point real steps.
// Bound. Write u = 2^-53: every double operation rounds to nearest, within u relative or, for a
//   result below 2^-1022, within 2^-1075 absolute; eps = 2^-102 = 16 u^2.
//   - A double-word product a b is within 8.01 u^2 |a| |b| of the exact one: the dropped lo_a lo_b
//     (u^2 |hi_a hi_b|), the roundings of the two cross products (u^2 each), of their sum
//     (2 u^2) and of its sum with the exact error of hi_a hi_b (3 u^2). A sum a + b is within
//     3.01 u^2 (|a| + |b|): the roundings of lo_a + lo_b (u^2) and of its sum with the exact
//     error of hi_a + hi_b (2 u^2). Both lie within eps of their operands' magnitudes, plus at
//     most 1E-300 absolute where an intermediate falls below the normal range.
//   - A complex product w y is within 3 eps |w|_1 |y|_1 in the norm |z|_1 = |Re z| + |Im z| (which
//     is submultiplicative); a Horner step w y + b within 3 eps |w|_1 |y|_1 + eps ((1 + 3 eps)
//     |w|_1 |y|_1 + |b|). By induction the computed w_k lies within theta_k m_k of the exact
//     Horner sum of the same inputs, m_k = sum_(i <= k) |b_i| |y|_1^(k - i) and theta_k =
//     (1 + 5 eps)^k - 1 <= 5.01 k eps (the step gives theta_(k-1) (1 + 5 eps) + 5 eps). The
//     absolute terms, at most 10 a step, grow by at most |y|_1 + 1 < 2001 a step: below 1E-230
//     after 19 steps.
//   - Conversion: the first 30 digits lie within 1E-29 (relative) of the record, their double
//     word within 3 u^2 of them, the table entry within 2^-106 (1 + 2^-52) of 10^(e - 29) and
//     the product within eps: delta = 1.001E-29 in all. The records b_i, y and their double words
//     b'_i, y' differ by at most delta / (1 - delta) |b'_i| in the coefficients and, through
//     y'^k - y^k = sum_j y'^j (y' - y) y^(k-1-j), by k delta |y'|_1^k / (1 - delta)^k in the
//     powers: (n + 1) delta 1.01 m'_n together.
//   - magnitude: the Horner sum of |hi| + |lo| at |hi| + |lo| of y's parts in doubles, 2 n + 4
//     roundings, times 1 + 1E-13: above m'_n and above the records' sum, which is at most
//     (1 - delta)^-(n + 1) m'_n.
//   - re and im are the leading words: |lo| <= u (1 + u) |hi| more each.
//   So error = ((5.01 n eps + 1.01 (n + 1) delta) magnitude + 1E-230 + 2.01 u (|re| + |im|)),
//   rounded up by a factor 1 + 2^-50 over its own five roundings.
//   size: the Horner sum of |hi| of the coefficients at the larger |hi| of y's parts; its inputs
//   lie within delta + 1.01 u of the records' and it rounds 2 n times: within 1E-13.
// Range: coefficients below 1E30 and |y|_1 below 2000 keep every sum below 1E95; exponents from
//   -250 keep every table entry, converted record and product far above the subnormal range.
#include "rootfinder/double_word.h"

#include <cstdint>
#include <cstring>

#include "decimal/core/exact.h"
#include "rootfinder/bounds.h"
#include "rootfinder/complex_ops.h"

namespace {

constexpr double u = 0x1p-53;
constexpr double eps = 0x1p-102;
constexpr double delta = 1.001e-29;
constexpr double absolute_slack = 1e-230;
constexpr double split_factor = 134217729.0;  // 2^27 + 1
constexpr int lowest_exponent = -250;

// s + e = a + b exactly, s the rounded sum.
DoubleWord two_sum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// p + e = a b exactly (Dekker: each factor split into two halves of 26 bits).
DoubleWord two_product(double a, double b)
{
    const double p = a * b;
    const double ta = split_factor * a, tb = split_factor * b;
    const double ah = ta - (ta - a), bh = tb - (tb - b);
    const double al = a - ah, bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

DoubleWord operator+(const DoubleWord& a, const DoubleWord& b)
{
    const DoubleWord s = two_sum(a.hi, b.hi);
    return two_sum(s.hi, s.lo + (a.lo + b.lo));
}

DoubleWord operator-(const DoubleWord& a) { return {-a.hi, -a.lo}; }

DoubleWord operator*(const DoubleWord& a, const DoubleWord& b)
{
    const DoubleWord p = two_product(a.hi, b.hi);
    return two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

double magnitude(const DoubleWord& a) { return __builtin_fabs(a.hi) + __builtin_fabs(a.lo); }

// The double word of x's first 30 digits; false for a record that is not a finite number, a zero
// that is not all zero bytes, and an exponent outside [lowest_exponent, top], top <= 29 (the
// table's powers 10^(e - 29) end at 10^0).
bool converted(const BcdReal& x, int top, DoubleWord& r)
{
    if (!bcd_is_finite_number(&x)) return false;
    if (x.mantissa[0] == 0) {
        r = {};
        for (const std::uint8_t b : x.mantissa)
            if (b != 0) return false;
        return true;
    }
    const int e = decimal_exponent(x);
    if (e < lowest_exponent || e > top) return false;
    std::uint64_t w1, w2;
    std::memcpy(&w1, x.mantissa, sizeof w1);      // d0 ... d15
    std::memcpy(&w2, x.mantissa + 7, sizeof w2);  // d14 ... d29
    const auto n1 = static_cast<double>(packed_digits_value(__builtin_bswap64(w1) >> 4));
    const auto n2 = static_cast<double>(packed_digits_value(__builtin_bswap64(w2)));
    const DoubleWord p = two_product(n1, 1e15);
    const DoubleWord s = two_sum(p.hi, n2);
    const DoubleWord digits = two_sum(s.hi, s.lo + p.lo);
    r = digits * double_word_pow10_negative[29 - e];
    if (x.flags & bcd_flag_sign) r = -r;
    return true;
}

}  // namespace

DoubleWordPolynomial double_word_polynomial(const ScaledPolynomial& q)
{
    DoubleWordPolynomial p;
    p.order = q.order;
    if (q.order < 0 || q.order > max_refine_order) return p;
    for (int i = 0; i <= q.order; ++i)
        if (!converted(q.coefficients[i], 29, p.coefficients[i])) return p;
    p.bounded = true;
    return p;
}

DoubleWordValue evaluate_double_word(const DoubleWordPolynomial& p, const ComplexBcd& y)
{
    DoubleWordValue v;
    DoubleWord re, im;
    if (!p.bounded || !converted(y.re, 2, re) || !converted(y.im, 2, im)) return v;
    const int n = p.order;
    const DoubleWord* b = p.coefficients;

    const double modulus = magnitude(re) + magnitude(im);
    const double largest =
        __builtin_fabs(re.hi) > __builtin_fabs(im.hi) ? __builtin_fabs(re.hi) : __builtin_fabs(im.hi);
    double sum = magnitude(b[0]), size = __builtin_fabs(b[0].hi);
    for (int i = 1; i <= n; ++i) {
        sum = sum * modulus + magnitude(b[i]);
        size = size * largest + __builtin_fabs(b[i].hi);
    }
    DoubleWord w_re = b[0], w_im;
    if (im.hi == 0) {
        for (int i = 1; i <= n; ++i) w_re = w_re * re + b[i];
    } else {
        for (int i = 1; i <= n; ++i) {
            const DoubleWord next_re = w_re * re + -(w_im * im);
            w_im = w_re * im + w_im * re;
            w_re = next_re + b[i];
        }
    }
    v.bounded = true;
    v.re = w_re.hi;
    v.im = w_im.hi;
    v.magnitude = sum * (1 + 1e-13);
    v.size = size;
    const double factor = 5.01 * n * eps + 1.01 * (n + 1) * delta;
    v.error = (factor * v.magnitude + absolute_slack + 2.01 * u * (__builtin_fabs(v.re) + __builtin_fabs(v.im))) *
              (1 + 0x1p-50);
    return v;
}
