// Test helpers for the files of polynomials with their roots (fixtures/reference/refine_*.txt,
// written with mpmath or exact integer arithmetic by tools/gen_refine_reference.py and
// tools/gen_refine_random_reference.py): each polynomial's coefficient words and reference roots,
// with how far a reference root may lie from the true root it stands for.
#pragma once

#include <string>
#include <vector>

#include "decimal/format/record.h"

struct ReferenceRoot {
    std::string re, im;  // decimal words
    bool exact = false;  // marked exact: the true root itself, whatever the polynomial's error
};

struct ReferencePolynomial {
    std::string name;
    int digits = 0;                         // correct digits demanded of every refined root; 0 for none
    std::string relative_error = "0";       // each root lies within relative_error x its printed modulus
                                            // of exactly one true root ("0": the roots are exact)
    std::vector<std::string> coefficients;  // words, highest power first
    std::vector<ReferenceRoot> roots;       // every root, repeated by its multiplicity
    int line = 0;                           // the line of "polynomial", for failure messages
};

// The polynomials of a file in that form: "polynomial NAME DIGITS exact" or "polynomial NAME
// DIGITS computed ERROR", "coefficients WORD ...", one "root RE IM [exact]" line per root, "end"; lines
// starting with '#' are comments. Fails the test when the file cannot be read or a polynomial
// lacks roots or coefficients.
std::vector<ReferencePolynomial> load_reference_polynomials(const std::string& path);

// The coefficient records of a reference polynomial; fails the test unless every word reads as a
// record of exactly its value (so that the roots are those of the polynomial as read).
std::vector<BcdReal> coefficient_records(const ReferencePolynomial& p);

// "NAME (line N): WORD ...", for failure messages.
std::string polynomial_note(const ReferencePolynomial& p);
