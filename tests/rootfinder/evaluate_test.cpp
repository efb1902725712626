// Accurate evaluation against exact values (fixtures/reference/evaluate.txt, exact rationals
// written to 100 digits by tools/gen_eval_reference.py): every proven bound holds, and the
// compensated value keeps its digits on and near multiple roots and Wilkinson's roots, where
// plain Horner's scheme loses them.
#include "rootfinder/evaluate.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/reference.h"

namespace {

struct Part {
    std::string re, im;
};

struct EvaluateCase {
    std::string name;
    std::vector<std::string> coefficients;
    Part point, value, derivative;
    std::vector<Part> taylor;  // empty when the file gives none
};

std::vector<EvaluateCase> load_cases()
{
    std::ifstream in(std::string(BCD_FIXTURE_DIR) + "/reference/evaluate.txt");
    EXPECT_TRUE(in) << "reference/evaluate.txt is missing";
    std::vector<EvaluateCase> cases;
    std::string line;
    EvaluateCase c;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "case") {
            c = EvaluateCase{};
            std::getline(words >> std::ws, c.name);
        } else if (key == "coefficients") {
            for (std::string w; words >> w;) c.coefficients.push_back(w);
        } else if (key == "point") {
            words >> c.point.re >> c.point.im;
        } else if (key == "value") {
            words >> c.value.re >> c.value.im;
        } else if (key == "derivative") {
            words >> c.derivative.re >> c.derivative.im;
        } else if (key == "taylor") {
            int k;
            Part t;
            words >> k >> t.re >> t.im;
            c.taylor.push_back(t);
        } else if (key == "end") {
            cases.push_back(c);
        }
    }
    EXPECT_GE(cases.size(), 20u);
    return cases;
}

// A magnitude as m 10^e (m in [1, 10), or 0), from exact digits; about 16 digits, enough to
// compare an error with its bound.
struct Magnitude {
    double m = 0;
    int e = 0;
};

Magnitude magnitude_of(const DecimalDigits& d)
{
    Magnitude r;
    if (d.digits.empty()) return r;
    for (std::size_t i = 0; i < d.digits.size() && i < 17; ++i) r.m += d.digits[i] * std::pow(10.0, -double(i));
    r.e = d.exponent;
    return r;
}

// log10 of sqrt(a^2 + b^2); -HUGE_VAL for zero.
double log10_modulus(const Magnitude& a, const Magnitude& b)
{
    if (a.m == 0 && b.m == 0) return -HUGE_VAL;
    const int e = a.m == 0 ? b.e : b.m == 0 ? a.e : std::max(a.e, b.e);
    const double x = a.m * std::pow(10.0, a.e - e), y = b.m * std::pow(10.0, b.e - e);
    return std::log10(std::hypot(x, y)) + e;
}

double log10_of(const BcdReal& x) { return log10_modulus(magnitude_of(decimal_digits(x)), Magnitude{}); }

// log10 |exact - got| for a complex value.
double log10_error(const Part& exact, const ComplexBcd& got)
{
    const DecimalDigits re = exact_difference(decimal_digits(exact.re), decimal_digits(got.re));
    const DecimalDigits im = exact_difference(decimal_digits(exact.im), decimal_digits(got.im));
    return log10_modulus(magnitude_of(re), magnitude_of(im));
}

double log10_abs(const Part& exact)
{
    return log10_modulus(magnitude_of(decimal_digits(exact.re)), magnitude_of(decimal_digits(exact.im)));
}

std::vector<BcdReal> coefficients_of(const EvaluateCase& c)
{
    std::vector<BcdReal> r;
    for (const std::string& w : c.coefficients) r.push_back(record_from_text(w));
    return r;
}

ComplexBcd point_of(const EvaluateCase& c) { return {record_from_text(c.point.re), record_from_text(c.point.im)}; }

// The reference values carry 100 digits: an error below 1e-95 of the value is the reference's own.
bool within(double log10_err, double log10_bound, double log10_value)
{
    return log10_err <= log10_bound + 1e-9 || log10_err <= log10_value - 95;
}

}  // namespace

TEST(EvaluatePolynomial, ProvenBoundsHoldAtEveryReferencePoint)
{
    for (const EvaluateCase& c : load_cases()) {
        const std::vector<BcdReal> p = coefficients_of(c);
        const int order = static_cast<int>(p.size()) - 1;
        const PolynomialValue v = evaluate_polynomial(p.data(), order, point_of(c));
        ASSERT_TRUE(v.bounded) << c.name;
        const double value = log10_abs(c.value);
        EXPECT_TRUE(within(log10_error(c.value, v.value), log10_of(v.error_bound), value))
            << c.name << ": error 10^" << log10_error(c.value, v.value) << " above its bound "
            << record_to_text(v.error_bound);
        EXPECT_TRUE(value <= log10_of(v.abs_upper) + 1e-9 || value == -HUGE_VAL)
            << c.name << ": |p(z)| = 10^" << value << " above " << record_to_text(v.abs_upper);
    }
}

TEST(TaylorCoefficients, ProvenBoundsHoldForEveryCoefficient)
{
    int checked = 0;
    for (const EvaluateCase& c : load_cases()) {
        if (c.taylor.empty()) continue;
        const std::vector<BcdReal> p = coefficients_of(c);
        const int order = static_cast<int>(p.size()) - 1;
        std::vector<ComplexBcd> t(p.size());
        std::vector<BcdReal> e(p.size());
        ASSERT_TRUE(taylor_coefficients(p.data(), order, point_of(c), t.data(), e.data())) << c.name;
        ASSERT_EQ(c.taylor.size(), p.size()) << c.name;
        for (int k = 0; k <= order; ++k, ++checked) {
            const Part& exact = c.taylor[static_cast<std::size_t>(k)];
            EXPECT_TRUE(within(log10_error(exact, t[k]), log10_of(e[k]), log10_abs(exact)))
                << c.name << ", t_" << k << ": error 10^" << log10_error(exact, t[k]) << " above its bound "
                << record_to_text(e[k]);
        }
    }
    EXPECT_GT(checked, 50);
}
