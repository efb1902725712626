// Directed bounds on nonnegative BcdReal values.
// Method: each bound starts from a 58-digit result and is moved one unit of the 58th digit the
//   safe way only when an exact test shows that the result lies on the wrong side:
//   - sums: bcd_two_sum gives the library's sum s and its exact error e (s + e = x + y); s is the
//     upper bound when e <= 0, else one unit above s is (|e| is below one unit of s), and the
//     lower bound likewise;
//   - products: bcd_two_product gives hi + lo = x y exactly with |lo| at most half a unit of hi;
//     the sign of lo says on which side hi lies;
//   - quotients and square roots: the library's q = x / y, or a root r from two Newton steps, is
//     tested by the exact sign of q y - x or r r - x (bcd_product_compare) and stepped a unit at a
//     time until it lies on the safe side. The library's quotient is within one unit, so one step
//     suffices; a root that does not settle in three steps is taken again from bcd_sqrt (within
//     one unit), and a result still on the wrong side gives the refusing value instead.
//   A sum with a zero operand is the other operand, exact.
// Special cases: a result that underflows from nonzero operands is bounded above by 1E-9999 and
//   below by zero; an overflowing result is saturated (bcd_const_max), which is_bound refuses.
#include "rootfinder/bounds.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "decimal/core/exact.h"

namespace {

bool nonnegative(const BcdReal& x) { return bcd_is_finite_number(&x) && !(x.flags & bcd_flag_sign); }
bool zero(const BcdReal& x) { return x.mantissa[0] == 0; }

// One unit away: the smallest positive value for an underflowed zero, bcd_const_max for a
// saturated overflow.
BcdReal stepped_up(const BcdReal& x)
{
    BcdReal r;
    bcd_next_away(&x, &r);
    return r;
}

// One unit nearer zero; zero and a saturated overflow stay as they are.
BcdReal stepped_down(const BcdReal& x)
{
    if (!bcd_is_finite_number(&x)) return x;
    BcdReal r;
    bcd_next_toward_zero(&x, &r);
    return r;
}

}  // namespace

bool is_bound(const BcdReal& x) { return bcd_is_finite_number(&x); }

BcdReal add_up(const BcdReal& x, const BcdReal& y)
{
    if (!nonnegative(x) || !nonnegative(y)) return bcd_const_max;
    BcdReal sum, err;
    const bool exact = bcd_two_sum(&x, &y, &sum, &err);
    return exact && (zero(err) || err.flags & bcd_flag_sign) ? sum : stepped_up(sum);
}

BcdReal add_down(const BcdReal& x, const BcdReal& y)
{
    if (!nonnegative(x) || !nonnegative(y)) return bcd_const_zero;
    BcdReal sum, err;
    const bool exact = bcd_two_sum(&x, &y, &sum, &err);
    return exact && !(err.flags & bcd_flag_sign) ? sum : stepped_down(sum);
}

BcdReal mul_up(const BcdReal& x, const BcdReal& y)
{
    if (!nonnegative(x) || !nonnegative(y)) return bcd_const_max;
    BcdReal hi, lo;
    const bool exact = bcd_two_product(&x, &y, &hi, &lo);
    if (zero(x) || zero(y)) return bcd_const_zero;
    return exact && (zero(lo) || lo.flags & bcd_flag_sign) ? hi : stepped_up(hi);
}

BcdReal mul_down(const BcdReal& x, const BcdReal& y)
{
    if (!nonnegative(x) || !nonnegative(y)) return bcd_const_zero;
    BcdReal hi, lo;
    const bool exact = bcd_two_product(&x, &y, &hi, &lo);
    return exact && !(lo.flags & bcd_flag_sign) ? hi : stepped_down(hi);
}

