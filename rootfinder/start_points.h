// Starting points for the simultaneous iteration: the moduli of the roots as the Newton polygon of
// the coefficients predicts them, and points on circles of those moduli for roots still missing.
#pragma once

#include "rootfinder/evaluate.h"

// log10 of the predicted modulus of each of the order roots of p = coefficients[0] x^order + ...
// (leading and constant coefficients nonzero), from the upper convex hull of the points
// (i, log10 |c_i|), i the power: an edge from power i to power j > i predicts j - i roots of
// modulus (|c_i| / |c_j|)^(1 / (j - i)). Written to log_moduli[0 ... order - 1], smallest first.
void newton_polygon_moduli(const BcdReal* coefficients, int order, double* log_moduli);

// True when a modulus 10^log10_modulus can be written: 1E-9999 <= modulus < 10^10000.
inline bool modulus_in_range(double log10_modulus) { return log10_modulus >= -9999 && log10_modulus < 10000; }

// Fills slots found ... order - 1 of z with starting points for the roots the stages left out:
// from the predicted moduli, the one nearest (in log10) to each root already in z[0 ... found - 1]
// is struck off, and the rest each take a point on the circle of that modulus, the points of one
// modulus spread evenly and turned against the others (the angles of Bini's starting points).
// Moduli outside the exponent range get no point: returns the number of slots filled, so that
// found + that number approximations stand in z[0 ...].
int seed_missing_roots(const BcdReal* coefficients, int order, int found, ComplexBcd* z);
