// Bounds beyond the exponent range of the decimal type: a nonnegative value m x 10^e with m a
// record between 1 and 10 (or zero) and e an int, multiplied, divided and added with every
// rounding taken the safe way, so that products of many distances never overflow.
#pragma once

#include "decimal/bcd.h"
#include "rootfinder/bounds.h"

struct WideBound {
    BcdReal mantissa;  // zero, or 1 <= mantissa < 10
    long exponent = 0;
    bool finite = true;  // false: no bound (an operand was not a bound)
};

// x >= 0 exactly, or no bound when x is not a finite number (bounds.h's is_bound).
WideBound wide(const BcdReal& x);
// x x 10^e.
WideBound wide(const BcdReal& x, long e);

// The value of a MagnitudeBound or above, exactly where its integer form fits 58 digits (always);
// no bound for an infinite one.
WideBound wide(const MagnitudeBound& m);
// A MagnitudeBound not below a (infinite for no bound).
MagnitudeBound magnitude(const WideBound& a);

WideBound mul_up(const WideBound& a, const WideBound& b);
WideBound mul_down(const WideBound& a, const WideBound& b);
WideBound div_up(const WideBound& a, const WideBound& b);  // no bound for b = 0
WideBound add_up(const WideBound& a, const WideBound& b);
WideBound sqrt_down(const WideBound& a);

// a <= b, decided exactly (false when either is no bound).
bool at_most(const WideBound& a, const WideBound& b);

// The record not below a: a itself when in range, 1E-9999 below the range, bcd_const_max (no
// bound) above it or for no bound.
BcdReal record_up(const WideBound& a);