namespace {

// The nearest record on the safe side of the exact value v that a b - c = 0 defines (a = b = r
// for roots, a = r and b = y for quotients): for sign -1 the smallest r with r b >= c, for +1 the
// largest with r b <= c. r starts within a few units; it moves at most four units each way;
// bcd_const_max (sign -1) or zero (sign +1) says that it did not reach the safe side.
BcdReal settled(BcdReal r, const BcdReal* b, const BcdReal& c, int sign)
{
    const BcdReal failed = sign < 0 ? bcd_const_max : bcd_const_zero;
    auto order = [&](const BcdReal& x) { return bcd_product_compare(&x, b ? b : &x, &c); };
    auto outward = [sign](const BcdReal& x) { return sign < 0 ? stepped_up(x) : stepped_down(x); };
    auto inward = [sign](const BcdReal& x) { return sign < 0 ? stepped_down(x) : stepped_up(x); };
    int i = 0;
    for (; i < 4 && bcd_is_finite_number(&r) && order(r) == sign; ++i) r = outward(r);
    if (!bcd_is_finite_number(&r) || order(r) == sign) return failed;
    if (i > 0) return r;  // the first on the safe side, coming from the other
    for (int j = 0; j < 4; ++j) {
        const BcdReal next = inward(r);
        if (!bcd_is_finite_number(&next) || zero(next) || order(next) == sign) return r;
        r = next;
    }
    return r;  // safe, if not the nearest
}

}  // namespace

BcdReal div_up(const BcdReal& x, const BcdReal& y)
{
    if (!nonnegative(x) || !nonnegative(y) || zero(y)) return bcd_const_max;
    if (zero(x)) return bcd_const_zero;
    const BcdReal q = x / y;
    return zero(q) ? stepped_up(q) : settled(q, &y, x, -1);
}

BcdReal div_down(const BcdReal& x, const BcdReal& y)
{
    if (!nonnegative(x) || !nonnegative(y) || zero(y)) return bcd_const_zero;
    const BcdReal q = x / y;
    return zero(q) || q.flags & bcd_flag_saturated ? q : settled(q, &y, x, +1);
}

// limb 8 >= 1, so the three limbs are at least 10^16 and the limbs below weigh less than one
// unit of them; the three roundings of the conversions and the sum add at most 2^-51.
DecimalApproximation approximate(const BcdLimbValue& x)
{
    if (x.limb[8] == 0) return {};
    const double m = static_cast<double>(x.limb[8]) * 1e16 + static_cast<double>(x.limb[7] * 100000000 + x.limb[6]);
    return {x.negative ? -m : m, 8L * (x.scale + 6)};
}

namespace {

// sqrt(x) for x > 0 to within a few units of its 58th digit: two Newton steps r <- (r + x / r) / 2
// from a double estimate of 15 digits, each step doubling the digits (30, then 60 less the
// roundings). Several times faster than the digit-by-digit bcd_sqrt; the callers settle its last
// units by the exact test and fall back to bcd_sqrt should that not suffice.
BcdReal root_estimate(const BcdReal& x)
{
    const DecimalApproximation a = approximate(x);  // x ~ m 10^e
    double m = a.mantissa;
    long e = a.exponent;
    if (e % 2 != 0) {
        m *= 10;
        e -= 1;
    }
    // sqrt(m) < 10^8: its first 15 digits as an integer k, the root ~ k 10^(e/2 - 7).
    const auto k = static_cast<std::uint64_t>(std::llround(std::sqrt(m) * 1e7));
    BcdReal r;
    bcd_from_scaled_integer(k, static_cast<int>(e / 2 - 7), false, &r);
    for (int i = 0; i < 2; ++i) r = (r + x / r) * bcd_const_half;
    return r;
}

}  // namespace

BcdReal sqrt_up(const BcdReal& x)
{
    if (!nonnegative(x)) return bcd_const_max;
    if (zero(x)) return bcd_const_zero;
    const BcdReal r = settled(root_estimate(x), nullptr, x, -1);
    return is_bound(r) ? r : settled(sqrt(x), nullptr, x, -1);
}

