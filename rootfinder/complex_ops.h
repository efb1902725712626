// Complex arithmetic on pairs of decimal records for the refinement of roots: sums, products,
// quotients that scale by an exact power of ten so that no square leaves the exponent range, and
// the decimal exponent that places a value in that range.
#pragma once

#include "rootfinder/bounds.h"
#include "rootfinder/evaluate.h"

// The decimal exponent e of x = d0.d1... x 10^e; a very low value (below every exponent) for zero.
int decimal_exponent(const BcdReal& x);
inline constexpr int zero_exponent = -1000000;

// The larger decimal exponent of the two parts; zero_exponent for 0.
int decimal_exponent(const ComplexBcd& z);

ComplexBcd operator+(const ComplexBcd& a, const ComplexBcd& b);
ComplexBcd operator-(const ComplexBcd& a, const ComplexBcd& b);
// (a.re b.re - a.im b.im) + i (a.re b.im + a.im b.re), each product of 58 digits.
ComplexBcd operator*(const ComplexBcd& a, const ComplexBcd& b);
// a / b by a times the conjugate of b, with b first moved by an exact power of ten to a modulus
// between 1 and 15, so that the quotient is in range whenever it is representable. A zero b gives
// the saturated maximum in both parts.
ComplexBcd operator/(const ComplexBcd& a, const ComplexBcd& b);

// 1 / d: conj(d) / |d|^2 directly where |d|^2 stays well inside the range (exponents -4000 ...
// 4000), otherwise as 1 / d above.
ComplexBcd reciprocal(const ComplexBcd& d);

// z x 10^k exactly, part by part (a part that would leave the range saturates or becomes zero).
ComplexBcd scaled(const ComplexBcd& z, int k);

bool is_zero(const ComplexBcd& z);
// max(|re|, |im|): within a factor sqrt 2 of the modulus, and free of squares.
BcdReal max_part(const ComplexBcd& z);

// z - w with each part rounded to the nearest (ties away from zero), where the truncating
// subtraction would lose up to a unit of the 58th digit.
ComplexBcd nearest_difference(const ComplexBcd& z, const ComplexBcd& w);

// True when a and b are the same records, byte for byte.
bool same_record(const ComplexBcd& a, const ComplexBcd& b);
bool same_record(const BcdReal& a, const BcdReal& b);

// z's parts as bounds.h's approximations, for distances in doubles.
struct PointApproximation {
    DecimalApproximation re, im;
};
PointApproximation approximate(const ComplexBcd& z);

// The parts of a - b in units of 10^exponent, the largest exponent of the four approximations
// (every part of a and b below 10^(exponent + 15)): each within 3 units of the exact part (one
// unit for each approximation, under one more for the roundings of the scaling and the
// subtraction, each within 2^-52 of values below 2 10^15).
// Both zero when a and b are.
struct ApproximateDifference {
    double re = 0, im = 0;
    long exponent = 0;
};
ApproximateDifference approximate_difference(const PointApproximation& a, const PointApproximation& b);
