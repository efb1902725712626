// Randomised polynomials for the refinement's tests and tools, from a fixed seed: polynomials
// built from exactly known roots (so that a radius can be checked against the truth), and
// hostile polynomials of many kinds given by their coefficient words.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <boost/multiprecision/cpp_dec_float.hpp>

#include "decimal/format/record.h"

using HighPrecision = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<200>>;

struct KnownRoot {
    std::string re, im;  // exact decimal words
};

struct KnownRootPolynomial {
    std::string shape;                      // which kind of root set, for failure messages
    std::vector<std::string> coefficients;  // exact words of at most 58 digits, highest power first
    std::vector<KnownRoot> roots;           // every root, repeated by its multiplicity
};

// A polynomial of order 1 ... max_order whose roots are short decimals (real roots, complex pairs,
// multiple roots, close pairs and triples, magnitudes over +-exponent_span decades), expanded
// exactly; drawn again until every coefficient fits in 58 digits.
KnownRootPolynomial random_known_root_polynomial(std::mt19937_64& random, int max_order, int exponent_span);

struct HostilePolynomial {
    std::string kind;
    std::vector<std::string> coefficients;  // highest power first, leading one nonzero
};

// One hostile polynomial of order 2 ... max_order (at least 4) of a kind chosen at random:
// exponents near +-9999, coefficient spans of thousands of decades, x^n + c, huge or tiny common
// factors, sparse ones, clusters and multiple roots scaled by huge powers of ten, random 50-digit
// coefficients. Every root lies within 1E-9000 ... 1E+9000 of modulus (the Newton polygon of the
// coefficients says so) and every coefficient within the exponent range.
HostilePolynomial random_hostile_polynomial(std::mt19937_64& random, int max_order);

// The number of kinds random_hostile_polynomial draws from.
int hostile_kind_count();

// A record's value in 200 digits, exactly.
HighPrecision high_precision(const BcdReal& x);

// |p(z)| / sum |c_j| |z|^j for z = re + i im, in 200-digit decimal arithmetic.
HighPrecision high_precision_backward_error(const std::vector<BcdReal>& coefficients, const BcdReal& re,
                                            const BcdReal& im);

// True when one of the roots re[i] + i im[i], i < count, has a 200-digit backward error above
// 10^-digits.
bool any_backward_error_above(const std::vector<BcdReal>& coefficients, const std::vector<BcdReal>& re,
                              const std::vector<BcdReal>& im, int count, int digits);

// log10 of the Newton-polygon moduli of the roots of the polynomial given by its words
// (newton_polygon_moduli on the records), -HUGE_VAL for each zero at the origin first.
std::vector<double> predicted_log_moduli(const std::vector<std::string>& coefficients);
