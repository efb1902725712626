// The driver: entry checks, zeros at the origin, the direct degrees, the lower bound, and which
// recorded runs need the second round of shifts. Every digit of every root of the recorded runs
// is judged where the program prints them (tests/console/dialogue_test.cpp).
#include "rootfinder/driver.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "rootfinder/state.h"
#include "tests/support/vectors.h"

namespace {

std::vector<BcdReal> values(const std::vector<double>& ds)
{
    std::vector<BcdReal> v;
    for (double d : ds) v.emplace_back(d);
    return v;
}

struct Solved {
    int count = 0;
    int order = 0;
    BcdReal re[20], im[20];
};

// Reads order and coefficients as the dialogue does (the word forms through the value class) and
// solves with zero-preset slots.
Solved solve_input(const std::filesystem::path& path)
{
    std::ifstream in(path);
    Solved run;
    EXPECT_TRUE(in >> run.order) << path;
    BcdReal coefficients[21];
    for (int i = 0; i <= run.order; ++i) EXPECT_TRUE(in >> coefficients[i]) << path << " coefficient " << i;
    run.count = find_polynomial_roots(coefficients, run.order, run.re, run.im);
    return run;
}

}  // namespace

TEST(FindPolynomialRoots, FirstRoundSuccessNeverReachesSecondRound)
{
    // Every pass of these runs succeeds within the first twenty shifts.
    for (const auto& input : fixture_files("dialogue", ".in")) {
        const std::string name = input.filename().string();
        const long before = root_finder_state.widened_shift_rounds;
        const Solved run = solve_input(input);
        EXPECT_EQ(run.count, run.order) << name;
        EXPECT_EQ(root_finder_state.widened_shift_rounds, before) << name;
    }
    // ... while x^4 + 1e-40 needs the second round.
    const long before = root_finder_state.widened_shift_rounds;
    const Solved run = solve_input(fixture_path("dialogue-fallback/small_equal_moduli.in"));
    EXPECT_EQ(run.count, 4);
    EXPECT_GT(root_finder_state.widened_shift_rounds, before);
}

TEST(FindPolynomialRoots, EntryChecksAndDirectDegrees)
{
    const std::string z = bcd_empty_text;
    struct Case {
        const char* what;
        std::vector<double> coefficients;
        int result;
        std::vector<std::string> re, im;  // expected slots; "" = still the caller's marker
    } cases[] = {
        {"leading zero", {0, 1, 2}, -1, {"", ""}, {"", ""}},
        {"order 0", {3}, -1, {}, {}},
        {"all zeros at the origin: 5x^3", {5, 0, 0, 0}, -1, {z, z, z}, {z, z, z}},
        {"2x - 4", {2, -4}, 1, {"+2.000000000000000000000000000000000000000000000000000000000E+0000"}, {z}},
        {"x^3 - x: origin first, then x^2 - 1 (large zero negative)",
         {1, 0, -1, 0},
         3,
         {z, "+1.000000000000000000000000000000000000000000000000000000000E+0000",
          "-1.000000000000000000000000000000000000000000000000000000000E+0000"},
         {z, z, z}},
    };
    BcdReal marker(7.0);
    for (const auto& c : cases) {
        const int order = static_cast<int>(c.coefficients.size()) - 1;
        auto coefficients = values(c.coefficients);
        BcdReal re[20], im[20];
        for (int i = 0; i < 20; ++i) re[i] = im[i] = marker;
        EXPECT_EQ(find_polynomial_roots(coefficients.data(), order, re, im), c.result) << c.what;
        for (std::size_t i = 0; i < c.re.size(); ++i) {
            EXPECT_EQ(text_of(re[i]), c.re[i].empty() ? text_of(marker) : c.re[i]) << c.what << " re " << i;
            EXPECT_EQ(text_of(im[i]), c.im[i].empty() ? text_of(marker) : c.im[i]) << c.what << " im " << i;
        }
    }
    BcdReal one(1.0), re[1], im[1];
    EXPECT_EQ(find_polynomial_roots(&one, -3, re, im), -1);
}

TEST(CauchyLowerBound, ConvergesToThePositiveZero)
{
    // x^3 + x^2 + x - 3 has the positive zero 1. The start 3^(1/3) is chopped to 0.144..., which
    // is below the zero, so the chop stops at once and Newton runs down from 1.44 (the polynomial
    // is convex there) until a step is at most 0.5% of x.
    const auto moduli = values({1, 1, 1, -3});
    const BcdReal x = cauchy_lower_bound(moduli.data(), 3);
    EXPECT_GE(x, BcdReal(1.0)) << x;
    EXPECT_LT(x, BcdReal(1.005)) << x;
}

TEST(CauchyLowerBound, TheKeptLeadingLogarithmGivesTheBoundOfAFreshOne)
{
    // The logarithm of the leading modulus is kept per thread from the last call. A thread of
    // its own starts with none kept, so its bound is the one of a logarithm formed afresh; in
    // this thread, b follows a with the same leading modulus and c follows b with another.
    const auto a = values({3, 1, 1, -3}), b = values({3, 5, 2, -7}), c = values({2, 1, 1, -3});
    auto fresh = [](const std::vector<BcdReal>& moduli) {
        std::string text;
        std::thread([&] { text = to_string(cauchy_lower_bound(moduli.data(), 3)); }).join();
        return text;
    };
    cauchy_lower_bound(c.data(), 3);
    cauchy_lower_bound(a.data(), 3);
    EXPECT_EQ(to_string(cauchy_lower_bound(b.data(), 3)), fresh(b));
    EXPECT_EQ(to_string(cauchy_lower_bound(c.data(), 3)), fresh(c));
}

TEST(CauchyLowerBound, ZeroConstantTermEndsInsteadOfHanging)
{
    // moduli[n] = 0: the bound is 0, where |dx / x| is 0 / 0 and never passes the Newton test;
    // only the pass cap ends the loop.
    const auto moduli = values({1, 2, 3, 0});
    const BcdReal x = cauchy_lower_bound(moduli.data(), 3);
    EXPECT_EQ(x, 0.0) << x;
}
