// Exactly scaled variables and the evaluations of the refinement.
// Method: with x = 10^k y, p(x) = sum c_i 10^(k i) y^i; dividing by 10^E, E the largest exponent
//   of the terms c_i 10^(k i), changes every coefficient by an exact power of ten and leaves the
//   roots in y those of p moved by 10^-k. For y of modulus 1 ... 10 no term then exceeds 10^19 in
//   modulus and no product of the evaluation leaves the range.
// Bound: a dropped coefficient has |b_i| < 1E-9000, so the terms dropped add less than
//   dropped x 1E-9000 x max(1, |y|)^order to |q(y)|; that term is added, rounded up, to the error
//   bound and to the upper bound of |q(y)| of the compensated evaluation.
#include "rootfinder/scaled_polynomial.h"

#include "decimal/core/exact.h"
#include "rootfinder/bounds.h"
#include "rootfinder/complex_ops.h"

namespace {

constexpr int drop_exponent = -9000;

}  // namespace

ScaledPolynomial scale_polynomial(const BcdReal* coefficients, int order, int scale)
{
    ScaledPolynomial q;
    q.order = order;
    q.scale = scale;
    int top = zero_exponent;
    for (int i = 0; i <= order; ++i) {
        const int e = decimal_exponent(coefficients[i]);
        if (e != zero_exponent && e + scale * (order - i) > top) top = e + scale * (order - i);
    }
    q.shift = top;
    for (int i = 0; i <= order; ++i) {
        const int e = decimal_exponent(coefficients[i]);
        const int move = scale * (order - i) - top;
        if (e == zero_exponent) continue;
        if (e + move < drop_exponent)
            ++q.dropped;
        else
            bcd_scale_pow10(&coefficients[i], move, &q.coefficients[i]);
    }
    return q;
}

int scale_for(const ComplexBcd& z)
{
    const int e = decimal_exponent(z);
    return e == zero_exponent ? 0 : e;
}

PlainValue evaluate_plain(const ScaledPolynomial& q, const ComplexBcd& y, bool with_derivative, bool with_size)
{
    PlainValue r;
    if (y.im.mantissa[0] == 0) {
        // A real point: each imaginary part is the canonical zero (a product with a zero factor
        // is, and so is a sum of two), and subtracting that zero returns the other operand
        // unchanged, so the complex steps give the records of these real ones.
        BcdReal value = q.coefficients[0], derivative;
        for (int i = 1; i <= q.order; ++i) {
            if (with_derivative) derivative = derivative * y.re + value;
            value = value * y.re + q.coefficients[i];
        }
        r.value = {value, BcdReal()};
        r.derivative = {derivative, BcdReal()};
    } else {
        r.value = {q.coefficients[0], BcdReal()};
        r.derivative = {};
        for (int i = 1; i <= q.order; ++i) {
            if (with_derivative) r.derivative = r.derivative * y + r.value;
            r.value = r.value * y + ComplexBcd{q.coefficients[i], BcdReal()};
        }
    }
    if (with_size) r.size = plain_size(q, y);
    return r;
}

BcdReal plain_size(const ScaledPolynomial& q, const ComplexBcd& y)
{
    const BcdReal modulus = max_part(y);
    BcdReal size = fabs(q.coefficients[0]);
    for (int i = 1; i <= q.order; ++i) size = size * modulus + fabs(q.coefficients[i]);
    return size;
}

BcdReal dropped_bound(const ScaledPolynomial& q, const ComplexBcd& y)
{
    if (q.dropped == 0) return BcdReal();
    BcdReal dropped;
    bcd_scale_pow10(&bcd_const_one, drop_exponent, &dropped);
    dropped = mul_up(dropped, BcdReal(static_cast<double>(q.dropped)));
    const BcdReal modulus = abs_up(y.re, y.im);
    const BcdReal base = modulus > bcd_const_one ? modulus : bcd_const_one;
    for (int i = 0; i < q.order; ++i) dropped = mul_up(dropped, base);
    return dropped;
}

PolynomialValue evaluate_scaled(const ScaledPolynomial& q, const ComplexBcd& y)
{
    PolynomialValue v = evaluate_polynomial(q.coefficients, q.order, y);
    if (q.dropped == 0 || !v.bounded) return v;
    const BcdReal dropped = dropped_bound(q, y);
    v.error_bound = add_up(v.error_bound, dropped);
    v.abs_upper = add_up(v.abs_upper, dropped);
    v.bounded = is_bound(v.error_bound) && is_bound(v.abs_upper);
    return v;
}

MovedValue value_after_move_scaled(const ScaledPolynomial& q, const PolynomialValue& v, const ComplexBcd& y,
                                   const ComplexBcd& y_moved)
{
    MovedValue m = value_after_move(q.coefficients, q.order, v, y, y_moved);
    if (q.dropped > 0 && m.bounded) m.abs_upper = m.abs_upper + MagnitudeBound::of(dropped_bound(q, y_moved));
    return m;
}
