// The safe bounds the refinement's tests decide with (tests/support/root_bounds), against values
// worked out by hand: a check passes exactly when the inequality holds with room to spare, fails
// at equality, and stays sound at the ends of the exponent range.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/records.h"
#include "tests/support/root_bounds.h"

namespace {

ReferencePolynomial polynomial(std::vector<std::string> coefficients, std::vector<ReferenceRoot> roots,
                               std::string relative_error = "0")
{
    ReferencePolynomial p;
    p.name = "case";
    p.coefficients = std::move(coefficients);
    p.roots = std::move(roots);
    p.relative_error = std::move(relative_error);
    return p;
}

double ratio(const Magnitude& a, const Magnitude& b)
{
    return a.mantissa / b.mantissa * std::pow(10.0, static_cast<double>(a.exponent - b.exponent));
}

TEST(RootBounds, RadiusChecksPassOnlyWithRoomToSpare)
{
    const std::string near_one = "1.00000000000000000000000000000000000000000000000000000000000000001";  // 1 + 1e-65
    struct Case {
        const char *re, *im, *root_re, *root_im, *error, *radius;
        bool within;
    } cases[] = {
        {"1", "0", "1.5", "0", "0", "0.5000001", true},
        {"1", "0", "1.5", "0", "0", "0.5", false},  // equality is not room to spare
        {"1", "0", "1.5", "0", "0", "0.4999999", false},
        {"3", "4", "0", "0", "0", "5.0000001", true},
        {"3", "-4", "0", "0", "0", "4.9999999", false},
        {"1", "0", near_one.c_str(), "0", "0", "1.1e-65", true},
        {"1", "0", near_one.c_str(), "0", "1e-70", "1.1e-65", true},
        {"1", "0", near_one.c_str(), "0", "1e-66", "1.1e-65", false},  // the reference's own error counts
        {"1", "0", near_one.c_str(), "0", "0", "1e-65", false},
        {"2.5", "0", "2.5", "0", "0", "0", true},  // an exact root at radius 0
        {"2.5", "0", "2.5", "0", "1e-70", "0", false},
        {"1e-9999", "0", "1e9999", "0", "0", "1.0000001e9999", true},
        {"1e-9999", "0", "1e9999", "0", "0", "9.999999e9998", false},
    };
    for (const Case& c : cases) {
        const ReferencePolynomial p = polynomial({"1", "0"}, {{c.root_re, c.root_im}}, c.error);
        EXPECT_EQ(certainly_within(num(c.re), num(c.im), p.roots[0], p, num(c.radius)), c.within)
            << c.re << " " << c.im << " against " << c.root_re << " error " << c.error << " radius " << c.radius;
    }
}

TEST(RootBounds, BackwardErrorBoundsHoldTheExactValue)
{
    const char* root3 = "1.73205080756887729352744634150587236694280525381038062805580697945193302";  // sqrt 3
    const std::string minus_root3 = std::string("-") + root3;
    struct Case {
        ReferencePolynomial p;
        const char *re, *im;
        double exact;  // |p(z)| / sum |c_i| |z|^i
    } cases[] = {
        // x^2 - 3 at 2: 1 / 7.
        {polynomial({"1", "0", "-3"}, {{root3, "0"}, {minus_root3, "0"}}, "1e-70"), "2", "0", 1.0 / 7},
        // x^2 + 1 at 1 + i: |(1 + i)^2 + 1| = |1 + 2i| over 2 + 1.
        {polynomial({"1", "0", "1"}, {{"0", "1"}, {"0", "-1"}}), "1", "1", std::sqrt(5.0) / 3},
        // 1e9999 (x^2 - 1) at 1e-9999: (1 - 1e-19998) / (1 + 1e-19998).
        {polynomial({"1e9999", "0", "-1e9999"}, {{"1", "0"}, {"-1", "0"}}), "1e-9999", "0", 1.0},
        // 1e-9999 (x - 1e9999)^2 at 2e9999: 1e9999 over 4e9999 + 4e9999 + 1e9999.
        {polynomial({"1e-9999", "-2", "1e9999"}, {{"1e9999", "0"}, {"1e9999", "0"}}), "2e9999", "0", 1.0 / 9},
    };
    for (const Case& c : cases) {
        Magnitude numerator, denominator;
        const std::vector<BcdReal> coefficients = {num(c.p.coefficients[0]), num(c.p.coefficients[1]),
                                                   num(c.p.coefficients[2])};
        backward_error_bounds(coefficients, num(c.re), num(c.im), c.p, &numerator, &denominator);
        const double bound = ratio(numerator, denominator);
        EXPECT_GE(bound, c.exact * (1 - 1e-12)) << polynomial_note(c.p) << " at " << c.re << " " << c.im;
        EXPECT_LE(bound, c.exact * (1 + 1e-9)) << polynomial_note(c.p) << " at " << c.re << " " << c.im;
    }
    const ReferencePolynomial p = polynomial({"1", "0", "-3"}, {{root3, "0"}, {minus_root3, "0"}}, "1e-70");
    const std::vector<BcdReal> c = {num("1"), num("0"), num("-3")};
    // At sqrt 3 to 58 digits the backward error is 1.11e-58 (mpmath), to 56 digits 3.22e-56.
    const BcdReal digits58 = num("1.732050807568877293527446341505872366942805253810380628056");
    const BcdReal digits56 = num("1.7320508075688772935274463415058723669428052538103806280");
    EXPECT_TRUE(backward_error_at_most(c, digits58, num("0"), p, 57));
    EXPECT_FALSE(backward_error_at_most(c, digits58, num("0"), p, 58));
    EXPECT_TRUE(backward_error_at_most(c, digits56, num("0"), p, 55));
    EXPECT_FALSE(backward_error_at_most(c, digits56, num("0"), p, 56));
    EXPECT_TRUE(backward_error_at_most(c, num("2"), num("0"), p, 0));
    EXPECT_FALSE(backward_error_at_most(c, num("2"), num("0"), p, 1));
}

TEST(RootBounds, CorrectDigitsAreALowerBound)
{
    const ReferencePolynomial p = polynomial({"1", "0"}, {{"1.000001", "0"}});
    const double digits = correct_digits_at_least(num("1"), num("0"), p.roots[0], p);
    EXPECT_GT(digits, 5.9999);
    EXPECT_LE(digits, std::log10(1.000001 / 1e-6));
    EXPECT_EQ(correct_digits_at_least(num("1.000001"), num("0"), p.roots[0], p), 99);
}

}  // namespace
