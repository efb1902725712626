// Refined roots with proven error bounds: every root of a real polynomial to full precision by a
// simultaneous iteration on the polynomial as given, each with a radius that provably holds it,
// and the backward-error test that decides whether the three stages' roots can stand as found.
#pragma once

#include "decimal/bcd.h"

// All roots of coefficients[0] x^order + ... + coefficients[order] (0 <= order <= 19): the three
// stages (find_polynomial_roots), then refine_approximations on what they found. Returns as
// refine_approximations does.
int refine_roots(const BcdReal* coefficients, int order, BcdReal* real_parts, BcdReal* imag_parts, BcdReal* radii,
                 int* multiplicities);

// Refines `found` approximations real_parts/imag_parts[0 ... found - 1] (any values; those that
// are not finite, zero or duplicated are replaced) into all the roots and writes order slots of
// each array: root i lies within radii[i] of real_parts[i] + i imag_parts[i], and multiplicities[i]
// roots lie in that disc (1 for a simple root; k for a k-fold root or a cluster of k roots that
// one disc holds, each of its k slots then giving the same disc). A proof holds whatever the
// radius: the radius is bcd_const_max (saturated) where no bound could be formed.
// Returns -1, writing nothing, when order lies outside 0 ... 19, a coefficient is not a finite
// number or the leading coefficient is zero. Otherwise returns the number of proven roots, which
// stand first: those whose radius is at most 1E-3 of their modulus (zeros at the origin, exact,
// have radius 0). The slots after them hold roots found but not proven to three digits, then
// roots not found at all (modulus outside the exponent range: zero, radius bcd_const_max,
// multiplicity 0).
int refine_approximations(const BcdReal* coefficients, int order, int found, BcdReal* real_parts, BcdReal* imag_parts,
                          BcdReal* radii, int* multiplicities);

// True when count == order and every root z_i = real_parts[i] + i imag_parts[i] has backward
// error |p(z_i)| / sum |c_j| |z_i|^j at most 1E-20, proven from the evaluation in the scaled
// variable and a bound on its rounding; false otherwise (also when a value is out of range).
bool roots_pass_backward_check(const BcdReal* coefficients, int order, int count, const BcdReal* real_parts,
                               const BcdReal* imag_parts);
