// Starting points from the Newton polygon.
// Method: the log10 of each coefficient's modulus (its exponent and leading digits, as a double);
//   the upper convex hull of the points (power, log10 |c|) by a monotone scan from the constant
//   term up; each hull edge gives its slope's modulus to as many roots as it spans powers. The
//   prediction is within a factor of the true moduli that grows with the polynomial's conditioning
//   but is enough for the simultaneous iteration, which moves all points together.
// Special cases: zero coefficients are no points of the hull; a modulus beyond 10^+-9999 cannot
//   be written and is given no starting point.
#include "rootfinder/start_points.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "rootfinder/complex_ops.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// log10 |x| for a nonzero record, from its exponent and its first sixteen digits.
double log10_modulus(const BcdReal& x)
{
    double leading = 0;
    for (int k = 0; k < 8; ++k) leading = leading * 100 + bcd_byte_to_bin(x.mantissa[k]);
    return std::log10(leading) - 15 + decimal_exponent(x);
}

// The record of 10^log10_modulus times cos or sin of the angle, through its text.
BcdReal polar_part(double log10_modulus, double trigonometric)
{
    const double whole = std::floor(log10_modulus);
    char text[64];
    std::snprintf(text, sizeof text, "%.17ge%d", std::pow(10.0, log10_modulus - whole) * trigonometric,
                  static_cast<int>(whole));
    BcdReal r;
    bcd_from_string(text, &r);
    return r;
}

}  // namespace

void newton_polygon_moduli(const BcdReal* coefficients, int order, double* log_moduli)
{
    // Points by power: coefficients[order - i] multiplies x^i.
    std::vector<int> hull;
    std::vector<double> height(order + 1);
    for (int i = 0; i <= order; ++i) {
        const BcdReal& c = coefficients[order - i];
        if (decimal_exponent(c) == zero_exponent) continue;
        height[i] = log10_modulus(c);
        // Drop the last hull point while it lies on or below the chord from its predecessor to i.
        while (hull.size() >= 2) {
            const int a = hull[hull.size() - 2];
            const int b = hull.back();
            if ((height[b] - height[a]) * (i - a) > (height[i] - height[a]) * (b - a)) break;
            hull.pop_back();
        }
        hull.push_back(i);
    }
    int slot = 0;
    for (std::size_t e = 1; e < hull.size(); ++e) {
        const int a = hull[e - 1];
        const int b = hull[e];
        const double log_modulus = (height[a] - height[b]) / (b - a);
        for (int k = a; k < b; ++k) log_moduli[slot++] = log_modulus;
    }
}

int seed_missing_roots(const BcdReal* coefficients, int order, int found, ComplexBcd* z)
{
    std::vector<double> moduli(order);
    newton_polygon_moduli(coefficients, order, moduli.data());
    std::vector<bool> taken(order, false);
    for (int i = 0; i < found; ++i) {
        const int e = decimal_exponent(z[i]);
        if (e == zero_exponent) continue;
        const double log_z = 0.5 * std::log10(std::pow(bcd_to_double(scaled(z[i], -e).re), 2) +
                                              std::pow(bcd_to_double(scaled(z[i], -e).im), 2)) +
                             e;
        int best = -1;
        for (int k = 0; k < order; ++k)
            if (!taken[k] && (best < 0 || std::fabs(moduli[k] - log_z) < std::fabs(moduli[best] - log_z))) best = k;
        if (best >= 0) taken[best] = true;
    }
    int filled = 0;
    for (int k = 0; k < order && found + filled < order; ++k) {
        if (taken[k] || !modulus_in_range(moduli[k])) continue;
        // Points of equal modulus share a circle: the m-th of them at angle 2 pi m / count, the
        // circle turned by 2 pi k / order plus a fixed offset, so that no point lies on an axis
        // of symmetry of a real polynomial.
        int count = 0;
        int place = 0;
        for (int j = 0; j < order; ++j) {
            if (taken[j] || moduli[j] != moduli[k]) continue;
            if (j < k) ++place;
            ++count;
        }
        const double angle = 2 * pi * place / count + 2 * pi * k / order + 0.4;
        z[found + filled] = {polar_part(moduli[k], std::cos(angle)), polar_part(moduli[k], std::sin(angle))};
        ++filled;
    }
    return filled;
}
