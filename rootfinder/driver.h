// All zeros of a real polynomial of the decimal type by the three-stage Jenkins-Traub method:
// the driver that scales, bounds, forms the no-shift K polynomials and tries the shifts.
#pragma once

#include "decimal/bcd.h"

// Finds the zeros of coefficients[0] x^order + ... + coefficients[order] and stores them from slot
// 0 on, in the order found: real parts in real_parts, imaginary parts in imag_parts (both of at
// least `order` elements). Zeros at the origin come first. Returns the number stored, or -1 when
// the leading coefficient is zero, order is negative, or every zero lies at the origin (those
// slots are then written). When no shift finds a zero of the remaining polynomial, returns the
// number found so far and leaves the later slots alone. Threads solve independently
// (root_finder_state is per thread); within a thread not reentrant.
int find_polynomial_roots(const BcdReal* coefficients, int order, BcdReal* real_parts, BcdReal* imag_parts);

// The positive zero of the Cauchy polynomial moduli[0] x^n + ... + moduli[n-1] x + moduli[n],
// where moduli[0 ... n-1] >= 0 and moduli[n] <= 0 (the negated modulus of the constant term):
// a lower bound on the moduli of the zeros. Starts from the smaller of the geometric-mean and
// last-two-coefficient estimates, divides by ten while the polynomial stays positive, then refines
// by Newton's method to a relative step of 0.005. Both loops are capped, so a zero constant term
// (bound 0, where the Newton test never passes) ends instead of hanging.
BcdReal cauchy_lower_bound(const BcdReal* moduli, int n);
