// Multiple roots and tight clusters: the centre of k approximations as the simple root of the
// (k-1)-th derivative near their mean, and a Pellet test on the Taylor coefficients there that
// proves a disc about it holds exactly k roots.
#pragma once

#include "rootfinder/scaled_polynomial.h"
#include "rootfinder/wide_bound.h"

struct ClusterDisc {
    ComplexBcd centre;
    WideBound radius;  // no bound when the test did not pass
};

// For p = coefficients[0] x^order + ... and a point `start` near k of its roots (1 <= k <= order):
// Newton's method on p^(k-1) from start, then the smallest of a few radii rho for which
// |t_k| rho^k > sum_{j != k} |t_j| rho^j with t_j = p^(j)(centre) / j!, each |t_j| bounded above and
// |t_k| below from the proven Taylor coefficients. Then the open disc |x - centre| < rho holds
// exactly k roots of p (Pellet's theorem).
ClusterDisc cluster_disc(const BcdReal* coefficients, int order, const ComplexBcd& start, int k);
