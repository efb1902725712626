// Test helpers that decide, on the safe side, how far a computed root lies from a reference root
// and how large its backward error is: exact decimal differences of a record and a reference word,
// then a scaled-double arithmetic whose rounding a wide slack covers, independent of the library's
// own arithmetic.
#pragma once

#include <string>
#include <vector>

#include "decimal/format/record.h"
#include "tests/support/polynomial_references.h"
#include "tests/support/reference.h"

// A nonnegative value mantissa x 10^exponent: mantissa 0 (the value zero, exponent 0) or in
// [1, 10); the exponent has room for any product of the test's magnitudes.
struct Magnitude {
    double mantissa = 0;
    long exponent = 0;
};

// Bounds of |d| from its first 15 digits: magnitude_above(d) >= |d| >= magnitude_below(d), each
// within one rounding of the bound it stands for.
Magnitude magnitude_above(const DecimalDigits& d);
Magnitude magnitude_below(const DecimalDigits& d);

// Products, sums and square roots of magnitudes, each within a few roundings (relative 2^-53
// each) of the exact result; a sum drops a term more than 20 decades below the other (relative
// 1e-20 at most).
Magnitude operator*(const Magnitude& a, const Magnitude& b);
Magnitude operator+(const Magnitude& a, const Magnitude& b);
Magnitude square_root(const Magnitude& a);

// True when a value computed as `upper` (a computed upper bound) is certainly at most one computed
// as `lower` (a lower bound): upper x (1 + 1e-9) <= lower x (1 - 1e-9), the slack covering the
// rounding of every bound of this file (see root_bounds.cpp).
bool certainly_at_most(const Magnitude& upper, const Magnitude& lower);

// The text form of a magnitude ("3.16e-25"), for failure messages.
std::string magnitude_text(const Magnitude& a);

// An upper bound of |z - zeta|, z = re + i im, zeta the true root that `root` of `p` stands for
// (within p.relative_error of its modulus, or exactly it when marked exact).
Magnitude distance_above(const BcdReal& re, const BcdReal& im, const ReferenceRoot& root, const ReferencePolynomial& p);

// True when |z - zeta| <= radius certainly, zeta the true root that `root` of `p` stands for.
bool certainly_within(const BcdReal& re, const BcdReal& im, const ReferenceRoot& root, const ReferencePolynomial& p,
                      const BcdReal& radius);

// A lower bound of the correct digits of z as an approximation of the true root zeta that `root`
// stands for: log10 |zeta| - log10 |z - zeta| (99 when z = zeta is proven).
double correct_digits_at_least(const BcdReal& re, const BcdReal& im, const ReferenceRoot& root,
                               const ReferencePolynomial& p);

// Each computed root z_k = re[k] + i im[k], in order of k, matched to the reference root of p not
// yet taken that it has the most correct digits of (correct_digits_at_least); `reference` is
// p.roots.size() when none is left.
struct RootMatch {
    std::size_t reference;
    double digits;
};
std::vector<RootMatch> match_reference_roots(const std::vector<BcdReal>& re, const std::vector<BcdReal>& im,
                                             const ReferencePolynomial& p);

// An upper bound of the backward error |p(z)| / sum |c_i| |z|^i of z = re + i im for the
// polynomial p as read (coefficients its records), from p(z) = c_0 prod (z - zeta_j) over its
// reference roots; `denominator` receives a lower bound of the sum, `numerator` an upper bound of
// |p(z)|.
void backward_error_bounds(const std::vector<BcdReal>& coefficients, const BcdReal& re, const BcdReal& im,
                           const ReferencePolynomial& p, Magnitude* numerator, Magnitude* denominator);

// True when the backward error of z is certainly at most 10^-digits.
bool backward_error_at_most(const std::vector<BcdReal>& coefficients, const BcdReal& re, const BcdReal& im,
                            const ReferencePolynomial& p, int digits);
