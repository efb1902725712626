// Safe bounds for the refinement's tests.
// Method: z - zeta~ is formed exactly on digit strings (exact_difference), zeta~ the reference
//   root; each part's magnitude is bounded from its first 15 digits (an integer below 2^53, so
//   exact in a double) raised by one unit where digits follow, and the rest is computed in
//   Magnitude arithmetic: a double mantissa in [1, 10) and a long power of ten. Every bound is a
//   formula monotone in its inputs (products, sums and square roots of nonnegative values), so
//   inputs bounded from above (below) give the exact formula's value above (below) the quantity.
//   |z - zeta| <= |z - zeta~| + eps |zeta~| (the file's promise for its reference roots; eps = 0
//   for one marked exact), and
//   |p(z)| = |c_0| prod |z - zeta_j| over all n roots, which the references stand for one to one.
// Accuracy: each Magnitude operation rounds at most four times (relative 2^-53 = 1.1e-16 each);
//   a backward-error bound of order 19 takes fewer than 4000 roundings and drops fewer than 100
//   terms of relative size 1e-20, so the computed value lies within relative 1e-12 of the exact
//   formula's. certainly_at_most asks for a margin of 2e-9 (1e-9 on each side), a thousand times
//   that; so a check that passes proves the inequality, and one fails falsely only when the two
//   sides agree to within 2e-9, far below the radii's own overestimates.
#include "tests/support/root_bounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double slack = 1e-9;

Magnitude normalised(double m, long e)
{
    if (m == 0) return {};
    while (m >= 10) m /= 10, ++e;
    while (m < 1) m *= 10, --e;
    return {m, e};
}

Magnitude from_digits(const DecimalDigits& d, bool above)
{
    if (d.digits.empty()) return {};
    const std::size_t k = std::min<std::size_t>(15, d.digits.size());
    double n = 0;
    for (std::size_t i = 0; i < k; ++i) n = 10 * n + d.digits[i];
    if (above && std::any_of(d.digits.begin() + static_cast<long>(k), d.digits.end(), [](int v) { return v != 0; }))
        n += 1;
    // n x 10^(exponent - k + 1), n below 10^15: the mantissa n / 10^(k - 1), one rounding.
    return normalised(n / std::pow(10.0, static_cast<double>(k - 1)), d.exponent);
}

Magnitude scaled(const Magnitude& a, double factor) { return normalised(a.mantissa * factor, a.exponent); }

bool at_most(const Magnitude& a, const Magnitude& b)
{
    if (a.mantissa == 0) return true;
    if (b.mantissa == 0) return false;
    return a.exponent != b.exponent ? a.exponent < b.exponent : a.mantissa <= b.mantissa;
}

Magnitude modulus_above(const DecimalDigits& re, const DecimalDigits& im)
{
    const Magnitude r = magnitude_above(re), i = magnitude_above(im);
    return square_root(r * r + i * i);
}

Magnitude modulus_below(const DecimalDigits& re, const DecimalDigits& im)
{
    const Magnitude r = magnitude_below(re), i = magnitude_below(im);
    return square_root(r * r + i * i);
}

}  // namespace

Magnitude magnitude_above(const DecimalDigits& d) { return from_digits(d, true); }
Magnitude magnitude_below(const DecimalDigits& d) { return from_digits(d, false); }

Magnitude operator*(const Magnitude& a, const Magnitude& b)
{
    if (a.mantissa == 0 || b.mantissa == 0) return {};
    return normalised(a.mantissa * b.mantissa, a.exponent + b.exponent);
}

Magnitude operator+(const Magnitude& a, const Magnitude& b)
{
    if (a.mantissa == 0) return b;
    if (b.mantissa == 0) return a;
    const Magnitude& high = a.exponent >= b.exponent ? a : b;
    const Magnitude& low = a.exponent >= b.exponent ? b : a;
    const long gap = high.exponent - low.exponent;
    // low < 10^(1 - gap) high: dropped beyond 20 decades.
    if (gap > 20) return high;
    static const double tenths[21] = {1,     1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9, 1e-10,
                                      1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20};
    return normalised(high.mantissa + low.mantissa * tenths[gap], high.exponent);
}

