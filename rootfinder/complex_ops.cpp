// Complex arithmetic for the refinement of roots.
// Method: the textbook formulas in 58-digit arithmetic; a quotient first moves its divisor by an
//   exact power of ten (its larger part's exponent), divides the dividend by the squared modulus
//   of that divisor (between 1 and 200) and only then multiplies by the conjugate and moves back.
//   A difference rounded to the nearest takes the exact error of the truncated one (bcd_two_sum).
// Accuracy: a few units of the 58th digit relative to the larger part of each result; the
//   nearest difference is correctly rounded.
#include "rootfinder/complex_ops.h"

#include <cstring>

#include "decimal/core/exact.h"

int decimal_exponent(const BcdReal& x)
{
    if ((x.mantissa[0] & 0xf0) == 0) return zero_exponent;
    const int magnitude = bcd_byte_to_bin(x.exponent[0]) * 100 + bcd_byte_to_bin(x.exponent[1]);
    return (x.flags & bcd_flag_exp_sign) ? -magnitude : magnitude;
}

int decimal_exponent(const ComplexBcd& z)
{
    const int re = decimal_exponent(z.re);
    const int im = decimal_exponent(z.im);
    return re > im ? re : im;
}

ComplexBcd operator+(const ComplexBcd& a, const ComplexBcd& b) { return {a.re + b.re, a.im + b.im}; }

ComplexBcd operator-(const ComplexBcd& a, const ComplexBcd& b) { return {a.re - b.re, a.im - b.im}; }

ComplexBcd operator*(const ComplexBcd& a, const ComplexBcd& b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

ComplexBcd scaled(const ComplexBcd& z, int k)
{
    ComplexBcd r;
    bcd_scale_pow10(&z.re, k, &r.re);
    bcd_scale_pow10(&z.im, k, &r.im);
    return r;
}

ComplexBcd operator/(const ComplexBcd& a, const ComplexBcd& b)
{
    if (is_zero(b)) return {bcd_const_max, bcd_const_max};
    const int k = decimal_exponent(b);
    const ComplexBcd unit = scaled(b, -k);
    const BcdReal norm = unit.re * unit.re + unit.im * unit.im;
    const ComplexBcd shrunk{a.re / norm, a.im / norm};
    return scaled(shrunk * ComplexBcd{unit.re, -unit.im}, -k);
}

ComplexBcd reciprocal(const ComplexBcd& d)
{
    const int k = decimal_exponent(d);
    if (k == zero_exponent || k < -4000 || k > 4000) return ComplexBcd{bcd_const_one, BcdReal()} / d;
    const BcdReal norm = d.re * d.re + d.im * d.im;
    return {d.re / norm, -d.im / norm};
}

bool is_zero(const ComplexBcd& z) { return (z.re.mantissa[0] & 0xf0) == 0 && (z.im.mantissa[0] & 0xf0) == 0; }

BcdReal max_part(const ComplexBcd& z)
{
    const BcdReal re = fabs(z.re);
    const BcdReal im = fabs(z.im);
    return re > im ? re : im;
}

namespace {

// a - b rounded to the nearest (ties away from zero): the truncated difference and its exact
// error (bcd_two_sum), the difference moved one unit of its 58th digit towards the error where the
// error reaches half a unit. The truncated difference alone where the exact error cannot be formed.
BcdReal nearest_part(const BcdReal& a, const BcdReal& b)
{
    const BcdReal minus_b = -b;
    BcdReal sum, error;
    if (!bcd_two_sum(&a, &minus_b, &sum, &error)) return a - b;
    if (decimal_exponent(error) == zero_exponent) return sum;
    if (decimal_exponent(sum) == zero_exponent) return error;
    BcdReal half_unit;
    bcd_scale_pow10(&bcd_const_half, decimal_exponent(sum) - 57, &half_unit);
    if (fabs(error) < half_unit) return sum;
    BcdReal moved;
    if ((sum > bcd_const_zero) == (error > bcd_const_zero))
        bcd_next_away(&sum, &moved);
    else
        bcd_next_toward_zero(&sum, &moved);
    return moved;
}

}  // namespace

ComplexBcd nearest_difference(const ComplexBcd& z, const ComplexBcd& w)
{
    return {nearest_part(z.re, w.re), nearest_part(z.im, w.im)};
}

bool same_record(const ComplexBcd& a, const ComplexBcd& b)
{
    return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof a) == 0;
}

bool same_record(const BcdReal& a, const BcdReal& b)
{
    return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof a) == 0;
}

PointApproximation approximate(const ComplexBcd& z) { return {approximate(z.re), approximate(z.im)}; }

ApproximateDifference approximate_difference(const PointApproximation& a, const PointApproximation& b)
{
    ApproximateDifference d;
    bool any = false;
    for (const DecimalApproximation* x : {&a.re, &a.im, &b.re, &b.im})
        if (x->mantissa != 0 && (!any || x->exponent > d.exponent)) {
            d.exponent = x->exponent;
            any = true;
        }
    d.re = mantissa_at(a.re, d.exponent) - mantissa_at(b.re, d.exponent);
    d.im = mantissa_at(a.im, d.exponent) - mantissa_at(b.im, d.exponent);
    return d;
}
