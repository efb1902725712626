// Randomised test polynomials.
// Method: exact decimals are an integer mantissa (Boost's cpp_int) and a power of ten; a product of
//   linear and quadratic factors is expanded exactly in them, and a coefficient whose mantissa
//   needs more than 58 digits sends the draw back. Hostile polynomials are coefficient words drawn
//   kind by kind, kept when the Newton polygon places every root within 1E-9000 ... 1E+9000.
#include "tests/support/random_polynomials.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <boost/multiprecision/cpp_int.hpp>

#include "rootfinder/start_points.h"
#include "tests/support/records.h"

namespace {

using boost::multiprecision::cpp_int;

// One value has many forms, such as 10 x 10^0 and 1 x 10^1, so digits are counted and words
// written after normalised() has picked one.
struct Decimal {
    cpp_int mantissa;
    int exponent = 0;  // the value is mantissa x 10^exponent
};

cpp_int power_of_ten(int k)
{
    cpp_int p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    return p;
}

// Both mantissas are brought to the lower exponent, so nothing is rounded: 3e2 + 5e0 becomes 300 +
// 5 = 305e0. A zero returns the other operand at once; otherwise the exponent 0 of a fresh Decimal
// would needlessly stretch the mantissa of a value like 5e20.
Decimal operator+(const Decimal& a, const Decimal& b)
{
    if (a.mantissa == 0) return b;
    if (b.mantissa == 0) return a;
    const int low = std::min(a.exponent, b.exponent);
    return {a.mantissa * power_of_ten(a.exponent - low) + b.mantissa * power_of_ten(b.exponent - low), low};
}

Decimal operator*(const Decimal& a, const Decimal& b) { return {a.mantissa * b.mantissa, a.exponent + b.exponent}; }

Decimal negated(Decimal a)
{
    a.mantissa = -a.mantissa;
    return a;
}

// Trailing zeros of the mantissa moved into the exponent.
Decimal normalised(Decimal a)
{
    // Zero is divisible by ten without end, so the loop below would not stop on it.
    if (a.mantissa == 0) return {0, 0};
    while (a.mantissa % 10 == 0) a.mantissa /= 10, ++a.exponent;
    return a;
}

// Significant digits without sign or trailing zeros: -120 normalises to -12e1 and counts 2. Zero
// counts 1.
std::size_t digit_count(const Decimal& a)
{
    const std::string text = normalised(a).mantissa.str();
    return text.size() - (text[0] == '-');
}

// Zero is written without an exponent; the scaling step in random_hostile_polynomial relies on
// that to recognise it.
std::string word(const Decimal& a)
{
    const Decimal n = normalised(a);
    if (n.mantissa == 0) return "0";
    return n.mantissa.str() + "e" + std::to_string(n.exponent);
}

// (x - r) or (x^2 - 2 a x + a^2 + b^2) times the polynomial p (highest power first).
std::vector<Decimal> times(const std::vector<Decimal>& p, const std::vector<Decimal>& factor)
{
    // The entries start as zero and collect the convolution. With the highest power first, indices
    // i and j meet at i + j; sizes 3 and 2 give 4 coefficients.
    std::vector<Decimal> r(p.size() + factor.size() - 1);
    for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = 0; j < factor.size(); ++j) r[i + j] = r[i + j] + p[i] * factor[j];
    return r;
}