Magnitude square_root(const Magnitude& a)
{
    if (a.mantissa == 0) return {};
    const bool odd = a.exponent % 2 != 0;
    const double m = odd ? a.mantissa * 10 : a.mantissa;
    return normalised(std::sqrt(m), (odd ? a.exponent - 1 : a.exponent) / 2);
}

bool certainly_at_most(const Magnitude& upper, const Magnitude& lower)
{
    return at_most(scaled(upper, 1 + slack), scaled(lower, 1 - slack));
}

std::string magnitude_text(const Magnitude& a)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.3ge%ld", a.mantissa, a.exponent);
    return text;
}

Magnitude distance_above(const BcdReal& re, const BcdReal& im, const ReferenceRoot& root, const ReferencePolynomial& p)
{
    const DecimalDigits zr = decimal_digits(root.re), zi = decimal_digits(root.im);
    const Magnitude gap =
        modulus_above(exact_difference(decimal_digits(re), zr), exact_difference(decimal_digits(im), zi));
    if (root.exact) return gap;
    return gap + magnitude_above(decimal_digits(p.relative_error)) * modulus_above(zr, zi);
}

bool certainly_within(const BcdReal& re, const BcdReal& im, const ReferenceRoot& root, const ReferencePolynomial& p,
                      const BcdReal& radius)
{
    return certainly_at_most(distance_above(re, im, root, p), magnitude_below(decimal_digits(radius)));
}

double correct_digits_at_least(const BcdReal& re, const BcdReal& im, const ReferenceRoot& root,
                               const ReferencePolynomial& p)
{
    const Magnitude error = scaled(distance_above(re, im, root, p), 1 + slack);
    if (error.mantissa == 0) return 99;
    // |zeta| >= |zeta~| (1 - eps), and 1 - eps >= 1 - slack.
    const Magnitude eps = magnitude_above(decimal_digits(p.relative_error));
    const Magnitude modulus = scaled(modulus_below(decimal_digits(root.re), decimal_digits(root.im)), 1 - 2 * slack);
    if (modulus.mantissa == 0 || !at_most(eps, Magnitude{1, -9})) return -99;
    return std::log10(modulus.mantissa) - std::log10(error.mantissa) +
           static_cast<double>(modulus.exponent - error.exponent) - 1e-9;
}

std::vector<RootMatch> match_reference_roots(const std::vector<BcdReal>& re, const std::vector<BcdReal>& im,
                                             const ReferencePolynomial& p)
{
    std::vector<RootMatch> matches;
    std::vector<bool> taken(p.roots.size(), false);
    for (std::size_t k = 0; k < re.size(); ++k) {
        RootMatch best{p.roots.size(), -1e9};
        for (std::size_t j = 0; j < p.roots.size(); ++j) {
            const double digits = correct_digits_at_least(re[k], im[k], p.roots[j], p);
            if (!taken[j] && digits > best.digits) best = {j, digits};
        }
        if (best.reference < p.roots.size()) taken[best.reference] = true;
        matches.push_back(best);
    }
    return matches;
}

void backward_error_bounds(const std::vector<BcdReal>& coefficients, const BcdReal& re, const BcdReal& im,
                           const ReferencePolynomial& p, Magnitude* numerator, Magnitude* denominator)
{
    Magnitude value = magnitude_above(decimal_digits(coefficients[0]));
    for (const ReferenceRoot& root : p.roots) value = value * distance_above(re, im, root, p);
    const Magnitude modulus = modulus_below(decimal_digits(re), decimal_digits(im));
    Magnitude size;
    for (const BcdReal& c : coefficients) size = size * modulus + magnitude_below(decimal_digits(c));
    *numerator = value;
    *denominator = size;
}

bool backward_error_at_most(const std::vector<BcdReal>& coefficients, const BcdReal& re, const BcdReal& im,
                            const ReferencePolynomial& p, int digits)
{
    Magnitude numerator, denominator;
    backward_error_bounds(coefficients, re, im, p, &numerator, &denominator);
    return certainly_at_most(numerator, Magnitude{1, -digits} * denominator);
}
