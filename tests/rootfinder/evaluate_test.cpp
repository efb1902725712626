// Accurate evaluation against exact values (fixtures/reference/evaluate.txt, exact rationals
// written to 100 digits by tools/gen_eval_reference.py): every proven bound holds, and the
// compensated value keeps its digits on and near multiple roots and Wilkinson's roots, where
// plain Horner's scheme loses them.
#include "rootfinder/evaluate.h"

#include <algorithm>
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
    const double x = a.m == 0 ? 0 : a.m * std::pow(10.0, a.e - e), y = b.m == 0 ? 0 : b.m * std::pow(10.0, b.e - e);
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

// Horner's scheme in plain 58-digit complex arithmetic, the baseline the compensated one improves on.
ComplexBcd plain_horner(const std::vector<BcdReal>& p, const ComplexBcd& z)
{
    ComplexBcd h{p[0], BcdReal()};
    for (std::size_t i = 1; i < p.size(); ++i) {
        const BcdReal re = h.re * z.re - h.im * z.im + p[i];
        h.im = h.re * z.im + h.im * z.re;
        h.re = re;
    }
    return h;
}

// log10 of sum |c_i| |z|^i (or, for the derivative, sum i |c_i| |z|^(i-1)) from the coefficient
// and point texts, in doubles (about 15 digits).
double log10_abs_sum(const EvaluateCase& c, bool derivative = false)
{
    const double z = log10_modulus(magnitude_of(decimal_digits(c.point.re)), magnitude_of(decimal_digits(c.point.im)));
    double top = -HUGE_VAL;
    std::vector<double> terms;
    const std::size_t n = c.coefficients.size() - 1;
    for (std::size_t i = 0; i <= n; ++i) {
        const double a = log10_modulus(magnitude_of(decimal_digits(c.coefficients[i])), Magnitude{});
        const double power = static_cast<double>(n - i) - (derivative ? 1 : 0);
        if (a == -HUGE_VAL || power < 0) continue;
        const double weight = derivative ? std::log10(static_cast<double>(n - i)) : 0;
        terms.push_back(a + weight + (power == 0 ? 0 : (z == -HUGE_VAL ? -HUGE_VAL : power * z)));
        top = std::max(top, terms.back());
    }
    if (top == -HUGE_VAL) return top;
    double s = 0;
    for (const double t : terms) s += std::pow(10.0, t - top);
    return top + std::log10(s);
}

// log10 of 1e-56 |x| + 1e-122 sum: the accuracy of a compensated evaluation.
double allowed_error(double log10_value, double log10_sum)
{
    const double top = std::max(log10_value - 56, log10_sum - 122);
    if (top == -HUGE_VAL) return top;  // exactly zero
    return top + std::log10(std::pow(10.0, log10_value - 56 - top) + std::pow(10.0, log10_sum - 122 - top));
}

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
        EXPECT_TRUE(within(log10_error(c.derivative, v.derivative), log10_of(v.derivative_error_bound),
                           log10_abs(c.derivative)))
            << c.name << ": derivative error 10^" << log10_error(c.derivative, v.derivative) << " above its bound "
            << record_to_text(v.derivative_error_bound);
        EXPECT_TRUE(value <= log10_of(v.abs_upper) + 1e-9 || value == -HUGE_VAL)
            << c.name << ": |p(z)| = 10^" << value << " above " << record_to_text(v.abs_upper);
        // sum |c_i| |z|^i rounded up: not below it, and within 1e-11 of it.
        const double sum = log10_abs_sum(c);
        EXPECT_GE(log10_of(v.abs_sum), sum - 1e-13) << c.name;
        EXPECT_LE(log10_of(v.abs_sum), sum + 5e-12) << c.name;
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

