/*
 * Parses text files of reference polynomials and turns their coefficient words into records. A
 * "polynomial" line opens an entry, and the coefficient and root lines after it fill the latest
 * one. Faults are reported as gtest expectations, so the functions still return what they have
 * read.
 */
#include "tests/support/polynomial_references.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/records.h"
#include "tests/support/reference.h"

std::vector<ReferencePolynomial> load_reference_polynomials(const std::string& path)
{
    std::ifstream file(path);
    EXPECT_TRUE(file) << "cannot open " << path;
    std::vector<ReferencePolynomial> polynomials;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        // Counted before the line is looked at, so comments and blank lines are included and the
        // number matches the file.
        ++number;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "polynomial") {
            ReferencePolynomial p;
            std::string roots;
            words >> p.name >> p.digits >> roots;
            if (roots == "computed") words >> p.relative_error;
            p.line = number;
            polynomials.push_back(p);
        } else if (kind == "coefficients" && !polynomials.empty()) {
            for (std::string w; words >> w;) polynomials.back().coefficients.push_back(w);
        } else if (kind == "root" && !polynomials.empty()) {
            ReferenceRoot root;
            std::string mark;
            words >> root.re >> root.im >> mark;
            // When nothing follows the imaginary part, mark stays empty and the root counts as
            // inexact.
            root.exact = mark == "exact";
            polynomials.back().roots.push_back(root);
        }
    }
    // Order n has n + 1 coefficients and n roots, multiple ones repeated.
    for (const ReferencePolynomial& p : polynomials)
        EXPECT_TRUE(p.coefficients.size() >= 2 && p.roots.size() + 1 == p.coefficients.size())
            << path << " line " << p.line;
    return polynomials;
}

std::vector<BcdReal> coefficient_records(const ReferencePolynomial& p)
{
    std::vector<BcdReal> c;
    for (const std::string& w : p.coefficients) {
        c.push_back(record_from_text(w));
        // Compared digit by digit: an empty difference means that reading the word rounded nothing
        // away.
        EXPECT_TRUE(exact_difference(decimal_digits(c.back()), decimal_digits(w)).digits.empty())
            << polynomial_note(p) << ": " << w << " reads as " << record_to_text(c.back());
    }
    return c;
}

std::string polynomial_note(const ReferencePolynomial& p)
{
    std::string note = p.name + " (line " + std::to_string(p.line) + "):";
    for (const std::string& w : p.coefficients) note += " " + w;
    return note;
}
