// Decisions of the stages taken from double estimates: where a 58-digit value is formed only to
// be compared, an estimate with a proven error decides the comparison, and the 58-digit formula
// runs whenever the estimate lies too near the threshold to tell.
#pragma once

#include "decimal/bcd.h"
#include "rootfinder/double_word.h"
#include "rootfinder/scaled_polynomial.h"

// Relative distance from the threshold that a filtered decision demands.
inline constexpr double decision_margin = 1e-9;

// A filtered decision: when decided, value is what the 58-digit comparison gives.
struct Verdict {
    bool decided = false;
    bool value = false;
};

// The verdict of the opposite comparison (x <= y as not x > y: the comparisons are three-way).
inline Verdict negated(const Verdict& v) { return {v.decided, !v.value}; }

// How often a kind of decision was filtered and how often the 58-digit formula ran.
struct DecisionCounts {
    long filtered = 0;
    long exact = 0;
};

// A filtered choice of an integer: when decided, value is what the 58-digit formula gives.
struct IntegerVerdict {
    bool decided = false;
    int value = 0;
};

// The verdict's value when decided, else exact() (the 58-digit formula); counts which one ran.
template <class V, class Exact>
auto settled(const V& verdict, DecisionCounts& counts, Exact exact) -> decltype(verdict.value)
{
    if (verdict.decided) {
        ++counts.filtered;
        return verdict.value;
    }
    ++counts.exact;
    return exact();
}

// The acceptance test of a pass of the quadratic iteration: quot_poly[0 ... n - 1] and the
// remainder (a, b) of P by x^2 + u x + v, the small zero's real part zero_re, near = a - zero_re b
// as the measure forms it, the measure m, and the state's mul_error and add_error.
struct PairAcceptance {
    int n;
    const BcdReal* quot_poly;
    BcdReal v, a, b, zero_re, near, m, mul_error, add_error;
};

// m <= 20 bound, bound the rounding-error bound of the division at r = sqrt|v| (the formula of
// quadratic_iteration, in 58 digits).
bool pair_accepted_exact(const PairAcceptance& x);
// The same decision from doubles; decided only where m lies farther than `margin` (relative) from
// 20 bound. A margin below decision_margin voids the proof.
Verdict pair_accepted_filtered(const PairAcceptance& x, double margin = decision_margin);

// The acceptance test of a step of the real iteration: quot_poly[0 ... n] (the Horner sums of P at
// s, the last one P(s)), m = |P(s)|, the state's mul_error and add_error, and their ratio
// half = mul_error / (add_error + mul_error) as the 58-digit division forms it.
struct RealAcceptance {
    int n;
    const BcdReal* quot_poly;
    BcdReal s, m, mul_error, add_error, half;
};

// m <= ((add_error + mul_error) bound - mul_error m) 20, bound the rounding-error bound of the
// Horner sums (the formula of real_iteration, in 58 digits).
bool real_accepted_exact(const RealAcceptance& x);
Verdict real_accepted_filtered(const RealAcceptance& x, double margin = decision_margin);

// The chop test of the lower bound: f <= 0 for f = Horner's sum of moduli[0 ... n] at x, where
// moduli[0 ... n - 1] >= 0 and moduli[n] <= 0 (the formula of cauchy_lower_bound, in 58 digits).
bool chop_sum_nonpositive_exact(const BcdReal* moduli, int n, const BcdReal& x);
Verdict chop_sum_nonpositive_filtered(const BcdReal* moduli, int n, const BcdReal& x, double margin = decision_margin);

// |x| > |(y c1) c2| for c1, c2 >= 0, the two products rounded to 58 digits: the negligibility
// tests of the stages (the caller writes the 58-digit formula for the undecided case).
Verdict magnitude_exceeds(const BcdReal& x, const BcdReal& y, const BcdReal& c1, const BcdReal& c2,
                          double margin = decision_margin);

// |x| > |y c| for c >= 0, the product rounded to 58 digits: the real iteration's cluster test.
Verdict magnitude_exceeds(const BcdReal& x, const BcdReal& y, const BcdReal& c, double margin = decision_margin);

// |x| > |y|.
Verdict magnitude_exceeds(const BcdReal& x, const BcdReal& y, double margin = decision_margin);

// ||x| - |y|| > |y| c for 0 <= c <= 1/2, the difference and the product rounded to 58 digits: the
// quadratic iteration's test that its two real zeros differ clearly in modulus.
Verdict moduli_apart(const BcdReal& x, const BcdReal& y, const BcdReal& c, double margin = decision_margin);

// |(to - from) / to| <= c for 1E-3 <= c <= 1/2, the difference and the quotient rounded to 58
// digits: the quadratic iteration's test that its relative step in v is small.
Verdict relative_step_within(const BcdReal& to, const BcdReal& from, const BcdReal& c, double margin = decision_margin);

// |d / x| > c for c >= 0, the quotient rounded to 58 digits: the Newton iteration's stopping test.
Verdict quotient_exceeds(const BcdReal& d, const BcdReal& x, const BcdReal& c, double margin = decision_margin);

// xm < exp((log(c) - log(l)) / n) for records xm, c, l > 0 and 1 <= n <= 200, the logarithms, the
// difference, the quotient and the exponential formed in 58 digits: the lower bound's choice of
// its start (xm = c / moduli[n - 1]). Decided only where it holds: an open verdict leaves the
// 58-digit formula to decide either way.
Verdict below_geometric_mean(const BcdReal& xm, const BcdReal& c, const BcdReal& l, int n,
                             double margin = decision_margin);

// The exponent l of the power of base that scales a polynomial whose moduli lie far from 1:
// int(double(0.5 + log(sc) / log(base))), the logarithms, the quotient and the sum in 58 digits,
// the double read from the sum's text and truncated toward zero.
int scale_exponent_exact(const BcdReal& sc, const BcdReal& base);
// The same from sc's first 15 digits, for base = 10 and a positive finite sc: decided where sc's
// mantissa lies farther than `margin` (relative) from sqrt(10). A margin below 1E-11 voids the proof.
IntegerVerdict scale_exponent_filtered(const BcdReal& sc, const BcdReal& base, double margin = decision_margin);

// The backward-error check of one root in the default mode, at y in the scaled polynomial q:
// noisy = 2 max_part(q(y)) and dropped = dropped_bound(q, y) as formed in 58 digits, the
// threshold and the evaluation's noise factor.
struct BackwardErrorTest {
    const ScaledPolynomial* q;
    ComplexBcd y;
    BcdReal noisy, dropped, threshold, noise;
};

// (noisy + size noise) + dropped <= size (threshold - threshold noise) for size = plain_size(q, y),
// all in 58 digits; false when size is not a finite number.
bool backward_error_within_exact(const BackwardErrorTest& x);
Verdict backward_error_within_filtered(const BackwardErrorTest& x, double margin = decision_margin);

// The same check decided before the 58-digit value q(y) is formed, from its double-word value
// (rootfinder/double_word.h; words = double_word_polynomial(q)): decided only where the bound B
// lies below half the limit X or above twice it, for q without dropped coefficients and a noise
// factor below 1E-30; otherwise the 58-digit evaluation and backward_error_within_filtered run.
Verdict backward_error_screened(const ScaledPolynomial& q, const DoubleWordPolynomial& words, const ComplexBcd& y,
                                const BcdReal& threshold, const BcdReal& noise);