int uniform(std::mt19937_64& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

// The mantissa is drawn from 1 ... 999, so the value is nonzero and the roots built from it stay
// off the origin.
Decimal short_decimal(std::mt19937_64& random, int span)
{
    Decimal d{uniform(random, 1, 999), uniform(random, -span, span)};
    if (uniform(random, 0, 1)) d.mantissa = -d.mantissa;
    return d;
}

// `exponent` is that of the leading digit, not of the written integer: 3 digits with exponent 5
// may give "742e3", which is 7.42e5. The first digit is nonzero, so the word has exactly `digits`
// digits.
std::string mantissa_word(std::mt19937_64& random, int digits, int exponent)
{
    std::string w = uniform(random, 0, 1) ? "-" : "";
    w += static_cast<char>('1' + uniform(random, 0, 8));
    for (int i = 1; i < digits; ++i) w += static_cast<char>('0' + uniform(random, 0, 9));
    return w + "e" + std::to_string(exponent - digits + 1);
}

// Works on the text, so exponents far beyond the range of double are no obstacle. The sign is
// ignored and zero gives minus infinity.
double log10_of_word(const std::string& w)
{
    const auto e = w.find_first_of("eE");
    const std::string mantissa = w.substr(0, e);
    const int exponent = e == std::string::npos ? 0 : std::stoi(w.substr(e + 1));
    std::string digits;
    for (char c : mantissa)
        if (c >= '0' && c <= '9') digits += c;
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) return -HUGE_VAL;
    const auto point = mantissa.find('.');
    const int integer_digits =
        static_cast<int>(point == std::string::npos ? digits.size() : point - (mantissa[0] == '-'));
    // Fifteen digits are enough for an estimate. For "0.05" the digits are 005, first is 2 and
    // integer_digits is 1, so the result is log10(5) - 0 + (1 - 1 - 2) + 0, about -1.3.
    const std::string leading = digits.substr(first, 15);
    return std::log10(std::stod(leading)) - static_cast<double>(leading.size() - 1) +
           (integer_digits - 1 - static_cast<int>(first)) + exponent;
}

}  // namespace

// Multiplies out randomly shaped factors until the roots number `order`, and starts afresh when a
// coefficient is too long. The roots are therefore exact by construction, not computed from the
// coefficients.
KnownRootPolynomial random_known_root_polynomial(std::mt19937_64& random, int max_order, int exponent_span)
{
    for (;;) {
        KnownRootPolynomial p;
        const int order = uniform(random, 1, max_order);
        std::vector<Decimal> poly{Decimal{1, 0}};
        // These two helpers extend the product and the root list together, which keeps poly one
        // entry longer than p.roots.
        auto real_root = [&](const Decimal& r) {
            poly = times(poly, {Decimal{1, 0}, negated(r)});
            p.roots.push_back({word(r), "0"});
        };
        // Adds the conjugates a + bi and a - bi through one real quadratic, so the coefficients
        // stay real.
        auto pair = [&](const Decimal& a, const Decimal& b) {
            poly = times(poly, {Decimal{1, 0}, negated(Decimal{2, 0} * a), a * a + b * b});
            p.roots.push_back({word(a), word(b)});
            p.roots.push_back({word(a), word(negated(b))});
        };
        while (static_cast<int>(p.roots.size()) < order) {
            const int room = order - static_cast<int>(p.roots.size());
            // With one place left only a single real root fits; the other shapes need at least
            // two.
            const int shape = uniform(random, 0, room >= 2 ? 4 : 0);
            const Decimal r = short_decimal(random, exponent_span);
            if (shape == 0) {
                real_root(r);
            } else if (shape == 1) {
                // One pair in four, on average, has real part zero and lies on the imaginary axis.
                pair(uniform(random, 0, 3) ? short_decimal(random, exponent_span) : Decimal{0, 0}, r);
            } else if (shape == 2) {
                for (int k = uniform(random, 2, std::min(room, 4)); k > 0; --k) real_root(r);
            } else if (shape == 3) {
                // A pair 10^-d apart relative to r, d = 5 ... 25.
                real_root(r);
                // The offset takes the sign of r, so the second root lies farther from zero. For r
                // = 742e3 and d = 5 it is 1e-2 away.
                real_root(r + Decimal{r.mantissa > 0 ? 1 : -1, r.exponent - uniform(random, 5, 25)});
            } else if (room >= 4) {
                // The same pair twice gives two conjugate double roots, which takes four places.
                const Decimal a = short_decimal(random, exponent_span);
                pair(a, r);
                pair(a, r);
            } else {
                real_root(r);
            }
        }
        bool fits = true;
        for (const Decimal& c : poly) fits = fits && digit_count(c) <= 58;
        // The whole draw is dropped: a coefficient rounded on reading would no longer belong to
        // the listed roots.
        if (!fits) continue;
        for (const Decimal& c : poly) p.coefficients.push_back(word(c));
        p.shape = "order " + std::to_string(order);
        return p;
    }
}

