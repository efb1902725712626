// The refinement on the randomised polynomials of tools/gen_refine_random_reference.py (fixed
// seeds): radii against the roots of 3220 random polynomials (3100 built from known roots, 120 of
// order 8 ... 19 with proven ones), and 320 hostile polynomials in both modes against their exact
// or proven roots. Every distance and backward error is bounded on the safe side from exact
// decimal differences, independent of the library's arithmetic: a backward error from
// |p(z)| = |c_0| prod |z - zeta_j| over the reference roots, which stand one to one for the true
// roots (see the method comment of tests/support/root_bounds.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rootfinder/refine.h"
#include "rootfinder/roots.h"
#include "tests/support/files.h"
#include "tests/support/polynomial_references.h"
#include "tests/support/records.h"
#include "tests/support/root_bounds.h"

namespace {

std::string root_note(const Root& root)
{
    return record_to_text(root.re) + " " + record_to_text(root.im) + " radius " + record_to_text(root.radius) +
           " multiplicity " + std::to_string(root.multiplicity);
}

// Every disc holds at least as many reference roots as its multiplicity, and every reference root
// lies in some disc.
void expect_discs_hold_the_roots(const ReferencePolynomial& p, const std::vector<Root>& roots)
{
    std::vector<bool> covered(p.roots.size(), false);
    for (const Root& root : roots) {
        int inside = 0;
        for (std::size_t j = 0; j < p.roots.size(); ++j) {
            const bool in = certainly_within(root.re, root.im, p.roots[j], p, root.radius);
            inside += in;
            covered[j] = covered[j] || in;
        }
        EXPECT_GE(inside, std::max(root.multiplicity, 1)) << polynomial_note(p) << "\n root " << root_note(root);
    }
    for (std::size_t j = 0; j < p.roots.size(); ++j)
        EXPECT_TRUE(covered[j]) << polynomial_note(p) << "\n reference root " << p.roots[j].re << " " << p.roots[j].im
                                << " lies in no disc";
}

void expect_backward_errors_at_most_1e_20(const ReferencePolynomial& p, const std::vector<BcdReal>& c,
                                          const std::vector<Root>& roots, const char* mode)
{
    for (const Root& root : roots) {
        Magnitude numerator, denominator;
        backward_error_bounds(c, root.re, root.im, p, &numerator, &denominator);
        EXPECT_TRUE(backward_error_at_most(c, root.re, root.im, p, 20))
            << polynomial_note(p) << "\n " << mode << " root " << root_note(root)
            << ": |p(z)| <= " << magnitude_text(numerator) << ", sum |c_i| |z|^i >= " << magnitude_text(denominator);
    }
}

// Every disc holds its roots; every root has the digits its polynomial demands: full precision
// where the roots are exact and apart, 57 digits for computed simple ones, and 56 for the roots of
// close pairs and triples (1e-5 ... 1e-26 apart), the radius within which the refinement takes a
// root as resolved.
TEST(RefineRoots, RadiiHoldTheRootsOfRandomPolynomials)
{
    const std::vector<ReferencePolynomial> polynomials =
        load_reference_polynomials(fixture_path("reference/refine_random.txt"));
    EXPECT_GE(polynomials.size(), 3000u);
    for (const ReferencePolynomial& p : polynomials) {
        const std::vector<BcdReal> c = coefficient_records(p);
        const PolynomialRoots result = solve_polynomial(c, true);
        EXPECT_EQ(result.status, RootStatus::ok) << polynomial_note(p);
        EXPECT_EQ(result.roots.size(), p.roots.size()) << polynomial_note(p);
        expect_discs_hold_the_roots(p, result.roots);
        std::vector<BcdReal> re, im;
        for (const Root& root : result.roots) re.push_back(root.re), im.push_back(root.im);
        const std::vector<RootMatch> matches = match_reference_roots(re, im, p);
        for (std::size_t k = 0; k < matches.size(); ++k)
            EXPECT_GE(matches[k].digits, p.digits) << polynomial_note(p) << "\n root " << root_note(result.roots[k]);
    }
}

std::vector<ReferencePolynomial> hostile_polynomials()
{
    std::vector<ReferencePolynomial> polynomials =
        load_reference_polynomials(fixture_path("reference/refine_hostile.txt"));
    EXPECT_GE(polynomials.size(), 300u);
    return polynomials;
}

// The default mode prints the stages' roots when they pass the backward-error check and the
// refined ones otherwise: either way, with status ok, all of them, each with backward error at
// most 1e-20.
TEST(HostilePolynomials, DefaultModePrintsNoWrongRootAsFound)
{
    for (const ReferencePolynomial& p : hostile_polynomials()) {
        const std::vector<BcdReal> c = coefficient_records(p);
        const PolynomialRoots printed = solve_polynomial(c);
        EXPECT_EQ(printed.status, RootStatus::ok) << polynomial_note(p);
        EXPECT_EQ(printed.roots.size(), p.roots.size()) << polynomial_note(p);
        expect_backward_errors_at_most_1e_20(p, c, printed.roots, "printed");
    }
}

// With refinement every root is found and proven, its disc holding the true roots.
TEST(HostilePolynomials, RefinementFindsAndProvesEveryRoot)
{
    for (const ReferencePolynomial& p : hostile_polynomials()) {
        const std::vector<BcdReal> c = coefficient_records(p);
        const PolynomialRoots refined = solve_polynomial(c, true);
        EXPECT_EQ(refined.status, RootStatus::ok) << polynomial_note(p);
        EXPECT_EQ(refined.roots.size(), p.roots.size()) << polynomial_note(p);
        expect_discs_hold_the_roots(p, refined.roots);
        expect_backward_errors_at_most_1e_20(p, c, refined.roots, "refined");
    }
}

}  // namespace
