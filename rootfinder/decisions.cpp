// Filtered decisions of the stages.
// Method: each decision compares two nonnegative quantities, m and a threshold X that a 58-digit
//   formula forms only for this comparison. Estimates m~ 10^e (m~ a double in [1, 10^16), or 0
//   for an exact zero) of the records and of every intermediate of the formula replace the
//   58-digit values; the decision is taken when m~ and X~ lie more than the margin (1E-9
//   relative) apart, and otherwise left to the 58-digit formula.
// Why a decided verdict is the 58-digit one. Write u = 2^-53.
//   - A record's estimate is its first 15 digits: x~ <= |x| < x~ (1 + 1E-14).
//   - Each estimate operation is the exact operation on its operands' estimates within a factor
//     1 -+ 8u: a product rounds once and its normalisation by 10^-16 twice; a sum rounds the
//     scaled smaller operand twice, the sum once and the normalisation twice, and drops a term
//     more than 32 decades below the larger (less than 1E-16 of it); a quotient rounds once and
//     its normalisation by 10^16 once; a root rounds the odd exponent's factor 10 and the root.
//   - A sum of nonnegative terms is therefore estimated within the factor of its worst term: the
//     record estimates on that term's path, r or |s| to the power k <= n (r = sqrt|v| within
//     0.51E-14 from |v|'s estimate, |s| within 1E-14) and 8u per operation. For n <= 200 every
//     estimate below lies within 2.5E-12 of the exact value of the formula on the same records.
//   - The 58-digit formula lies within 1E-52 of that exact value: each of its operations keeps
//     58 digits (within one unit of the 58th, 1E-57 relative, and at most 1E-61 of the larger
//     operand that a subtraction's alignment drops), the square root truncates (1E-57).
//   - Cancellation: a threshold with a subtraction has the form c B - d Q (+ further nonnegative
//     terms) with c > d >= 0 and Q <= B (Q made of terms of B). It is at least (c - d) B, and the
//     magnitudes of its terms sum to at most kappa = (c + d) / (c - d) times it. kappa is checked
//     below 20 from the estimates, so the estimated threshold and the 58-digit one each lie
//     within 20 x 2.6E-12 (the terms, and the subtraction's and the sum's own roundings) of the
//     exact one: X~ and X differ by less than 1.1E-10 X.
//   - Decided true needs m~ (1 + margin) < X~: then m < m~ (1 + 1E-14) < X (1 - 8E-10); decided
//     false needs m~ > X~ (1 + margin): then m > X (1 + 8E-10). Where m is itself a 58-digit sum
//     of nonnegative terms (the backward-error check), it lies within 2.6E-12 of its estimate
//     and the gap stays above 7E-10. The comparison of the doubles rounds at most four times
//     (below 5E-16). The two sides lie far more than a unit of the 58th digit apart, so the
//     truncating comparison orders them as their values.
//   - Range: every estimate's exponent stays within [-9990, 9980], so no 58-digit intermediate
//     (within a factor 1 -+ 1E-9 of its estimate) leaves the records' range, where the library
//     would saturate or flush; a record that is not a finite number, an unnormalised one, a
//     degree above 200 and a cancellation that the estimates cannot bound leave the decision to
//     the 58-digit formula.
// Special cases: an estimate is zero only where the 58-digit value is (a zero operand or factor),
//   so m = 0 against X~ > 0 is decided true, m > 0 against X~ = 0 false, and two zeros compare
//   equal.
#include "rootfinder/decisions.h"

#include <cstdint>
#include <cstring>

#include "rootfinder/bounds.h"
#include "rootfinder/complex_ops.h"
#include "rootfinder/double_word.h"
#include "rootfinder/literals.h"

using namespace rf_literal;

namespace {

// The largest degree whose estimates the method comment bounds.
constexpr int degree_limit = 200;
// The largest ratio of magnitudes to difference accepted in a threshold's subtraction.
constexpr double cancellation_limit = 20;

// |x| ~ m 10^e; m = 0 only for an exact zero.
struct Estimate {
    double m = 0;
    long e = 0;
};

constexpr Estimate two_estimate{2, 0}, four_estimate{4, 0}, five_estimate{5, 0}, twenty_estimate{20, 0};

// The estimate operations of one decision; ok falls to false when an operand cannot be estimated
// or a result leaves the range of the method comment.
class Chain {
public:
    bool ok = true;

