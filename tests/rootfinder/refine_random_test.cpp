// The refinement on randomised polynomials from a fixed seed: radii against exactly known roots,
// and hostile polynomials in both modes, every check made in 200-digit decimal arithmetic apart
// from the library's own.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "rootfinder/driver.h"
#include "rootfinder/refine.h"
#include "tests/support/random_polynomials.h"
#include "tests/support/records.h"

namespace {

std::vector<BcdReal> records(const std::vector<std::string>& words)
{
    std::vector<BcdReal> r;
    for (const std::string& w : words) r.push_back(record_from_text(w));
    return r;
}

// |z - w|^2 in 200 digits.
HighPrecision squared_distance(const HighPrecision& zr, const HighPrecision& zi, const KnownRoot& w)
{
    const HighPrecision dr = zr - HighPrecision(w.re), di = zi - HighPrecision(w.im);
    return dr * dr + di * di;
}

TEST(RefineRoots, RadiiHoldTheKnownRootsOfRandomPolynomials)
{
    std::mt19937_64 random(12);
    for (int run = 0; run < 1500; ++run) {
        const KnownRootPolynomial p = random_known_root_polynomial(random, 7, 30);
        const std::vector<BcdReal> c = records(p.coefficients);
        const int order = static_cast<int>(c.size()) - 1;
        std::vector<BcdReal> re(order), im(order), radius(order);
        std::vector<int> multiplicity(order);
        const int proven = refine_roots(c.data(), order, re.data(), im.data(), radius.data(), multiplicity.data());
        EXPECT_EQ(proven, order) << run << " " << p.shape;
        for (int i = 0; i < proven; ++i) {
            const HighPrecision zr = high_precision(re[i]), zi = high_precision(im[i]);
            const HighPrecision reach =
                high_precision(radius[i]) * high_precision(radius[i]) * HighPrecision("1.0000000001");
            int inside = 0;
            for (const KnownRoot& root : p.roots) inside += squared_distance(zr, zi, root) <= reach;
            EXPECT_GE(inside, std::max(multiplicity[i], 1))
                << "run " << run << " root " << i << ": " << record_to_text(re[i]) << " " << record_to_text(im[i])
                << " radius " << record_to_text(radius[i]);
        }
    }
}

// The default mode keeps the stages' roots only when they pass the backward-error check, and
// refines them otherwise; with refinement asked for, every root is found and proven. Both from one
// run of the stages, as solve_polynomial composes them.
TEST(HostilePolynomials, NoWrongRootStandsAsFoundAndRefinementProvesThemAll)
{
    std::mt19937_64 random(2026);
    const HighPrecision threshold("1e-20");
    for (int run = 0; run < 150; ++run) {
        const HostilePolynomial h = random_hostile_polynomial(random, 6);
        const std::vector<BcdReal> c = records(h.coefficients);
        const int order = static_cast<int>(c.size()) - 1;
        std::string what = "run " + std::to_string(run) + " " + h.kind + ":";
        for (const std::string& w : h.coefficients) what += " " + w;

        std::vector<BcdReal> re(order), im(order), radius(order);
        std::vector<int> multiplicity(order);
        const int found = find_polynomial_roots(c.data(), order, re.data(), im.data());
        if (roots_pass_backward_check(c.data(), order, found, re.data(), im.data())) {
            for (int i = 0; i < order; ++i)
                EXPECT_LE(high_precision_backward_error(c, re[i], im[i]), threshold)
                    << what << "\n root " << record_to_text(re[i]) << " " << record_to_text(im[i]);
        }

        const int proven =
            refine_approximations(c.data(), order, found, re.data(), im.data(), radius.data(), multiplicity.data());
        EXPECT_EQ(proven, order) << what;
        for (int i = 0; i < proven; ++i)
            EXPECT_LE(high_precision_backward_error(c, re[i], im[i]), threshold)
                << what << "\n refined root " << record_to_text(re[i]) << " " << record_to_text(im[i]);
    }
}

}  // namespace
