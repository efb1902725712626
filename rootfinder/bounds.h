// Directed bounds for proofs: sums, products, quotients, square roots and complex moduli of
// nonnegative BcdReal values, each rounded the safe way (the _up forms never below the exact
// result, the _down forms never above it).
#pragma once

#include <cstdint>
#include <cstring>

#include "decimal/bcd.h"
#include "decimal/core/exact.h"
#include "decimal/format/constants.h"

// True when x is usable as an upper bound: a finite number (no saturated or invalid bit). An _up
// routine that cannot bound its result in range returns bcd_const_max, which fails this test.
bool is_bound(const BcdReal& x);

// Upper and lower bounds of x + y, x y, x / y and sqrt(x) for x, y >= 0. An operand that is
// negative or not a finite number gives bcd_const_max from the _up forms and zero from the
// _down forms; so does a zero divisor. A result below 1E-9999 gives 1E-9999 from the _up forms
// and zero from the _down forms; one above the range gives bcd_const_max from both.
BcdReal add_up(const BcdReal& x, const BcdReal& y);
BcdReal add_down(const BcdReal& x, const BcdReal& y);
BcdReal mul_up(const BcdReal& x, const BcdReal& y);
BcdReal mul_down(const BcdReal& x, const BcdReal& y);
BcdReal div_up(const BcdReal& x, const BcdReal& y);
BcdReal div_down(const BcdReal& x, const BcdReal& y);
BcdReal sqrt_up(const BcdReal& x);
BcdReal sqrt_down(const BcdReal& x);

// Bounds of |re + i im| = sqrt(re^2 + im^2) for parts of either sign. Where a square would leave
// the range, the upper bound is |re| + |im| and the lower bound max(|re|, |im|).
BcdReal abs_up(const BcdReal& re, const BcdReal& im);
BcdReal abs_down(const BcdReal& re, const BcdReal& im);

// x ~ mantissa x 10^exponent, signed: for a record, its first 15 digits as an integer (exact in a
// double), so |x - mantissa 10^exponent| < 10^exponent <= 1E-14 |x|; for a limb value, its first
// three limbs, within 1E-15 |x|. Zero for zero and for a record that is not a finite number.
struct DecimalApproximation {
    double mantissa = 0;
    long exponent = 0;
};
// The value of the 15 packed decimal digits in the low 60 bits of w (the top nibble ignored), most
// significant nibble first: three steps of pairwise merging (digits into pairs, pairs into fours,
// fours into eights), then the two halves. Exact for nibbles 0 ... 9.
inline std::uint64_t packed_digits_value(std::uint64_t w)
{
    w &= 0x0FFFFFFFFFFFFFFF;
    w = (w >> 4 & 0x0F0F0F0F0F0F0F0F) * 10 + (w & 0x0F0F0F0F0F0F0F0F);
    w = (w >> 8 & 0x00FF00FF00FF00FF) * 100 + (w & 0x00FF00FF00FF00FF);
    w = (w >> 16 & 0x0000FFFF0000FFFF) * 10000 + (w & 0x0000FFFF0000FFFF);
    return (w >> 32) * 100000000 + (w & 0xFFFFFFFF);
}

// The record's form, inline for the estimates of the filtered decisions: the first 16 digits are
// the first eight mantissa bytes read as one big-endian word; dropping the last nibble leaves 15.
inline DecimalApproximation approximate(const BcdReal& x)
{
    if (!bcd_is_finite_number(&x) || x.mantissa[0] == 0) return {};
    std::uint64_t w;
    std::memcpy(&w, x.mantissa, sizeof w);
    const std::uint64_t n = packed_digits_value(__builtin_bswap64(w) >> 4);  // n <= |x| 10^(14 - e) < n + 1
    const int magnitude = 100 * bcd_byte_to_bin(x.exponent[0]) + bcd_byte_to_bin(x.exponent[1]);
    const long e = x.flags & bcd_flag_exp_sign ? -magnitude : magnitude;
    const double m = static_cast<double>(n);
    return {x.flags & bcd_flag_sign ? -m : m, e - 14};
}

DecimalApproximation approximate(const BcdLimbValue& x);
// 10^-k for k = 0 ... 32, each the double nearest to it (within a factor 1 -+ 2^-53).
inline constexpr double pow10_negative[33] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,
                                              1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17,
                                              1e-18, 1e-19, 1e-20, 1e-21, 1e-22, 1e-23, 1e-24, 1e-25, 1e-26,
                                              1e-27, 1e-28, 1e-29, 1e-30, 1e-31, 1e-32};

// a.mantissa x 10^(a.exponent - e) for a.exponent <= e, within a factor 1 -+ 2^-52 of it; zero
// where that lies more than 32 decades below a.mantissa.
double mantissa_at(const DecimalApproximation& a, long e);

// An upper bound of a nonnegative magnitude as m x 10^e, m a double (0, or in [1, 10^16)), for
// the bound arithmetic of inner loops: about 15 digits, every operation rounded up, no range
// limit of its own. An unbounded magnitude (from a record that is not a finite number) is
// infinite and stays so.
class MagnitudeBound {
public:
    MagnitudeBound() = default;
    // >= |x| for any record x (infinite when x is not a finite number).
    static MagnitudeBound of(const BcdReal& x);
    // >= |x| for a limb value.
    static MagnitudeBound of(const BcdLimbValue& x);
    // >= |x| 10^e for the double x (its exact value); infinite for an infinite or NaN x.
    static MagnitudeBound of(double x, long e);
    // >= 1 / (x 10^e) for a double x > 0; infinite for any other x.
    static MagnitudeBound inverse(double x, long e);
    // A value not above |x| 10^e (normalised with downward factors): the right side of
    // lies_below where that side must not exceed the quantity it stands for.
    static MagnitudeBound under(double x, long e);
    // The bound of x 10^k: exact.
    MagnitudeBound scaled(int k) const;
    friend MagnitudeBound operator+(const MagnitudeBound& a, const MagnitudeBound& b);
    friend MagnitudeBound operator*(const MagnitudeBound& a, const MagnitudeBound& b);
    // False for an infinite bound (from a record that is not a finite number, or no bound).
    bool finite() const;
    // >= sqrt of the bound.
    MagnitudeBound root() const;
    // >= |re + i im|, from the parts' bounds.
    static MagnitudeBound modulus(const BcdReal& re, const BcdReal& im);
    // True only when the value a stands for lies below the value b stands for; false where the
    // doubles cannot decide it (within about 1E-15 of each other) and where either is infinite.
    friend bool lies_below(const MagnitudeBound& a, const MagnitudeBound& b);
    // k 10^e >= the bound, k an integer below 2 10^16 (k = 0 for a zero bound); false for an
    // infinite bound.
    bool integer_up(std::uint64_t& k, long& e) const;
    // A record >= the bound: bcd_const_max (refused by is_bound) when the bound lies beyond the
    // range or is infinite; 1E-9999 for a positive bound below the range.
    BcdReal upper_record() const;

private:
    MagnitudeBound(double m, long e) : m_(m), e_(e) {}
    static MagnitudeBound normalised(double m, long e);
    double m_ = 0;
    long e_ = 0;
};