// Must agree with the switch below: cases 0 ... 10 and the default for 11. A new kind needs both
// changed.
int hostile_kind_count() { return 12; }

// Draws a kind, writes its coefficient words and returns them if the range checks at the end pass;
// otherwise kind and order are drawn again. max_order must be at least 2 for the draw of the
// order.
HostilePolynomial random_hostile_polynomial(std::mt19937_64& random, int max_order)
{
    for (;;) {
        HostilePolynomial h;
        const int kind = uniform(random, 0, hostile_kind_count() - 1);
        const int order = uniform(random, 2, max_order);
        std::vector<std::string>& c = h.coefficients;
        switch (kind) {
        case 0:
        case 1: {  // a common factor near the top or the bottom of the range
            h.kind = kind == 0 ? "common_huge" : "common_tiny";
            // The bases leave room for the 0 ... 9 added below, so the exponents stay within -9999
            // ... 9999.
            const int base = kind == 0 ? uniform(random, 9000, 9990) : uniform(random, -9999, -9000);
            for (int i = 0; i <= order; ++i) c.push_back(mantissa_word(random, 10, base + uniform(random, 0, 9)));
            break;
        }
        case 2:  // a huge or tiny leading coefficient
            h.kind = "leading_extreme";
            c.push_back(mantissa_word(random, 5, uniform(random, -9999, 9999)));
            for (int i = 1; i <= order; ++i) c.push_back(mantissa_word(random, 8, uniform(random, -3, 3)));
            break;
        case 3:  // x^n + c
            h.kind = "x_n_plus_c";
            c.assign(order + 1, "0");
            c[0] = "1";
            c[order] = mantissa_word(random, uniform(random, 1, 20), uniform(random, -9999, 9999));
            break;
        case 4: {  // exponents falling (or rising) linearly over thousands of decades
            h.kind = "span";
            const int top = uniform(random, -4000, 4000);
            for (int i = 0; i <= order; ++i)
                c.push_back(mantissa_word(random, 20, top - 2 * top * i / order + uniform(random, -5, 5)));
            break;
        }
        case 5:  // every exponent at random
            h.kind = "random_exponents";
            for (int i = 0; i <= order; ++i) c.push_back(mantissa_word(random, 15, uniform(random, -300, 300)));
            break;
        case 6:  // sparse: most coefficients zero
            h.kind = "sparse";
            // Both end coefficients are kept nonzero, so the order is the one drawn and no root
            // falls on the origin.
            for (int i = 0; i <= order; ++i)
                c.push_back(i == 0 || i == order || uniform(random, 0, 3) == 0
                                ? mantissa_word(random, 12, uniform(random, -2000, 2000))
                                : "0");
            break;
        case 7:
        case 8: {  // known clusters or multiple roots, the variable scaled by 10^k
            h.kind = kind == 7 ? "scaled_clusters" : "scaled_random_roots";
            const KnownRootPolynomial p =
                random_known_root_polynomial(random, std::min(max_order, kind == 7 ? 8 : 12), kind == 7 ? 2 : 20);
            const int k = uniform(random, -400, 400);
            const int n = static_cast<int>(p.coefficients.size()) - 1;
            for (int i = 0; i <= n; ++i) {
                const std::string& w = p.coefficients[i];
                const auto e = w.find('e');
                if (e == std::string::npos) {
                    c.push_back(w);
                    continue;
                }
                // Lowering the exponent of the x^(n - i) term by k (n - i) replaces x by x / 10^k
                // and so multiplies the roots by 10^k. For n = 2 and k = 3 the exponents drop by
                // 6, 3 and 0; the mantissas are untouched, so this is exact.
                c.push_back(w.substr(0, e) + "e" + std::to_string(std::stoi(w.substr(e + 1)) - k * (n - i)));
            }
            break;
        }
        case 9:  // fifty-digit coefficients
            h.kind = "fifty_digits";
            for (int i = 0; i <= order; ++i) c.push_back(mantissa_word(random, 50, uniform(random, -3, 3)));
            break;
        case 10: {  // a x^n + b with a and b anywhere in the range
            h.kind = "two_terms";
            c.assign(order + 1, "0");
            c[0] = mantissa_word(random, 3, uniform(random, -9999, 9999));
            // Extreme opposites are redrawn: 1e-9999 and 1e9999 at order 2 would put the roots
            // near 1e9999.
            c[order] = mantissa_word(random, 3, uniform(random, -9999, 9999));
            break;
        }
        default: {  // (x^2 + 10^-2e)^k: k-fold pairs of tiny roots
            h.kind = "tiny_pairs";
            const int k = uniform(random, 2, std::max(2, std::min(4, max_order / 2)));
            const int e = uniform(random, 1, 2000);
            KnownRootPolynomial p;
            std::vector<Decimal> poly{Decimal{1, 0}};
            // For k = 2 and e = 3 the product is x^4 + 2e-6 x^2 + 1e-12, with the double roots
            // 1e-3 i and -1e-3 i.
            for (int i = 0; i < k; ++i) poly = times(poly, {Decimal{1, 0}, Decimal{0, 0}, Decimal{1, -2 * e}});
            for (const Decimal& d : poly) c.push_back(word(d));
            break;
        }
        }
        bool in_range = true;
        for (double m : predicted_log_moduli(c)) in_range = in_range && std::fabs(m) <= 9000;
        // Judged on the words, since a product can leave the range: tiny_pairs with k = 4 and e =
        // 2000 has the constant 1e-16000. "0" is exempt because its logarithm is minus infinity.
        for (const std::string& w : c) in_range = in_range && !(std::fabs(log10_of_word(w)) > 9999 && w != "0");
        if (in_range) return h;
    }
}

