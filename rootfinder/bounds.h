// Directed bounds for proofs: sums, products, quotients, square roots and complex moduli of
// nonnegative BcdReal values, each rounded the safe way (the _up forms never below the exact
// result, the _down forms never above it).
#pragma once

#include "decimal/bcd.h"
#include "decimal/core/exact.h"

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
    // The bound of x 10^k: exact.
    MagnitudeBound scaled(int k) const;
    friend MagnitudeBound operator+(const MagnitudeBound& a, const MagnitudeBound& b);
    friend MagnitudeBound operator*(const MagnitudeBound& a, const MagnitudeBound& b);
    // >= sqrt of the bound.
    MagnitudeBound root() const;
    // >= |re + i im|, from the parts' bounds.
    static MagnitudeBound modulus(const BcdReal& re, const BcdReal& im);
    // A record >= the bound: bcd_const_max (refused by is_bound) when the bound lies beyond the
    // range or is infinite; 1E-9999 for a positive bound below the range.
    BcdReal upper_record() const;

private:
    MagnitudeBound(double m, long e) : m_(m), e_(e) {}
    static MagnitudeBound normalised(double m, long e);
    double m_ = 0;
    long e_ = 0;
};