    Estimate of(const BcdReal& x)
    {
        const DecimalApproximation a = approximate(x);
        const double m = a.mantissa < 0 ? -a.mantissa : a.mantissa;
        if (m == 0) {
            // zero, or a record that approximate() refuses
            ok &= x.mantissa[0] == 0 && !(x.flags & ~(bcd_flag_sign | bcd_flag_exp_sign));
            return {};
        }
        ok &= m >= 1e14;  // normalised
        return {m, a.exponent};
    }

    // x for an operand that the formula takes with its sign: a negative one breaks its premise.
    // The constants of the formulas are mostly powers of ten, 1.00...0 10^k, read from their bytes
    // as the estimate approximate() gives them: 1E14 10^(k - 14).
    Estimate of_nonnegative(const BcdReal& x)
    {
        std::uint64_t rest[4] = {};
        std::memcpy(rest, x.mantissa + 1, 28);
        const unsigned e = x.exponent[0] << 8 | x.exponent[1];
        const bool digits = (e >> 3 & (e >> 2 | e >> 1) & 0x1111) == 0;
        if (!(x.flags & ~bcd_flag_exp_sign) && x.mantissa[0] == 0x10 && (rest[0] | rest[1] | rest[2]) == 0 &&
            static_cast<std::uint32_t>(rest[3]) == 0 && digits) {
            const long magnitude = 100 * bcd_byte_to_bin(x.exponent[0]) + bcd_byte_to_bin(x.exponent[1]);
            return {1e14, (x.flags & bcd_flag_exp_sign ? -magnitude : magnitude) - 14};
        }
        ok &= !(x.flags & bcd_flag_sign) || x.mantissa[0] == 0;
        return of(x);
    }

    Estimate mul(const Estimate& a, const Estimate& b)
    {
        if (a.m == 0 || b.m == 0) return {};
        return normalised(a.m * b.m, a.e + b.e);
    }

    Estimate add(const Estimate& a, const Estimate& b)
    {
        if (a.m == 0 || b.m == 0) return a.m == 0 ? b : a;
        const bool a_larger = a.e >= b.e;
        const Estimate& big = a_larger ? a : b;
        const Estimate& small = a_larger ? b : a;
        const long k = big.e - small.e;
        return normalised(k <= 32 ? big.m + small.m * pow10_negative[k] : big.m, big.e);
    }

    // a - b for a > b; a difference that is not positive cannot be estimated here. Both operands
    // are brought to the larger exponent (one rounding each with its power of ten), an operand
    // more than 32 decades below is dropped (below 1E-16 of the other), and a result below 1 is
    // scaled up by 10^16 (exact power, one rounding) at most twice.
    Estimate sub(const Estimate& a, const Estimate& b)
    {
        if (b.m == 0) return a;
        if (a.m == 0) {
            ok = false;
            return {};
        }
        const long e = a.e >= b.e ? a.e : b.e;
        const long ka = e - a.e, kb = e - b.e;
        const double am = ka <= 32 ? a.m * pow10_negative[ka] : 0;
        const double bm = kb <= 32 ? b.m * pow10_negative[kb] : 0;
        double m = am - bm;
        long k = e;
        for (int i = 0; i < 2 && m > 0 && m < 1; ++i, k -= 16) m *= 1e16;
        ok &= m >= 1;
        return checked(m, k);
    }

    Estimate div(const Estimate& a, const Estimate& b)
    {
        if (b.m == 0) {
            ok = false;
            return {};
        }
        if (a.m == 0) return {};
        const double m = a.m / b.m;
        return m < 1 ? checked(m * 1e16, a.e - b.e - 16) : checked(m, a.e - b.e);
    }

    Estimate root(const Estimate& a)
    {
        if (a.m == 0) return {};
        const bool odd = a.e % 2 != 0;
        return {__builtin_sqrt(odd ? a.m * 10 : a.m), (odd ? a.e - 1 : a.e) / 2};
    }

private:
    Estimate normalised(double m, long e)
    {
        if (m >= 1e16) {
            m *= 1e-16;
            e += 16;
        }
        return checked(m, e);
    }

