// The program-facing root finder: the status of every kind of polynomial, the roots it lists
// (the search's slots, no more), the unrefined radius and multiplicity, and the refined discs.
#include "rootfinder/roots.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rootfinder/driver.h"
#include "tests/support/vectors.h"

namespace {

std::vector<BcdReal> values(const std::vector<std::string>& words)
{
    std::vector<BcdReal> v;
    for (const auto& w : words) v.push_back(record_from_text(w));
    return v;
}

}  // namespace

TEST(SolvePolynomial, StatusAndRootsOfEveryKindOfPolynomial)
{
    struct Case {
        const char* what;
        std::vector<std::string> coefficients;
        RootStatus status;
        int roots;  // how many the list holds
    } cases[] = {
        {"x^2 - 2", {"1", "0", "-2"}, RootStatus::ok, 2},
        {"(x - 1) ... (x - 10)",
         {"1", "-55", "1320", "-18150", "157773", "-902055", "3416930", "-8409500", "12753576", "-10628640", "3628800"},
         RootStatus::ok,
         10},
        {"order 19, x^19 - 1",
         {"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "-1"},
         RootStatus::ok,
         19},
        {"every root at the origin: 5x^3", {"5", "0", "0", "0"}, RootStatus::ok, 3},
        {"no coefficients", {}, RootStatus::refused, 0},
        {"order 0", {"3"}, RootStatus::refused, 0},
        {"leading zero", {"0", "1", "2"}, RootStatus::refused, 0},
        {"order 20", std::vector<std::string>(21, "1"), RootStatus::refused, 0},
        // The zero at the origin comes off; of the cubic's roots +-1e6618 i are found, the third,
        // about 1e-12256, lies below the exponent range.
        {"root below the range", {"1e-7738", "0", "1e5498", "1e-6758", "0"}, RootStatus::partial, 3},
    };
    for (const auto& c : cases) {
        const std::vector<BcdReal> coefficients = values(c.coefficients);
        const PolynomialRoots result = solve_polynomial(coefficients);
        EXPECT_EQ(result.status, c.status) << c.what;
        ASSERT_EQ(result.roots.size(), static_cast<std::size_t>(c.roots)) << c.what;
        if (c.status == RootStatus::refused) continue;
        // Where the search finds every root, the roots are its slots, in its order; a partial
        // result holds refined roots. Either way with no bound and multiplicity 1.
        const int order = static_cast<int>(coefficients.size()) - 1;
        std::vector<BcdReal> re(order), im(order);
        find_polynomial_roots(coefficients.data(), order, re.data(), im.data());
        for (int i = 0; i < c.roots; ++i) {
            const Root& root = result.roots[i];
            if (c.status == RootStatus::ok) {
                EXPECT_EQ(record_to_hex(root.re), record_to_hex(re[i])) << c.what << " root " << i;
                EXPECT_EQ(record_to_hex(root.im), record_to_hex(im[i])) << c.what << " root " << i;
            }
            EXPECT_EQ(record_to_hex(root.radius), record_to_hex(bcd_const_max)) << c.what << " root " << i;
            EXPECT_EQ(root.multiplicity, 1) << c.what << " root " << i;
        }
    }
}

TEST(SolvePolynomial, SquareRootsOfTwoToTheLastDigit)
{
    const PolynomialRoots result = solve_polynomial(values({"1", "0", "-2"}));
    ASSERT_EQ(result.roots.size(), 2u);
    // sqrt 2 = 1.414...073176679...; each root within one unit of the 58th digit, the positive first.
    const BcdReal sqrt2("1.41421356237309504880168872420969807856967187537694807317668");
    const BcdReal unit("1e-57");
    EXPECT_LE(fabs(result.roots[0].re - sqrt2), unit) << result.roots[0].re;
    EXPECT_LE(fabs(result.roots[1].re + sqrt2), unit) << result.roots[1].re;
    EXPECT_EQ(record_to_text(result.roots[0].im), bcd_empty_text);
    EXPECT_EQ(record_to_text(result.roots[1].im), bcd_empty_text);
}

// With refinement the list carries proven discs: the exact four-fold root of (x - 1)^4 as 1 four
// times with multiplicity 4, the simple roots of x^2 - 2 with discs below a unit of their 56th
// digit (relative to the root; the exact zero at the origin has the zero disc); a root below the
// exponent range stays missing and the status says so.
TEST(SolvePolynomial, RefinedRootsCarryTheirDiscs)
{
    struct Case {
        const char* what;
        std::vector<std::string> coefficients;
        RootStatus status;
        int roots;
        int multiplicity;
        const char* radius_below;
    } cases[] = {
        {"(x - 1)^4", {"1", "-4", "6", "-4", "1"}, RootStatus::ok, 4, 4, "1e-100"},
        {"x^2 - 2", {"1", "0", "-2"}, RootStatus::ok, 2, 1, "1e-55"},
        {"root below the range", {"1e-7738", "0", "1e5498", "1e-6758", "0"}, RootStatus::partial, 3, 1, "1e-50"},
    };
    for (const auto& c : cases) {
        const PolynomialRoots result = solve_polynomial(values(c.coefficients), true);
        EXPECT_EQ(result.status, c.status) << c.what;
        ASSERT_EQ(result.roots.size(), static_cast<std::size_t>(c.roots)) << c.what;
        for (const Root& root : result.roots) {
            EXPECT_EQ(root.multiplicity, c.multiplicity) << c.what;
            EXPECT_GE(root.radius, 0.0) << c.what;
            EXPECT_LE(root.radius, BcdReal(c.radius_below) * fabs(root.re + root.im)) << c.what;
        }
    }
    const PolynomialRoots fourfold = solve_polynomial(values({"1", "-4", "6", "-4", "1"}), true);
    for (const Root& root : fourfold.roots) {
        EXPECT_EQ(record_to_text(root.re), record_to_text(bcd_const_one));
        EXPECT_EQ(record_to_text(root.im), bcd_empty_text);
    }
}
