// Directed bounds on nonnegative BcdReal values.
// Method: each bound is the library's own result, moved one unit of the 58th digit the safe way
//   where its rounding may have gone the other way:
//   - the sum of two nonnegative values is truncated (never above the exact sum, less than one
//     unit of its last digit below it): it is the lower bound, and one unit away the upper one;
//   - the product rounds half-up, or one unit lower when the tail lies just above one half, and
//     the quotient rounds half-up or truncates: either way the result is one of the two 58-digit
//     neighbours of the exact value, so one unit away is above it and one unit nearer zero below;
//   - the square root is the exact root truncated: the lower bound, one unit away the upper one.
//   A sum with a zero operand is the other operand, exact.
// Special cases: a result that underflows to zero from nonzero operands is bounded above by
//   1E-9999; an overflowing result is saturated (bcd_const_max), which is_bound refuses.
#include "rootfinder/bounds.h"

#include "decimal/core/exact.h"

namespace {

bool nonnegative(const BcdReal& x) { return bcd_is_finite_number(&x) && !(x.flags & bcd_flag_sign); }
bool zero(const BcdReal& x) { return x.mantissa[0] == 0; }

BcdReal away(const BcdReal& x)
{
    BcdReal r;
    bcd_next_away(&x, &r);
    return r;
}

BcdReal toward_zero(const BcdReal& x)
{
    BcdReal r;
    bcd_next_toward_zero(&x, &r);
    return r;
}

// One unit away: the smallest positive value for an underflowed zero, bcd_const_max for a
// saturated overflow.
BcdReal stepped_up(const BcdReal& r) { return away(r); }

// One unit nearer zero; zero and a saturated overflow stay as they are.
BcdReal stepped_down(const BcdReal& r) { return bcd_is_finite_number(&r) ? toward_zero(r) : r; }

}  // namespace

bool is_bound(const BcdReal& x) { return bcd_is_finite_number(&x); }

BcdReal add_up(const BcdReal& x, const BcdReal& y)
{
    if (!nonnegative(x) || !nonnegative(y)) return bcd_const_max;
    if (zero(x) || zero(y)) return zero(x) ? y : x;
    return stepped_up(x + y);
}

BcdReal add_down(const BcdReal& x, const BcdReal& y)
{
    if (!nonnegative(x) || !nonnegative(y)) return bcd_const_zero;
    return x + y;
}

BcdReal mul_up(const BcdReal& x, const BcdReal& y)
{
    if (!nonnegative(x) || !nonnegative(y)) return bcd_const_max;
    if (zero(x) || zero(y)) return bcd_const_zero;
    return stepped_up(x * y);
}

BcdReal mul_down(const BcdReal& x, const BcdReal& y)
{
    if (!nonnegative(x) || !nonnegative(y)) return bcd_const_zero;
    return stepped_down(x * y);
}

BcdReal div_up(const BcdReal& x, const BcdReal& y)
{
    if (!nonnegative(x) || !nonnegative(y) || zero(y)) return bcd_const_max;
    if (zero(x)) return bcd_const_zero;
    return stepped_up(x / y);
}

BcdReal div_down(const BcdReal& x, const BcdReal& y)
{
    if (!nonnegative(x) || !nonnegative(y) || zero(y)) return bcd_const_zero;
    return stepped_down(x / y);
}

BcdReal sqrt_up(const BcdReal& x)
{
    if (!nonnegative(x)) return bcd_const_max;
    if (zero(x)) return bcd_const_zero;
    return stepped_up(sqrt(x));
}

BcdReal sqrt_down(const BcdReal& x)
{
    if (!nonnegative(x)) return bcd_const_zero;
    return sqrt(x);
}

// Both forms take the better of two valid bounds: the root of the bounded sum of squares, and
// |re| + |im| above or max(|re|, |im|) below, which also serve where a square leaves the range.
BcdReal abs_up(const BcdReal& re, const BcdReal& im)
{
    const BcdReal x = fabs(re), y = fabs(im);
    if (zero(x) || zero(y)) return zero(x) ? y : x;
    const BcdReal sum = add_up(x, y);
    const BcdReal root = sqrt_up(add_up(mul_up(x, x), mul_up(y, y)));
    return is_bound(root) && root < sum ? root : sum;
}

BcdReal abs_down(const BcdReal& re, const BcdReal& im)
{
    const BcdReal x = fabs(re), y = fabs(im);
    const BcdReal larger = x < y ? y : x;
    const BcdReal root = sqrt_down(add_down(mul_down(x, x), mul_down(y, y)));
    return is_bound(root) && root > larger ? root : larger;
}
