// All roots of a real polynomial for programs that use the library: one call from the
// coefficients to a status and a list of roots, each with its radius and multiplicity.
#pragma once

#include <span>
#include <vector>

#include "decimal/bcd.h"

// ok: every root of the polynomial is in the list; refused: nothing was tried (order below 1 or
// above 19, or a zero leading coefficient); partial: the search ended before every root was
// found, and the list holds those found.
enum class RootStatus { ok, refused, partial };

// One root re + i im. Without refinement radius is bcd_const_max (no bound known) and
// multiplicity 1. With refinement the disc of that radius about re + i im is proven to hold
// exactly `multiplicity` roots, counted with multiplicity.
struct Root {
    BcdReal re, im, radius;
    int multiplicity;
};

struct PolynomialRoots {
    RootStatus status;
    std::vector<Root> roots;
};

// The roots of coefficients[0] x^n + coefficients[1] x^(n-1) + ... + coefficients[n], n being
// the count of coefficients minus one, in the order find_polynomial_roots finds them (zeros at
// the origin first; a complex pair as two neighbouring roots, the one with im >= 0 first). A
// polynomial whose every root is zero (all coefficients after the first zero) gives ok and n
// zero roots. refine = true refines the roots: proven radii and the multiplicities of clustered
// roots. Threads may call it at once; each works in its own state.
PolynomialRoots solve_polynomial(std::span<const BcdReal> coefficients, bool refine = false);