// Returns one log10 modulus per root, those at the origin first. For 1, 0, -4, 0 the degree drops
// from 3 to 2, giving one minus infinity and two values from the polygon.
std::vector<double> predicted_log_moduli(const std::vector<std::string>& coefficients)
{
    std::vector<BcdReal> c;
    for (const std::string& w : coefficients) c.push_back(record_from_text(w));
    int degree = static_cast<int>(c.size()) - 1;
    while (degree > 0 && c[degree] == 0.0) --degree;
    std::vector<double> moduli(c.size() - 1 - degree, -HUGE_VAL);  // zeros at the origin
    std::vector<double> rest(degree);
    newton_polygon_moduli(c.data(), degree, rest.data());
    moduli.insert(moduli.end(), rest.begin(), rest.end());
    return moduli;
}

// Goes through decimal text because a double would keep only about 17 digits and a far smaller
// exponent range.
HighPrecision high_precision(const BcdReal& x) { return HighPrecision(record_to_text(x)); }

// Computes |p(z)| divided by the sum of |c| |z|^power, both by Horner steps. A common factor of
// the coefficients cancels out. For x^2 - 2 at z = 1 it is 1 / (1 + 2).
HighPrecision high_precision_backward_error(const std::vector<BcdReal>& coefficients, const BcdReal& re,
                                            const BcdReal& im)
{
    const HighPrecision zr = high_precision(re), zi = high_precision(im);
    const HighPrecision modulus = sqrt(zr * zr + zi * zi);
    HighPrecision pr = 0, pi = 0, size = 0;
    for (const BcdReal& coefficient : coefficients) {
        const HighPrecision c = high_precision(coefficient);
        // Held aside because the next line still needs the old real part.
        const HighPrecision next = pr * zr - pi * zi + c;
        pi = pr * zi + pi * zr;
        pr = next;
        size = size * modulus + abs(c);
    }
    return sqrt(pr * pr + pi * pi) / size;
}

// Checks the first `count` roots and stops at the first whose error exceeds 10^-digits; an error
// equal to the threshold passes.
bool any_backward_error_above(const std::vector<BcdReal>& coefficients, const std::vector<BcdReal>& re,
                              const std::vector<BcdReal>& im, int count, int digits)
{
    const HighPrecision threshold = pow(HighPrecision(10), -digits);
    for (int i = 0; i < count; ++i)
        if (high_precision_backward_error(coefficients, re[i], im[i]) > threshold) return true;
    return false;
}