BcdReal sqrt_down(const BcdReal& x)
{
    if (!nonnegative(x)) return bcd_const_zero;
    if (zero(x)) return bcd_const_zero;
    const BcdReal r = settled(root_estimate(x), nullptr, x, +1);  // zero only when it did not settle
    return zero(r) ? settled(sqrt(x), nullptr, x, +1) : r;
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

// Method: m is a double that never falls below the value it bounds. An operation on doubles
//   rounds to nearest, within a factor (1 -+ 2^-53) of its exact result, in the normal range
//   that m (between 1 and 10^32, or times a power of ten down to 10^-33) never leaves. up() then
//   multiplies by 1 + 2^-49: since (1 - 2^-53)^7 (1 + 2^-49) > 1, one up() after a chain of at
//   most six roundings (its own included) gives a double above the exact value of the chain.
//   Normalisation keeps m in [1, 10^16) by a factor 10^-16, itself a rounded double. A small
//   term more than 32 decades below the large one is below 10^-17 of it, and up() adds more.
namespace {

constexpr double up_factor = 1.0 + 1.0 / (1LL << 49);
double up(double v) { return v * up_factor; }

constexpr double pow10_positive[17] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                       1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};

}  // namespace

MagnitudeBound MagnitudeBound::normalised(double m, long e)
{
    if (m >= 1e16) return {up(m * 1e-16), e + 16};
    return {m, e};
}

MagnitudeBound MagnitudeBound::of(const BcdReal& x)
{
    if (!bcd_is_finite_number(&x)) return {HUGE_VAL, 0};
    if (zero(x)) return {};
    // N = d0 ... d14 as an integer, exact in a double: |x| < (N + 1) 10^(e - 14).
    const DecimalApproximation a = approximate(x);
    return {std::fabs(a.mantissa) + 1, a.exponent};
}

MagnitudeBound MagnitudeBound::of(const BcdLimbValue& x)
{
    if (x.limb[8] == 0) return {};
    // |x| < (limb 8 10^8 + limb 7 + 1) 10^(8 (scale + 7)); the integer may round in a double.
    const std::uint64_t n = x.limb[8] * 100000000 + x.limb[7] + 1;
    return normalised(up(static_cast<double>(n)), 8L * (x.scale + 7));
}

// A double brought into [1, 10^16) by factors 10^16 and 10^-16, each product rounded and up().
MagnitudeBound MagnitudeBound::of(double x, long e)
{
    double m = std::fabs(x);
    if (!std::isfinite(m)) return {HUGE_VAL, 0};
    if (m == 0) return {};
    long k = e;
    for (; m < 1; k -= 16) m = up(m * 1e16);
    for (; m >= 1e16; k += 16) m = up(m * 1e-16);
    return {m, k};
}

// The product by 10^16 (exact) or 10^-16 (rounded) rounds once more; down() covers both.
MagnitudeBound MagnitudeBound::under(double x, long e)
{
    constexpr double down_factor = 1.0 - 1.0 / (1LL << 49);
    double m = std::fabs(x);
    if (!std::isfinite(m) || m == 0) return {};
    long k = e;
    for (; m < 1; k -= 16) m = m * 1e16 * down_factor;
    for (; m >= 1e16; k += 16) m = m * 1e-16 * down_factor;
    return {m, k};
}

// The double quotient 1 / x is correctly rounded, within a factor 1 + 2^-53; up() covers it.
MagnitudeBound MagnitudeBound::inverse(double x, long e)
{
    if (!(x > 0) || !std::isfinite(x)) return {HUGE_VAL, 0};
    return of(up(1 / x), -e);
}