    Estimate checked(double m, long e)
    {
        ok &= e >= -9990 && e <= 9980;
        return {m, e};
    }
};

// How two estimated quantities compare: a > b (1 + margin), a (1 + margin) < b, both exactly
// zero (an estimate is zero only when its 58-digit value is: a zero operand or factor), or none
// of these (within about 1E-15 of the margins the doubles' own roundings may answer none where
// the exact values would decide).
enum class Order { above, below, zero, open };

Order order(const Estimate& a, const Estimate& b, double margin)
{
    if (a.m == 0 || b.m == 0) return a.m == b.m ? Order::zero : a.m == 0 ? Order::below : Order::above;
    const long k = a.e - b.e;
    if (k > 32) return Order::above;
    if (k < -32) return Order::below;
    const double am = k < 0 ? a.m * pow10_negative[-k] : a.m;
    const double bm = k > 0 ? b.m * pow10_negative[k] : b.m;
    if (am > bm * (1 + margin)) return Order::above;
    if (am * (1 + margin) < bm) return Order::below;
    return Order::open;
}

// The verdict of "m <= x" from the order of the estimates (0 <= 0 holds).
Verdict at_most(const Chain& c, const Estimate& m, const Estimate& x, double margin)
{
    if (!c.ok) return {};
    const Order o = order(m, x, margin);
    return {o != Order::open, o != Order::above};
}

// The verdict of "a > b".
Verdict exceeds(const Chain& c, const Estimate& a, const Estimate& b, double margin)
{
    if (!c.ok) return {};
    const Order o = order(a, b, margin);
    return {o != Order::open, o == Order::above};
}

// True when (p + q) / (p - q) is proven below cancellation_limit: p > q >= 0 by enough.
bool cancellation_bounded(Chain& c, const Estimate& p, const Estimate& q)
{
    const Estimate sum = c.add(p, q);
    const Estimate limit = c.mul(c.sub(p, q), {cancellation_limit, 0});
    return c.ok && order(sum, limit, 1e-6) == Order::below;
}

}  // namespace

bool pair_accepted_exact(const PairAcceptance& x)
{
    const BcdReal* qp = x.quot_poly;
    const BcdReal r = sqrt(fabs(x.v));
    BcdReal bound = fabs(qp[0]) * two;
    const BcdReal t = (-x.zero_re) * x.b;
    for (int i = 1; i < x.n; ++i) bound = bound * r + fabs(qp[i]);
    bound = bound * r + fabs(x.a + t);
    bound = bound * ((x.mul_error * five) + (x.add_error * four));
    bound = (bound - ((x.mul_error * five) + (x.add_error * two)) * (fabs(x.a + t) + fabs(x.b) * r)) +
            (x.add_error * two) * fabs(t);
    return x.m <= bound * twenty;
}

// The bound's Horner sum H includes its last terms |b| r + |a + t|: quot_poly[n - 1] is b (checked
// byte for byte), and a + t is the record `near` (a - zero_re b adds the negated product, the very
// sum a + t). So the subtraction of (5 mul_error + 2 add_error)(|a + t| + |b| r) from
// (5 mul_error + 4 add_error) H has c = 5 mul_error + 4 add_error, d = 5 mul_error + 2 add_error
// in the method comment's terms.
Verdict pair_accepted_filtered(const PairAcceptance& x, double margin)
{
    if (x.n < 1 || x.n > degree_limit || !same_record(x.b, x.quot_poly[x.n - 1])) return {};
    Chain c;
    const Estimate r = c.root(c.of(x.v));
    const Estimate b = c.of(x.b), near = c.of(x.near);
    Estimate h = c.mul(c.of(x.quot_poly[0]), two_estimate);
    for (int i = 1; i < x.n; ++i) h = c.add(c.mul(h, r), c.of(x.quot_poly[i]));
    h = c.add(c.mul(h, r), near);
    const Estimate mul_error = c.of_nonnegative(x.mul_error), add_error = c.of_nonnegative(x.add_error);
    const Estimate mul5 = c.mul(mul_error, five_estimate);
    const Estimate larger = c.add(mul5, c.mul(add_error, four_estimate));
    const Estimate smaller = c.add(mul5, c.mul(add_error, two_estimate));
    if (!cancellation_bounded(c, larger, smaller)) return {};
    const Estimate t = c.mul(c.of(x.zero_re), b);
    const Estimate kept = c.sub(c.mul(h, larger), c.mul(smaller, c.add(near, c.mul(b, r))));
    const Estimate bound = c.add(kept, c.mul(c.mul(add_error, two_estimate), t));
    return at_most(c, c.of_nonnegative(x.m), c.mul(bound, twenty_estimate), margin);
}

