// Refined roots against the references of tools/gen_refine_reference.py (exact roots, or roots
// found by mpmath, proven there by disjoint inclusion discs and written to 72 digits): every root
// to the digits its polynomial demands, relative to its modulus, and every radius holding its
// reference root (and, for a cluster, as many reference roots as its multiplicity). Distances are
// bounded on the safe side from exact decimal differences (see the method comment of
// tests/support/root_bounds.cpp), so a check passes only when it holds for the true roots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rootfinder/refine.h"
#include "tests/support/files.h"
#include "tests/support/polynomial_references.h"
#include "tests/support/records.h"
#include "tests/support/root_bounds.h"

namespace {

TEST(RefineRoots, EveryRootToItsDigitsWithinItsRadius)
{
    const std::vector<ReferencePolynomial> references =
        load_reference_polynomials(fixture_path("reference/refine_roots.txt"));
    ASSERT_FALSE(references.empty());
    for (const ReferencePolynomial& reference : references) {
        const std::vector<BcdReal> c = coefficient_records(reference);
        const int order = static_cast<int>(c.size()) - 1;
        std::vector<BcdReal> re(order), im(order), radius(order);
        std::vector<int> multiplicity(order);
        const int proven = refine_roots(c.data(), order, re.data(), im.data(), radius.data(), multiplicity.data());
        EXPECT_EQ(proven, order) << reference.name;

        const std::vector<RootMatch> matches = match_reference_roots(re, im, reference);
        for (int i = 0; i < order; ++i) {
            const std::size_t best = matches[i].reference;
            ASSERT_LT(best, reference.roots.size()) << reference.name;
            const std::string where = reference.name + " root " + std::to_string(i) + ": " + record_to_text(re[i]) +
                                      " " + record_to_text(im[i]) + " radius " + record_to_text(radius[i]);
            EXPECT_GE(matches[i].digits, reference.digits) << where;
            EXPECT_TRUE(certainly_within(re[i], im[i], reference.roots[best], reference, radius[i])) << where;
            int inside = 0;
            for (const ReferenceRoot& other : reference.roots)
                inside += certainly_within(re[i], im[i], other, reference, radius[i]);
            EXPECT_GE(inside, multiplicity[i]) << where;
        }
    }
}

}  // namespace
