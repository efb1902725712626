// Proven inclusion discs for approximations of all the roots of a real polynomial: the
// Gerschgorin-type disc of each approximation and the groups of overlapping discs, each of which
// holds exactly as many roots as it has discs.
#pragma once

#include "rootfinder/scaled_polynomial.h"
#include "rootfinder/wide_bound.h"

// An upper bound of |p(z)| from the compensated evaluation of the scaled polynomial at z:
// abs_upper x 10^shift; no bound when the evaluation could not bound it.
WideBound value_upper_bound(const ScaledPolynomial& q, const PolynomialValue& v);

// Lower and upper bounds of |a - b| for two approximations, from their computed difference and
// its rounding error (below 1E-56 of the larger part of either operand).
WideBound distance_down(const ComplexBcd& a, const ComplexBcd& b);
WideBound distance_up(const ComplexBcd& a, const ComplexBcd& b);

struct InclusionDiscs {
    WideBound radius[max_refine_order];     // r_i: the disc of z_i alone
    WideBound enclosing[max_refine_order];  // a disc about z_i holding its whole group
    int group[max_refine_order];            // the smallest index of z_i's group
    int size[max_refine_order];             // how many discs (and roots) the group holds
};

// For z[0 ... order - 1], approximations of all the roots of p = coefficients[0] x^order + ...,
// and value_bound[i] >= |p(z_i)|: r_i = order |p(z_i)| / (|c_0| prod_{j != i} |z_i - z_j|), the
// union-find groups of discs whose distances do not prove them apart, and each member's
// enclosing disc max_j (|z_i - z_j| + r_j) over its group. A radius is no bound when its value
// bound is none or two approximations are not proven distinct.
InclusionDiscs inclusion_discs(const BcdReal* coefficients, int order, const ComplexBcd* z,
                               const WideBound* value_bound);