bool real_accepted_exact(const RealAcceptance& x)
{
    const BcdReal* qp = x.quot_poly;
    BcdReal bound = x.half * fabs(qp[0]);
    for (int i = 1; i <= x.n; ++i) bound = bound * fabs(x.s) + fabs(qp[i]);
    return x.m <= ((x.add_error + x.mul_error) * bound - x.mul_error * x.m) * twenty;
}

// The bound B includes its last term |quot_poly[n]| = |P(s)| = m (checked byte for byte), so the
// subtraction of mul_error m from (add_error + mul_error) B has c = add_error + mul_error,
// d = mul_error.
Verdict real_accepted_filtered(const RealAcceptance& x, double margin)
{
    if (x.n < 1 || x.n > degree_limit || !same_record(x.m, fabs(x.quot_poly[x.n]))) return {};
    Chain c;
    const Estimate s = c.of(x.s);
    Estimate bound = c.mul(c.of_nonnegative(x.half), c.of(x.quot_poly[0]));
    for (int i = 1; i <= x.n; ++i) bound = c.add(c.mul(bound, s), c.of(x.quot_poly[i]));
    const Estimate mul_error = c.of_nonnegative(x.mul_error);
    const Estimate sum = c.add(c.of_nonnegative(x.add_error), mul_error);
    if (!cancellation_bounded(c, sum, mul_error)) return {};
    const Estimate m = c.of_nonnegative(x.m);
    const Estimate limit = c.mul(c.sub(c.mul(sum, bound), c.mul(mul_error, m)), twenty_estimate);
    return at_most(c, m, limit, margin);
}

bool chop_sum_nonpositive_exact(const BcdReal* moduli, int n, const BcdReal& x)
{
    BcdReal f = moduli[0];
    for (int i = 1; i <= n; ++i) f = f * x + moduli[i];
    return f <= zero;
}

// f = G + moduli[n] with G = (Horner's sum of moduli[0 ... n - 1]) x >= 0, a truncating sum of
// opposite signs: it is <= 0 exactly when G <= |moduli[n]|, which the estimates decide.
Verdict chop_sum_nonpositive_filtered(const BcdReal* moduli, int n, const BcdReal& x, double margin)
{
    if (n < 1 || n > degree_limit || x.flags & bcd_flag_sign || moduli[0].flags & bcd_flag_sign) return {};
    if (!(moduli[n].flags & bcd_flag_sign) && moduli[n].mantissa[0] != 0) return {};
    Chain c;
    const Estimate xe = c.of(x);
    Estimate g = c.of(moduli[0]);
    for (int i = 1; i < n; ++i) {
        if (moduli[i].flags & bcd_flag_sign) return {};
        g = c.add(c.mul(g, xe), c.of(moduli[i]));
    }
    return at_most(c, c.mul(g, xe), c.of(moduli[n]), margin);
}

Verdict magnitude_exceeds(const BcdReal& x, const BcdReal& y, const BcdReal& c1, const BcdReal& c2, double margin)
{
    Chain c;
    const Estimate product = c.mul(c.mul(c.of(y), c.of_nonnegative(c1)), c.of_nonnegative(c2));
    return exceeds(c, c.of(x), product, margin);
}

Verdict magnitude_exceeds(const BcdReal& x, const BcdReal& y, const BcdReal& c0, double margin)
{
    Chain c;
    return exceeds(c, c.of(x), c.mul(c.of(y), c.of_nonnegative(c0)), margin);
}

Verdict magnitude_exceeds(const BcdReal& x, const BcdReal& y, double margin)
{
    Chain c;
    return exceeds(c, c.of(x), c.of(y), margin);
}

Verdict quotient_exceeds(const BcdReal& d, const BcdReal& x, const BcdReal& c0, double margin)
{
    Chain c;
    const Estimate q = c.div(c.of(d), c.of(x));
    return exceeds(c, q, c.of_nonnegative(c0), margin);
}

