// A real polynomial seen through an exactly scaled variable x = 10^k y, with its coefficients
// moved by exact powers of ten so that none leaves the exponent range, and its evaluation there:
// plain (58 digits) for the iteration, compensated with proven bounds for the proofs.
#pragma once

#include "rootfinder/evaluate.h"

inline constexpr int max_refine_order = 19;

// q(y) = 10^-shift p(10^scale y): coefficients[0 ... order], highest power first, the largest of
// exponent 0. Coefficients that fall below 1E-9000 are dropped (set to zero) and counted: each
// contributes at most 1E-9000 |y|^i to q(y), which the compensated evaluation adds to its bounds.
struct ScaledPolynomial {
    int order = 0;
    int scale = 0;
    int shift = 0;
    int dropped = 0;
    BcdReal coefficients[max_refine_order + 1];
};

// p = coefficients[0] x^order + ... + coefficients[order] (leading coefficient nonzero) in the
// variable y = x / 10^scale.
ScaledPolynomial scale_polynomial(const BcdReal* coefficients, int order, int scale);

// The scale that puts z at a modulus between 1 and 10 in y: the exponent of its larger part.
int scale_for(const ComplexBcd& z);

// q(y) and q'(y) by plain Horner's scheme in 58-digit arithmetic, and plain_size(q, y). Without
// `with_derivative` the derivative is left zero, without `with_size` the size (the value and size
// are the same records either way).
struct PlainValue {
    ComplexBcd value;
    ComplexBcd derivative;
    BcdReal size;
};
PlainValue evaluate_plain(const ScaledPolynomial& q, const ComplexBcd& y, bool with_derivative, bool with_size = true);

// sum |b_i| max_part(y)^i by Horner's scheme in 58 digits: the size of the terms that a value at
// the rounding level of the plain scheme is measured against.
BcdReal plain_size(const ScaledPolynomial& q, const ComplexBcd& y);

// What the dropped coefficients add to |q(y)| at most: count x 1E-9000 x max(1, |y|)^order,
// rounded up (zero when none was dropped).
BcdReal dropped_bound(const ScaledPolynomial& q, const ComplexBcd& y);

// evaluate_polynomial on q at y, the bounds widened by dropped_bound.
PolynomialValue evaluate_scaled(const ScaledPolynomial& q, const ComplexBcd& y);

// value_after_move on q from y to y_moved, the value's bound widened by dropped_bound at y_moved
// (the Newton correction's bounds are those of the polynomial of the coefficients kept).
MovedValue value_after_move_scaled(const ScaledPolynomial& q, const PolynomialValue& v, const ComplexBcd& y,
                                   const ComplexBcd& y_moved);