// a's mantissa is moved to b's exponent by a rounded power of ten and up(), so that it stays at
// or above a's value; it must then lie below b's mantissa. Exponents more than 32 apart decide
// alone: mantissas lie in [1, 10^16).
bool lies_below(const MagnitudeBound& a, const MagnitudeBound& b)
{
    if (!std::isfinite(a.m_) || !std::isfinite(b.m_) || b.m_ == 0) return false;
    if (a.m_ == 0) return true;
    const long k = a.e_ - b.e_;
    if (k > 32) return false;
    if (k < -32) return true;
    const double moved = k >= 0 ? up(up(a.m_ * pow10_positive[k > 16 ? 16 : k]) * pow10_positive[k > 16 ? k - 16 : 0])
                                : up(a.m_ * pow10_negative[-k]);
    return moved < b.m_;
}

double mantissa_at(const DecimalApproximation& a, long e)
{
    const long k = e - a.exponent;
    return a.mantissa == 0 || k > 32 ? 0 : a.mantissa * pow10_negative[k];
}

bool MagnitudeBound::finite() const { return std::isfinite(m_); }

MagnitudeBound MagnitudeBound::scaled(int k) const { return m_ == 0 ? *this : MagnitudeBound{m_, e_ + k}; }

MagnitudeBound operator+(const MagnitudeBound& a, const MagnitudeBound& b)
{
    if (a.m_ == 0 || b.m_ == 0) return a.m_ == 0 ? b : a;
    const bool a_larger = a.e_ >= b.e_;
    const MagnitudeBound& big = a_larger ? a : b;
    const MagnitudeBound& small = a_larger ? b : a;
    const long k = big.e_ - small.e_;
    const double m = k <= 32 ? up(big.m_ + small.m_ * pow10_negative[k]) : up(big.m_);
    return MagnitudeBound::normalised(m, big.e_);
}

MagnitudeBound operator*(const MagnitudeBound& a, const MagnitudeBound& b)
{
    if (a.m_ == 0 || b.m_ == 0) return {};
    return MagnitudeBound::normalised(up(a.m_ * b.m_), a.e_ + b.e_);
}

// The square root of a double is correctly rounded; up() covers it and the factor 10 that makes
// the exponent even.
MagnitudeBound MagnitudeBound::root() const
{
    if (m_ == 0 || !std::isfinite(m_)) return *this;
    const bool odd = e_ % 2 != 0;
    const long e = odd ? e_ - 1 : e_;
    return normalised(up(std::sqrt(odd ? up(m_ * 10) : m_)), e / 2);
}

MagnitudeBound MagnitudeBound::modulus(const BcdReal& re, const BcdReal& im)
{
    const MagnitudeBound x = of(re), y = of(im);
    if (x.m_ == 0 || y.m_ == 0) return x.m_ == 0 ? y : x;
    return (x * x + y * y).root();
}

// m times the power of ten (exact as a double) that brings it to 16 integer digits, up, and its
// ceiling (exact: doubles of that size are integers or halves): k 10^(e - shift) >= the bound.
bool MagnitudeBound::integer_up(std::uint64_t& k, long& e) const
{
    k = 0;
    e = 0;
    if (m_ == 0) return true;
    if (!std::isfinite(m_)) return false;
    int digits = 1;
    while (digits < 16 && m_ >= pow10_positive[digits]) ++digits;
    const int shift = 16 - digits;
    k = static_cast<std::uint64_t>(std::ceil(up(m_ * pow10_positive[shift])));
    e = e_ - shift;
    return true;
}

BcdReal MagnitudeBound::upper_record() const
{
    std::uint64_t k;
    long e;
    if (!integer_up(k, e)) return bcd_const_max;
    if (k == 0) return bcd_const_zero;
    if (e > 9999) return bcd_const_max;
    BcdReal r;
    const bool in_range = e >= -20000 && bcd_from_scaled_integer(k, static_cast<int>(e), false, &r);
    if (!in_range && !(e >= -20000 && r.flags & bcd_flag_saturated))
        bcd_next_away(&bcd_const_zero, &r);  // below the range: 1E-9999 bounds it
    return r;
}