// G = (c / l)^(1 / n) exactly, and the 58-digit formula x gives G (1 + delta), |delta| below
// 1E-40: the logarithms lie within 1E-58 + 1E-57 |ln t| of ln t (|ln t| < 23030 for a record),
// the difference and the quotient add 1E-57 of their values, so the exponential's argument lies
// within 1.1E-52 of log(G); the exponential loses about log10 of its argument's magnitude
// (below 4.4) of its 58 digits, so x is G within about 3E-52, far inside 1E-40. c / l is
// estimated within the range of the method comment, so G lies within 10^[-9990, 9980] and the
// exponential neither saturates nor flushes. xm^n l is estimated as a product of n + 1 record
// estimates (each within 1E-14) and n roundings (8u each): within 2.5E-12 for n <= 200. Decided
// true needs c~ > (xm^n l)~ (1 + margin), so c / l > xm^n (1 + 9.9E-10) and G > xm (1 + 4.9E-12)
// for n <= 200; x is then above xm by far more than a unit of its 58th digit, and the truncating
// comparison finds xm < x.
Verdict below_geometric_mean(const BcdReal& xm, const BcdReal& c0, const BcdReal& l0, int n, double margin)
{
    if (n < 1 || n > degree_limit) return {};
    Chain c;
    const Estimate x = c.of_nonnegative(xm), constant = c.of_nonnegative(c0), leading = c.of_nonnegative(l0);
    if (!c.ok || x.m == 0 || constant.m == 0 || leading.m == 0) return {};
    c.div(constant, leading);  // c / l, for its range
    Estimate power = leading;
    for (int i = 0; i < n; ++i) power = c.mul(power, x);
    if (!exceeds(c, constant, power, margin).value) return {};
    return {true, true};
}

int scale_exponent_exact(const BcdReal& sc, const BcdReal& base)
{
    return static_cast<int>(bcd_to_double(half + (log(sc) / log(base))));
}

// With sc = m 10^e (1 <= m < 10, e its record exponent) and x = 0.5 + log10(sc) = e + 0.5 +
// log10(m) exact, x lies in [e + 0.5, e + 1.5), and its integer part f is e + 1 where m > sqrt(10)
// and e where m < sqrt(10): no logarithm is needed to tell which. Truncation toward zero gives f
// for x > 0 and f + 1 for x < 0, that is, f for f >= 0 and f + 1 for f < 0 (x is not an integer
// away from m = sqrt(10)).
// Why a decided value is the 58-digit one. The first 15 digits M of the record (as an integer)
//   satisfy M <= m 1E14 < M + 1. With S = sqrt(10) 1E14 (the double 316227766016837.94, within 0.01
//   of it), decided below needs (M + 1) < S (1 - margin), so m < sqrt(10) (1 - margin + 1E-16) and
//   log10(m) < 0.5 - 0.43 margin; decided above needs M > S (1 + margin), so log10(m) > 0.5 + 0.43
//   margin (log10(1 + t) > 0.434 t (1 - t / 2)). Either way x lies at least 0.43 margin >= 4.3E-12
//   (margin >= 1E-11) from an integer, and at least 0.5 from the integer on its other side. ln(10)
//   and ln(sc) = k ln 10 + ln t each lie within 1E-47 of their values (the pseudo-division within
//   about 1E-58, the series' tail below 3E-48, k ln 10 for |k| <= 10000 and the last addition within
//   1E-57 of 23030); the quotient and the sum with 0.5 keep 58 digits of values below 1E4, so the
//   58-digit sum lies within 1E-46 of x. Its text holds all 58 digits and strtod rounds it to the
//   nearest double: |x| < 10002 < 2^14, so within 2^-40 < 9.1E-13. The double therefore lies
//   strictly between the same two integers as x, and its truncation is the value above.
// Premises (otherwise open): base is the record 10, sc a positive normalised finite number.
IntegerVerdict scale_exponent_filtered(const BcdReal& sc, const BcdReal& base, double margin)
{
    if (!same_record(base, ten)) return {};
    const DecimalApproximation a = approximate(sc);  // zero where sc is not a finite number
    if (!(a.mantissa >= 1e14)) return {};
    constexpr double root_ten = 316227766016837.94;  // sqrt(10) 1E14, within 0.01
    const long e = a.exponent + 14;
    long f;
    if (a.mantissa + 1 < root_ten * (1 - margin))
        f = e;
    else if (a.mantissa > root_ten * (1 + margin))
        f = e + 1;
    else
        return {};
    return {true, static_cast<int>(f >= 0 ? f : f + 1)};
}

