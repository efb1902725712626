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
#include "rootfinder/state.h"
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

// The default mode's check on roots of five moduli (scales -4 to 3, one pair): the exact roots
// pass, each in its own scale; any one root moved by 1E-15 of itself fails, by 1E-30 passes,
// wherever it stands.
TEST(BackwardCheck, EachRootIsCheckedInItsOwnScale)
{
    const std::vector<std::string> re = {"-3e-4", "2", "2.5", "7e3", "7e3", "40"};
    const std::vector<std::string> im = {"0", "0", "0", "1e3", "-1e3", "0"};
    // (x + 3E-4)(x - 2)(x - 2.5)(x^2 - 14000 x + 5E7)(x - 40), expanded exactly.
    std::vector<BcdReal> c = {num("1")};
    const auto times = [&](const std::vector<BcdReal>& factor) {
        std::vector<BcdReal> product(c.size() + factor.size() - 1);
        for (std::size_t i = 0; i < c.size(); ++i)
            for (std::size_t j = 0; j < factor.size(); ++j) product[i + j] = product[i + j] + c[i] * factor[j];
        c = product;
    };
    for (const char* r : {"3e-4", "-2", "-2.5", "-40"}) times({num("1"), num(r)});
    times({num("1"), num("-14000"), num("5e7")});
    const int order = static_cast<int>(c.size()) - 1;
    ASSERT_EQ(order, 6);
    std::vector<BcdReal> r(order), i(order);
    for (int k = 0; k < order; ++k) {
        r[k] = num(re[k]);
        i[k] = num(im[k]);
    }
    // Each of the five roots (the sixth mirrors the pair) is decided from its double words, which
    // hold only where the root's scale, not another's, brings it to a modulus of 1 ... 10.
    const DecisionCounts before = root_finder_state.decisions.screened;
    EXPECT_TRUE(roots_pass_backward_check(c.data(), order, order, r.data(), i.data()));
    EXPECT_EQ(root_finder_state.decisions.screened.filtered - before.filtered, 5);
    EXPECT_EQ(root_finder_state.decisions.screened.exact, before.exact);
    for (int k = 0; k < order; ++k)
        for (const auto& [move, passes] : {std::pair{"1e-15", false}, std::pair{"1e-30", true}}) {
            std::vector<BcdReal> moved_re = r, moved_im = i;
            moved_re[k] = r[k] + r[k] * num(move);
            moved_im[k] = i[k] + i[k] * num(move);
            EXPECT_EQ(roots_pass_backward_check(c.data(), order, order, moved_re.data(), moved_im.data()), passes)
                << "root " << k << " moved by " << move;
        }
}

}  // namespace
