// Wide-exponent bounds.
// Method: each operation works on the mantissas with bounds.h's directed routines (a product of
//   two mantissas lies in [1, 100), a quotient in (0.1, 10)) and moves the result back to [1, 10)
//   by an exact power of ten, carrying the power into the int exponent. A sum aligns the smaller
//   operand by an exact power of ten; one more than 100 decades smaller adds less than 1E-99 to
//   the larger's mantissa, and 1E-99 is added instead (rounded up).
#include "rootfinder/wide_bound.h"

#include "decimal/core/exact.h"
#include "rootfinder/bounds.h"
#include "rootfinder/complex_ops.h"

namespace {

WideBound none()
{
    WideBound r;
    r.finite = false;
    r.mantissa = bcd_const_max;
    return r;
}

bool is_zero(const WideBound& a) { return decimal_exponent(a.mantissa) == zero_exponent; }

// A nonnegative record of moderate exponent (a mantissa result) times 10^e, normalised.
WideBound normalised(const BcdReal& m, long e)
{
    if (!is_bound(m)) return none();
    WideBound r;
    const int k = decimal_exponent(m);
    if (k == zero_exponent) return r;
    bcd_scale_pow10(&m, -k, &r.mantissa);
    r.exponent = e + k;
    return r;
}

}  // namespace

WideBound wide(const BcdReal& x) { return normalised(fabs(x), 0); }

WideBound wide(const BcdReal& x, long e)
{
    WideBound r = wide(x);
    if (r.finite && !is_zero(r)) r.exponent += e;
    return r;
}

WideBound wide(const MagnitudeBound& m)
{
    std::uint64_t k;
    long e;
    if (!m.integer_up(k, e)) return none();
    BcdReal r;
    bcd_from_scaled_integer(k, 0, false, &r);
    return normalised(r, e);
}

MagnitudeBound magnitude(const WideBound& a)
{
    if (!a.finite) return MagnitudeBound::of(bcd_const_max);
    return MagnitudeBound::of(a.mantissa).scaled(static_cast<int>(a.exponent));
}

WideBound mul_up(const WideBound& a, const WideBound& b)
{
    if (!a.finite || !b.finite) return none();
    return normalised(mul_up(a.mantissa, b.mantissa), a.exponent + b.exponent);
}

WideBound mul_down(const WideBound& a, const WideBound& b)
{
    if (!a.finite || !b.finite) return none();
    return normalised(mul_down(a.mantissa, b.mantissa), a.exponent + b.exponent);
}

WideBound div_up(const WideBound& a, const WideBound& b)
{
    if (!a.finite || !b.finite || is_zero(b)) return none();
    if (is_zero(a)) return a;
    return normalised(div_up(a.mantissa, b.mantissa), a.exponent - b.exponent);
}

WideBound add_up(const WideBound& a, const WideBound& b)
{
    if (!a.finite || !b.finite) return none();
    if (is_zero(a)) return b;
    if (is_zero(b)) return a;
    const WideBound& large = a.exponent >= b.exponent ? a : b;
    const WideBound& small = a.exponent >= b.exponent ? b : a;
    const long gap = large.exponent - small.exponent;
    BcdReal aligned;
    if (gap > 100)
        bcd_scale_pow10(&bcd_const_one, -99, &aligned);
    else
        bcd_scale_pow10(&small.mantissa, static_cast<int>(-gap), &aligned);
    return normalised(add_up(large.mantissa, aligned), large.exponent);
}

WideBound sqrt_down(const WideBound& a)
{
    if (!a.finite) return none();
    if (is_zero(a)) return a;
    // An even exponent halves exactly; an odd one lends a factor ten to the mantissa.
    const bool odd = a.exponent % 2 != 0;
    BcdReal m = a.mantissa;
    if (odd) bcd_scale_pow10(&a.mantissa, 1, &m);
    const long e = odd ? a.exponent - 1 : a.exponent;
    return normalised(sqrt_down(m), e / 2);
}

bool at_most(const WideBound& a, const WideBound& b)
{
    if (!a.finite || !b.finite) return false;
    if (is_zero(a)) return true;
    if (is_zero(b)) return false;
    if (a.exponent != b.exponent) return a.exponent < b.exponent;
    return a.mantissa <= b.mantissa;
}

BcdReal record_up(const WideBound& a)
{
    if (!a.finite) return bcd_const_max;
    if (is_zero(a)) return BcdReal();
    if (a.exponent > 9999) return bcd_const_max;
    BcdReal r;
    if (a.exponent < -9999) {
        bcd_scale_pow10(&bcd_const_one, -9999, &r);
        return r;
    }
    bcd_scale_pow10(&a.mantissa, static_cast<int>(a.exponent), &r);
    return r;
}