// With D = ||x| - |y|| and T = |y| c exact, D > T holds exactly when |x| > |y| (1 + c) or
// |x| < |y| (1 - c); each side is an estimated comparison as above, its threshold within 2.6E-12
// (1 - c has kappa <= 3 for c <= 1/2), so a decided side puts |x| more than 9E-10 |y| (1 - c) >=
// 4.5E-10 |y| beyond it: D - T > 4.5E-10 |y| when decided true, T - D > 4.5E-10 |y| when decided
// false. The 58-digit difference lies within 1E-57 D + 1E-61 max(|x|, |y|) of D, and |x| <= D + |y|;
// the product within 1E-57 T of T, and T's estimate is range-checked, so it neither flushes nor
// saturates. Those errors are below 4E-57 |y| + 2E-57 D, and D(1 -+ 2E-57) keeps its side of T
// + -4E-10 |y|, so the 58-digit comparison is the estimated one.
Verdict moduli_apart(const BcdReal& x, const BcdReal& y, const BcdReal& c0, double margin)
{
    Chain c;
    const Estimate a = c.of(x), b = c.of(y), k = c.of_nonnegative(c0);
    const Estimate one_estimate{1, 0};
    if (!c.ok || order(k, {5, -1}, 0) == Order::above) return {};
    c.mul(b, k);  // T, for its range
    const Estimate upper = c.mul(b, c.add(one_estimate, k)), lower = c.mul(b, c.sub(one_estimate, k));
    const Verdict above = exceeds(c, a, upper, margin), below = exceeds(c, lower, a, margin);
    if ((above.decided && above.value) || (below.decided && below.value)) return {true, true};
    return {above.decided && below.decided, false};
}

// The difference of two records of one sign cancels, so it is bounded absolutely: with both
// estimates brought to the larger exponent (a power of ten each, within u), |to| - |from| lies
// within E = 3E-14 max(|to|, |from|) of the doubles' difference d (the records' 1E-14 each, the
// three roundings); the threshold t = c |to| within 1E-14 + 3u. Decided true, d (1 + margin) < t
// puts |from| below 1.51 |to|, so E < 4.6E-14 |to| <= 4.6E-11 t (c >= 1E-3); decided false, d >
// t (1 + margin) gives E <= 3E-14 (|to| + d) <= 3.1E-11 d. Either way the exact relative step lies
// more than 9E-10 c from c, and the 58-digit formula (the difference within 1E-57 of its value and
// 1E-61 of the larger operand, the quotient within 1E-57) within 1E-56 of it, so the verdict is
// the formula's. Records of opposite signs, or a zero `from`, give |to - from| >= |to| > c |to|
// (the quotient 1 or more, within 1E-56). Operands more than 32 decades apart, a zero `to` and c
// outside [1E-3, 1/2] are left to the formula.
Verdict relative_step_within(const BcdReal& to, const BcdReal& from, const BcdReal& c0, double margin)
{
    Chain c;
    const Estimate a = c.of(to), b = c.of(from), k = c.of_nonnegative(c0);
    if (!c.ok || a.m == 0 || order(k, {5, -1}, 0) == Order::above || order(k, {1, -3}, 0) == Order::below) return {};
    if (b.m == 0 || (to.flags ^ from.flags) & bcd_flag_sign) return {true, false};
    const long shift = a.e - b.e;
    if (shift > 32 || shift < -32) return {};
    const double am = shift < 0 ? a.m * pow10_negative[-shift] : a.m;
    const double bm = shift > 0 ? b.m * pow10_negative[shift] : b.m;
    const double difference = am > bm ? am - bm : bm - am;
    const double threshold = k.m * pow10_negative[-k.e] * am;
    if (difference * (1 + margin) < threshold) return {true, true};
    if (difference > threshold * (1 + margin)) return {true, false};
    return {};
}

bool backward_error_within_exact(const BackwardErrorTest& x)
{
    const BcdReal size = plain_size(*x.q, x.y);
    if (!bcd_is_finite_number(&size)) return false;
    const BcdReal bound = x.noisy + size * x.noise + x.dropped;
    return bound <= size * (x.threshold - x.threshold * x.noise);
}

// Both sides are estimated: the bound is a sum of nonnegative terms, and the right side's one
// subtraction has c = threshold, d = threshold noise (B = 1 in the method comment's terms).
Verdict backward_error_within_filtered(const BackwardErrorTest& x, double margin)
{
    const int order = x.q->order;
    const BcdReal* b = x.q->coefficients;
    if (order < 0 || order > degree_limit) return {};
    Chain c;
    const Estimate modulus = c.of(max_part(x.y)), noise = c.of_nonnegative(x.noise);
    const Estimate threshold = c.of_nonnegative(x.threshold);
    Estimate size = c.of(b[0]);
    for (int i = 1; i <= order; ++i) size = c.add(c.mul(size, modulus), c.of(b[i]));
    const Estimate bound = c.add(c.add(c.of_nonnegative(x.noisy), c.mul(size, noise)), c.of_nonnegative(x.dropped));
    const Estimate reduced = c.mul(threshold, noise);
    if (!cancellation_bounded(c, threshold, reduced)) return {};
    return at_most(c, bound, c.mul(size, c.sub(threshold, reduced)), margin);
}