// The accuracy of the compensated scheme is about u |p(z)| + (n u')^2 sum |c_i| |z|^i: with
// u = 1e-57 (the final rounding), u' = 1e-64 (the limb values) and n <= 19, within 1e-56 |p| +
// 1e-122 sum. Plain Horner's is n u sum |c_i| |z|^i:
// on the ill-conditioned points it keeps fewer than 45 digits where the compensated value keeps 56.
TEST(EvaluatePolynomial, CompensatedKeepsTheDigitsPlainHornerLoses)
{
    int gained = 0;
    for (const EvaluateCase& c : load_cases()) {
        const std::vector<BcdReal> p = coefficients_of(c);
        const ComplexBcd z = point_of(c);
        const PolynomialValue v = evaluate_polynomial(p.data(), static_cast<int>(p.size()) - 1, z);
        const double value = log10_abs(c.value);
        const double compensated = log10_error(c.value, v.value);
        EXPECT_LE(compensated, allowed_error(value, log10_of(v.abs_sum))) << c.name;
        EXPECT_LE(log10_error(c.derivative, v.derivative),
                  allowed_error(log10_abs(c.derivative), log10_abs_sum(c, true)))
            << c.name << " (derivative)";
        const double plain = log10_error(c.value, plain_horner(p, z));
        if (plain > value - 45 && compensated <= value - 56) ++gained;
    }
    EXPECT_GE(gained, 12);
}

