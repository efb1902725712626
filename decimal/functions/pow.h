// Power x^y of the decimal type and the evaluation of a polynomial by Horner steps. Both work in
// the calling thread's core registers.
#pragma once

#include <cstdint>

#include "decimal/format/record.h"

// r = x^y = e^(y ln|x|) (A <- x, B <- y, bcd_pow_core, r <- R). 0^0 = 1, 0^y = 0 for y > 0 and
// bcd_const_max for y < 0; x^0 = 1; a negative x needs an integer y (else zero with invalid) and
// gives a result with the sign flag set when y is odd, also on +max and zero. r may be x or y.
void bcd_pow(const BcdReal* x, const BcdReal* y, BcdReal* r);

// r = ((cn x + c(n-1)) x + ... + c1) x + c0 for the n + 1 coefficients c0 (constant term) ... cn
// at `coefficients`, each step one core multiplication or addition in that order. n must be at
// least 1. Overwrites A, B, R, T1 and what the core multiplication and addition overwrite; r may
// be x or one of the coefficients.
void bcd_poly(const BcdReal* coefficients, const BcdReal* x, BcdReal* r, std::int32_t n);