namespace {

// lo <= x <= hi for a positive record x of exponent -266 ... 14: its first 15 digits m (m <= x /
// 10^e < m + 1) times the table's nearest double to 10^e (within 2^-53), each side moved by a
// factor 1 -+ 1E-15 over the two roundings. False for any other x.
bool positive_bounds(const BcdReal& x, double& lo, double& hi)
{
    const DecimalApproximation a = approximate(x);
    if (!(a.mantissa > 0) || a.exponent > 0 || a.exponent < -280) return false;
    const double p = double_word_pow10_negative[-a.exponent].hi;
    lo = a.mantissa * p * (1 - 1e-15);
    hi = (a.mantissa + 1) * p * (1 + 1e-15);
    return true;
}

}  // namespace

// B = (noisy + size noise) + dropped and X = size (threshold - threshold noise) as
// backward_error_within_exact forms them, here with dropped = 0 (no coefficient dropped: the
// addition of the zero record returns B's first term unchanged).
// Why a decided verdict is the 58-digit one. The 58-digit Horner value v of q at y takes the
//   steps of the double-word one, each operation within 1.0001E-57 of the magnitudes of its
//   operands (one unit of the 58th digit, and 1E-61 of the larger operand that a subtraction's
//   alignment drops), so the induction of rootfinder/double_word.cpp gives |v - q(y)|_1 <= 95.1E-57
//   magnitude for n <= 19, and with the double word's own error D = (error + 1.01E-55 magnitude +
//   1E-300) (1 + 1E-15) >= |v - (re, im)|_1 (the 1E-300 covers values that the records flush
//   below 1E-9999). Hence 2 max(|re|, |im|) -+ 2 D bound noisy = 2 max_part(v), which the
//   doubling truncates below 2 max_part(v). plain_size is a 58-digit sum of nonnegative terms
//   within 4E-56 of the exact size, so within 1E-12 of `size`; threshold and noise lie within
//   [lo, hi] of positive_bounds; every 58-digit operation of B and X moves it by at most
//   1.0001E-57. So B <= 2 (max + D) + size_hi noise_hi and X >= size_lo threshold_lo (1 -
//   noise_hi), and B >= 2 (max - D) and X <= size_hi threshold_hi, each within 1E-11 of the
//   doubles below (their own roundings are 1E-15). Decided true needs twice the first bound below
//   the second (B <= X); decided false needs the third above twice the fourth (B > X).
// Range: the double word's premises keep |v| and size below 1E95, so that neither v nor the size
//   saturates and both are finite numbers, as the exact form requires.
Verdict backward_error_screened(const ScaledPolynomial& q, const DoubleWordPolynomial& words, const ComplexBcd& y,
                                const BcdReal& threshold, const BcdReal& noise)
{
    double threshold_lo, threshold_hi, noise_lo, noise_hi;
    if (q.dropped != 0 || !positive_bounds(threshold, threshold_lo, threshold_hi) ||
        !positive_bounds(noise, noise_lo, noise_hi) || noise_hi > 1e-30)
        return {};
    const DoubleWordValue v = evaluate_double_word(words, y);
    if (!v.bounded) return {};
    const double deviation = (v.error + 1.01e-55 * v.magnitude + 1e-300) * (1 + 1e-15);
    const double largest = __builtin_fabs(v.re) > __builtin_fabs(v.im) ? __builtin_fabs(v.re) : __builtin_fabs(v.im);
    const double size_lo = v.size * (1 - 1e-12), size_hi = v.size * (1 + 1e-12);
    const double bound_hi = 2 * (largest + deviation) + size_hi * noise_hi;
    const double limit_lo = size_lo * threshold_lo * (1 - noise_hi);
    if (2 * bound_hi < limit_lo) return {true, true};
    const double bound_lo = 2 * (largest - deviation);
    const double limit_hi = size_hi * threshold_hi;
    if (bound_lo > 2 * limit_hi) return {true, false};
    return {};
}
