// Complex arithmetic for the refinement of roots.
// Method: the textbook formulas in 58-digit arithmetic; a quotient first moves its divisor by an
//   exact power of ten (its larger part's exponent), divides the dividend by the squared modulus
//   of that divisor (between 1 and 200) and only then multiplies by the conjugate and moves back.
// Accuracy: a few units of the 58th digit relative to the larger part of each result.
#include "rootfinder/complex_ops.h"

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

// Moves a part of z by one unit of its 58th digit against w where w's part reaches half a unit.
bool round_part(BcdReal& part, const BcdReal& w)
{
    if (decimal_exponent(part) == zero_exponent || decimal_exponent(w) == zero_exponent) return false;
    BcdReal half_unit;
    bcd_scale_pow10(&bcd_const_half, decimal_exponent(part) - 57, &half_unit);
    if (fabs(w) < half_unit) return false;
    const bool toward_zero = (part > bcd_const_zero) == (w > bcd_const_zero);
    const BcdReal old = part;
    if (toward_zero)
        bcd_next_toward_zero(&old, &part);
    else
        bcd_next_away(&old, &part);
    return true;
}

}  // namespace

bool round_to_nearest(ComplexBcd& z, const ComplexBcd& w)
{
    const bool re = round_part(z.re, w.re);
    const bool im = round_part(z.im, w.im);
    return re || im;
}