// The ends of the exponent range: intermediates have none (limb values), results must fit a
// record; a value below the range is zero with its magnitude in the bound.
TEST(EvaluatePolynomial, EndsOfTheRangeAndNumbersThatAreNot)
{
    auto r = [](const char* w) { return record_from_text(w); };
    const BcdReal invalid = record_with_flags(r("2"), bcd_flag_invalid);
    struct Case {
        const char* what;
        std::vector<BcdReal> p;
        ComplexBcd z;
        bool bounded;
        const char *value_re, *bound;  // expected exactly; nullptr: not checked
    } cases[] = {
        {"x^2 at 1e5000: the value leaves the range",
         {r("1"), r("0"), r("0")},
         {r("1e5000"), r("0")},
         false,
         nullptr,
         nullptr},
        {"x^2 at 1e-5000: the value is below it",
         {r("1"), r("0"), r("0")},
         {r("1e-5000"), r("0")},
         true,
         "0",
         "1e-9999"},
        {"x^2 - 1e-9998 at 1e-5000: an intermediate below the range",
         {r("1"), r("0"), r("-1e-9998")},
         {r("1e-5000"), r("0")},
         true,
         "-9.9e-9999",
         "0"},
        {"1e-9999 x^3 + 1e-9999 at -1",
         {r("1e-9999"), r("0"), r("0"), r("1e-9999")},
         {r("-1"), r("0")},
         true,
         "0",
         "0"},
        {"1e9999 x^2 + x + 1 at 1", {r("1e9999"), r("1"), r("1")}, {r("1"), r("0")}, true, "1e9999", nullptr},
        {"1e9999 x^2 + x + 1 at 10", {r("1e9999"), r("1"), r("1")}, {r("10"), r("0")}, false, nullptr, nullptr},
        {"a saturated coefficient", {bcd_const_max, r("1")}, {r("1"), r("0")}, false, nullptr, nullptr},
        {"an invalid point", {r("1"), r("1")}, {invalid, r("0")}, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const PolynomialValue v = evaluate_polynomial(c.p.data(), static_cast<int>(c.p.size()) - 1, c.z);
        EXPECT_EQ(v.bounded, c.bounded) << c.what;
        if (c.value_re) {
            EXPECT_EQ(record_to_text(v.value.re), record_to_text(r(c.value_re))) << c.what;
        }
        if (c.bound) {
            EXPECT_EQ(record_to_text(v.error_bound), record_to_text(r(c.bound))) << c.what;
        }
        std::vector<ComplexBcd> t(c.p.size());
        std::vector<BcdReal> e(c.p.size());
        EXPECT_EQ(taylor_coefficients(c.p.data(), static_cast<int>(c.p.size()) - 1, c.z, t.data(), e.data()), c.bounded)
            << c.what;
    }
}

namespace {

// x 10^-e for an exact text x, in doubles (about 16 digits).
double scaled_value(const std::string& text, int e)
{
    const DecimalDigits d = decimal_digits(text);
    const Magnitude m = magnitude_of(d);
    if (m.m == 0) return 0;
    return (d.negative ? -m.m : m.m) * std::pow(10.0, m.e - e);
}

int top_exponent(const Part& p)
{
    const Magnitude a = magnitude_of(decimal_digits(p.re)), b = magnitude_of(decimal_digits(p.im));
    return a.m == 0 ? b.e : b.m == 0 ? a.e : std::max(a.e, b.e);
}

}  // namespace

// Moving from z to the reference point z' = z + d: the bounds of |p(z')| and of the parts of the
// Newton correction N = p(z')/p'(z'), formed from the evaluation at z alone, hold at every
// reference point (on and near multiple roots, clusters, Wilkinson's) for moves of 1e-45 up to
// 1e-3 of |z'|, along the real axis and off it; for the smallest moves the value's bound is
// within a factor 1.001 of what the evaluation at z' itself proves, plus 1e-85 of the size (the
// Taylor remainder of such a move).
TEST(ValueAfterMove, BoundsHoldAtEveryReferencePointAndAreTightForSmallMoves)
{
    int newton_checked = 0;
    for (const EvaluateCase& c : load_cases()) {
        const std::vector<BcdReal> p = coefficients_of(c);
        const int order = static_cast<int>(p.size()) - 1;
        const ComplexBcd target = point_of(c);
        const BcdReal size = std::max(fabs(target.re), fabs(target.im)) == 0.0
                                 ? record_from_text("1")
                                 : std::max(fabs(target.re), fabs(target.im));
        const PolynomialValue direct = evaluate_polynomial(p.data(), order, target);
        for (const char* scale : {"1e-45", "1e-30", "1e-12", "1e-3"})
            for (const bool off_axis : {false, true}) {
                const BcdReal step = size * record_from_text(scale);
                const ComplexBcd d = off_axis
                                         ? ComplexBcd{step * record_from_text("0.6"), step * record_from_text("0.8")}
                                         : ComplexBcd{step, BcdReal()};
                const ComplexBcd from{target.re - d.re, target.im - d.im};
                const PolynomialValue v = evaluate_polynomial(p.data(), order, from);
                ASSERT_TRUE(v.bounded) << c.name;
                const MovedValue m = value_after_move(p.data(), order, v, from, target);
                ASSERT_TRUE(m.bounded) << c.name << " move " << scale;
                const double bound = log10_of(m.abs_upper.upper_record());
                const double value = log10_abs(c.value);
                EXPECT_TRUE(value <= bound + 1e-9 || value == -HUGE_VAL)
                    << c.name << " move " << scale << ": |p(z')| = 10^" << value << " above 10^" << bound;
                if (std::string(scale) == "1e-45") {
                    const double proven = std::log10(std::pow(10.0, log10_of(direct.abs_upper)) * 1.001 +
                                                     std::pow(10.0, log10_of(direct.abs_sum) - 85));
                    EXPECT_LE(bound, proven) << c.name << " off axis " << off_axis;
                }
                if (!m.newton_bounded || (c.derivative.re == "0" && c.derivative.im == "0")) continue;
                // N in doubles: parts scaled to their larger exponents, within about 1e-15 of |N|.
                const int ev = top_exponent(c.value), ed = top_exponent(c.derivative);
                const double vr = scaled_value(c.value.re, ev), vi = scaled_value(c.value.im, ev);
                const double dr = scaled_value(c.derivative.re, ed), di = scaled_value(c.derivative.im, ed);
                const double norm = dr * dr + di * di;
                const double re = (vr * dr + vi * di) / norm, im = (vi * dr - vr * di) / norm;
                const double slack = 1e-14 * std::hypot(re, im);
                const double shift = ev - ed;
                for (const auto& [part, got] : {std::pair{re, m.newton_re}, std::pair{im, m.newton_im}}) {
                    if (std::fabs(part) <= slack) continue;
                    EXPECT_GE(log10_of(got.upper_record()), std::log10(std::fabs(part) - slack) + shift - 1e-12)
                        << c.name << " move " << scale;
                }
                EXPECT_GE(log10_of(m.newton.upper_record()), std::log10(std::hypot(re, im)) + shift - 1e-12) << c.name;
                ++newton_checked;
            }
    }
    EXPECT_GT(newton_checked, 500);
}
