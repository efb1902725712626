// The variable-shift iteration for a quadratic factor of the state's polynomial, and so for a
// pair of zeros: complex conjugate, or real of nearly equal modulus.
#pragma once

#include "decimal/bcd.h"

// Iterates x^2 + quad_u x + quad_v from (start_u, start_v) on poly (degree >= 3), at most 20 passes
// (20 more after the one-time cluster treatment) and returns the number of zeros found. On
// success, 2: the four zero fields hold the zeros of the final quadratic (solve_quadratic's small
// and large zero) and quot_poly[0 ... n - 2] = poly divided by it. Otherwise 0, and quad_u,
// quad_v, k_poly and the zero fields have been changed; the caller restores what it needs.
int quadratic_iteration(const BcdReal& start_u, const BcdReal& start_v);
