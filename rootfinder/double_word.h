// Double-word arithmetic (a value as the unevaluated sum of two doubles) and the evaluation of a
// scaled polynomial in it, with a proven bound on the error: about 29 digits of the size of the
// terms, from doubles alone, for decisions that need more than one double but not 58 digits.
#pragma once

#include "rootfinder/scaled_polynomial.h"

// hi + lo with |lo| <= 2^-53 |hi| (1 + 2^-53).
struct DoubleWord {
    double hi = 0;
    double lo = 0;
};

// 10^-k for k = 0 ... 280, hi the double nearest to it and lo the double nearest to 10^-k - hi, so
// that hi + lo lies within 2^-106 (1 + 2^-52) of 10^-k (every lo a normal double).
extern const DoubleWord double_word_pow10_negative[281];

// The coefficients of q as double words of their first 30 digits, for evaluations at several
// points. `bounded` is false unless every record is a finite number, zero or of exponent -250 ...
// 29, and q's order at most 19.
struct DoubleWordPolynomial {
    bool bounded = false;
    int order = 0;
    DoubleWord coefficients[max_refine_order + 1];
};
DoubleWordPolynomial double_word_polynomial(const ScaledPolynomial& q);

// q(y) by Horner's scheme in double words, from q's double words p, for y whose parts are finite
// numbers, zero or of exponent -250 ... 2. `bounded` is false where p is not bounded or y lies
// outside these premises, and nothing else is then to be trusted.
//   error:     >= |Re v - re| + |Im v - im| for the exact value v = q(y) of the records;
//   magnitude: >= sum |b_i| (|Re y| + |Im y|)^(order - i) of the records;
//   size:      sum |b_i| max_part(y)^(order - i) of the records within a factor 1 -+ 1E-12.
// re and im are the value's parts rounded to doubles (the leading words).
struct DoubleWordValue {
    bool bounded = false;
    double re = 0, im = 0;
    double error = 0, magnitude = 0, size = 0;
};
DoubleWordValue evaluate_double_word(const DoubleWordPolynomial& p, const ComplexBcd& y);
