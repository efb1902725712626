// Filtered decisions against their 58-digit formulas: on random inputs and on inputs placed by
// bisection within 1E-40 (relative) of the formula's threshold, on both sides, every decided
// verdict equals the formula; the ties stay undecided and inputs 3E-9 away are decided; with the
// margin set to zero the filters decide ties and get some wrong, so the ties reach below the
// estimates' error; inputs outside the estimates' range or not finite leave the decision open.
#include "rootfinder/decisions.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "rootfinder/complex_ops.h"
#include "tests/support/records.h"

namespace {

const BcdReal zero_record{}, half_record = num("0.5"), step_record = num("1e8");

// |a random record| with an exponent in [-range, range].
BcdReal positive(std::mt19937_64& rng, int range) { return fabs(random_normalised(rng, range)); }

// The smallest record p > 0 found where exact(p) differs from exact(0): geometric steps of 1E8
// from start to bracket it, then bisection down to adjacent records.
template <class Exact>
BcdReal threshold(Exact exact, BcdReal start)
{
    const bool low = exact(zero_record);
    BcdReal lo = zero_record, hi = start;
    if (exact(hi) == low) {
        for (int i = 0; i < 3000 && exact(hi) == low; ++i) {
            lo = hi;
            hi = hi * step_record;
        }
    } else {
        for (int i = 0; i < 3000; ++i) {
            const BcdReal down = hi / step_record;
            if (exact(down) == low) {
                lo = down;
                break;
            }
            hi = down;
        }
    }
    EXPECT_NE(exact(hi), low) << "no change of the formula's decision found from " << text_of(start);
    for (int i = 0; i < 400; ++i) {
        const BcdReal mid = (lo + hi) * half_record;
        if (hex(mid) == hex(lo) || hex(mid) == hex(hi)) break;
        (exact(mid) == low ? lo : hi) = mid;
    }
    return hi;
}

// Records p (1 + k 1E-41) for k = -10 ... 10: within 1E-40 of p on both sides.
std::vector<BcdReal> around(const BcdReal& p)
{
    std::vector<BcdReal> near;
    for (int k = -10; k <= 10; ++k) near.push_back(p + p * num(std::to_string(k) + "e-41"));
    return near;
}

// p (1 -+ 3E-9): just outside the margin, where the filters must decide, and rightly.
std::vector<BcdReal> beside(const BcdReal& p) { return {p - p * num("3e-9"), p + p * num("3e-9")}; }

struct Tally {
    int decided = 0, undecided = 0, wrong = 0;
    void add(const Verdict& v, bool exact)
    {
        if (!v.decided) {
            ++undecided;
            return;
        }
        ++decided;
        if (v.value != exact) ++wrong;
    }
};

// A random polynomial's worth of coefficients: moderate exponents, one case in eight wide ones.
std::vector<BcdReal> coefficients(std::mt19937_64& rng, int count, int range)
{
    std::vector<BcdReal> c;
    for (int i = 0; i < count; ++i) c.push_back(random_normalised(rng, range));
    return c;
}

int exponent_range(std::mt19937_64& rng) { return rng() % 8 == 0 ? 400 : 20; }

// The tallies of one filter. set(p) puts a parameter p of the inputs in place; filtered(margin)
// and exact() are the filtered and the 58-digit decision at the inputs as they stand.
struct Tallies {
    Tally random_inputs, ties, unguarded, outside;

    template <class Set, class Filtered, class Exact>
    void random(const BcdReal& p, Set set, Filtered filtered, Exact exact)
    {
        set(p);
        random_inputs.add(filtered(decision_margin), exact());
    }

    // The tie of exact() in p, found from start, and the points around and beside it.
    template <class Set, class Filtered, class Exact>
    void near_tie(const BcdReal& start, Set set, Filtered filtered, Exact exact)
    {
        const BcdReal tie = threshold(
            [&](const BcdReal& p) {
                set(p);
                return exact();
            },
            start);
        for (const BcdReal& p : around(tie)) {
            set(p);
            const bool formula = exact();
            ties.add(filtered(decision_margin), formula);
            unguarded.add(filtered(0.0), formula);
        }
        for (const BcdReal& p : beside(tie)) {
            set(p);
            outside.add(filtered(decision_margin), exact());
        }
    }

    // Every decision right, more than `decided` random inputs decided, the ties left open and
    // the points beside them decided; without the margin, some ties decided wrongly.
    void expect(int decided) const
    {
        EXPECT_EQ(random_inputs.wrong, 0);
        EXPECT_GT(random_inputs.decided, decided);
        EXPECT_EQ(ties.decided, 0);
        EXPECT_EQ(outside.undecided, 0);
        EXPECT_EQ(outside.wrong, 0);
        EXPECT_GT(unguarded.wrong, 0);
    }
};

const BcdReal eta = num("1e-50");

}  // namespace

// x^2 + u x + v divides with quotient q[0 ... n - 2] and remainder (a, b); q[n - 1] = b.
TEST(FilteredDecisions, PairAcceptanceMatchesTheFormula)
{
    std::mt19937_64 rng(41);
    Tallies t;
    for (int trial = 0; trial < 120; ++trial) {
        const int n = 3 + static_cast<int>(rng() % 17);
        const int range = exponent_range(rng);
        std::vector<BcdReal> qp = coefficients(rng, n, range);
        const BcdReal a = random_normalised(rng, range), b = qp[n - 1];
        const BcdReal zero_re = random_normalised(rng, range / 2), v = random_normalised(rng, range / 2);
        const BcdReal mul_error = trial % 5 == 0 ? num("3e-50") : eta;
        PairAcceptance x{n, qp.data(), v, a, b, zero_re, a - zero_re * b, zero_record, mul_error, eta};
        ASSERT_EQ(hex(x.near), hex(a + (-zero_re) * b));  // the bound's a + t is the measure's term
        const auto set = [&](const BcdReal& m) { x.m = m; };
        const auto filtered = [&](double margin) { return pair_accepted_filtered(x, margin); };
        const auto exact = [&] { return pair_accepted_exact(x); };
        for (int k = 0; k < 4; ++k) t.random(positive(rng, range), set, filtered, exact);
        t.near_tie(fabs(x.near) + fabs(b), set, filtered, exact);
    }
    t.expect(400);
}

// quot_poly[0 ... n] holds the Horner sums of P at s, the last one P(s) with m = |P(s)|.
TEST(FilteredDecisions, RealAcceptanceMatchesTheFormula)
{
    std::mt19937_64 rng(43);
    Tallies t;
    for (int trial = 0; trial < 120; ++trial) {
        const int n = 3 + static_cast<int>(rng() % 17);
        const int range = exponent_range(rng);
        std::vector<BcdReal> qp = coefficients(rng, n + 1, range);
        const BcdReal add_error = trial % 5 == 0 ? num("3e-50") : eta;
        RealAcceptance x{n, qp.data(), random_normalised(rng, range / 4), zero_record, eta, add_error, zero_record};
        x.half = x.mul_error / (x.add_error + x.mul_error);
        const bool negative = rng() % 2;
        const auto set = [&](const BcdReal& m) {
            qp[n] = negative ? -m : m;
            x.m = m;
        };
        const auto filtered = [&](double margin) { return real_accepted_filtered(x, margin); };
        const auto exact = [&] { return real_accepted_exact(x); };
        for (int k = 0; k < 4; ++k) t.random(positive(rng, range), set, filtered, exact);
        t.near_tie(fabs(qp[0]), set, filtered, exact);
    }
    t.expect(400);
}

// moduli[0 ... n - 1] >= 0, moduli[n] = -P: the sum is <= 0 once P reaches the rest at x.
TEST(FilteredDecisions, ChopTestMatchesTheFormula)
{
    std::mt19937_64 rng(47);
    Tallies t;
    for (int trial = 0; trial < 150; ++trial) {
        const int n = 3 + static_cast<int>(rng() % 17);
        const int range = exponent_range(rng);
        std::vector<BcdReal> moduli;
        for (int i = 0; i <= n; ++i) moduli.push_back(positive(rng, range));
        const BcdReal x = positive(rng, range / 4);
        const auto set = [&](const BcdReal& p) { moduli[n] = -p; };
        const auto filtered = [&](double margin) { return chop_sum_nonpositive_filtered(moduli.data(), n, x, margin); };
        const auto exact = [&] { return chop_sum_nonpositive_exact(moduli.data(), n, x); };
        for (int k = 0; k < 4; ++k) t.random(positive(rng, range + 20), set, filtered, exact);
        t.near_tie(moduli[0], set, filtered, exact);
    }
    t.expect(500);
}

// The lower bound's start xm < exp((log c - log l) / n), tied in xm. The filter decides only
// where this holds: the points beside the tie above it stay open, those below are decided true.
TEST(FilteredDecisions, StartBelowTheMeanMatchesTheFormula)
{
    std::mt19937_64 rng(59);
    Tallies t;
    Tally above_tie;
    for (int trial = 0; trial < 120; ++trial) {
        const int n = 3 + static_cast<int>(rng() % 17);
        const int range = trial % 4 == 0 ? 4000 : exponent_range(rng);
        const BcdReal constant = positive(rng, range), leading = positive(rng, range);
        BcdReal xm;
        const auto set = [&](const BcdReal& p) { xm = p; };
        const auto filtered = [&](double margin) { return below_geometric_mean(xm, constant, leading, n, margin); };
        const auto exact = [&] { return xm < exp((log(constant) - log(leading)) / static_cast<double>(n)); };
        const BcdReal mean = exp((log(constant) - log(leading)) / static_cast<double>(n));
        for (int k = 0; k < 4; ++k) t.random(mean * positive(rng, 1), set, filtered, exact);
        const BcdReal tie = threshold(
            [&](const BcdReal& p) {
                set(p);
                return exact();
            },
            num("1"));
        for (const BcdReal& p : around(tie)) {
            set(p);
            const bool formula = exact();
            t.ties.add(filtered(decision_margin), formula);
            t.unguarded.add(filtered(0.0), formula);
        }
        const std::vector<BcdReal> sides = beside(tie);
        set(sides[0]);
        t.outside.add(filtered(decision_margin), exact());
        set(sides[1]);
        EXPECT_FALSE(exact());
        above_tie.add(filtered(decision_margin), false);
    }
    EXPECT_EQ(t.random_inputs.wrong, 0);
    EXPECT_GT(t.random_inputs.decided, 150);
    EXPECT_EQ(t.ties.decided, 0);
    EXPECT_EQ(t.outside.undecided, 0);
    EXPECT_EQ(t.outside.wrong, 0);
    EXPECT_EQ(above_tie.decided, 0);
    EXPECT_GT(t.unguarded.wrong, 0);
}

// The negligibility tests |x| > |(y c1) c2|, the cluster test |x| > |y c|, the comparison
// |x| > |y| and the Newton stopping test |d / x| > c, each tied by its first operand (of either
// sign).
TEST(FilteredDecisions, ComparisonsMatchTheFormulas)
{
    std::mt19937_64 rng(53);
    Tallies t;
    const BcdReal hundred = num("100"), ten = num("10"), stop = num("0.005");
    for (int trial = 0; trial < 300; ++trial) {
        const int range = exponent_range(rng) * 10;
        const BcdReal y = random_normalised(rng, range), c1 = trial % 2 ? hundred : eta, c2 = trial % 2 ? eta : ten;
        BcdReal x;
        const auto set = [&](const BcdReal& p) { x = rng() % 2 ? -p : p; };
        const auto scaled = [&](double margin) { return magnitude_exceeds(x, y, c1, c2, margin); };
        const auto single = [&](double margin) { return magnitude_exceeds(x, y, c1, margin); };
        const auto plain = [&](double margin) { return magnitude_exceeds(x, y, margin); };
        const auto quotient = [&](double margin) { return quotient_exceeds(x, y, stop, margin); };
        const auto scaled_exact = [&] { return fabs(x) > fabs((y * c1) * c2); };
        const auto single_exact = [&] { return fabs(x) > fabs(y * c1); };
        const auto plain_exact = [&] { return fabs(x) > fabs(y); };
        const auto quotient_exact = [&] { return fabs(x / y) > stop; };
        const BcdReal p = positive(rng, range);
        t.random(p, set, scaled, scaled_exact);
        t.random(p, set, single, single_exact);
        t.random(p, set, plain, plain_exact);
        t.random(p, set, quotient, quotient_exact);
        t.near_tie(fabs(y), set, scaled, scaled_exact);
        t.near_tie(fabs(y), set, single, single_exact);
        t.near_tie(fabs(y), set, plain, plain_exact);
        t.near_tie(fabs(y), set, quotient, quotient_exact);
    }
    t.expect(1150);
}

// ||x| - |y|| > |y| / 100 of the quadratic iteration's two real zeros, tied on both sides: x
// near y (1 - 1/100) as p grows from zero, and x = 2 y - p near y (1 + 1/100); the signs of x and
// y either way, and some x within 1E-14 of y, where the estimates of |x| and |y| agree.
TEST(FilteredDecisions, ModuliApartMatchesTheFormula)
{
    std::mt19937_64 rng(61);
    Tallies t;
    const BcdReal hundredth = num("0.01"), two = num("2");
    for (int trial = 0; trial < 300; ++trial) {
        const int range = exponent_range(rng) * 10;
        const BcdReal y = random_normalised(rng, range), m = fabs(y);
        BcdReal x;
        const bool flipped = rng() % 2;
        const auto sign = [&](const BcdReal& p) { return flipped ? -p : p; };
        const auto filtered = [&](double margin) { return moduli_apart(x, y, hundredth, margin); };
        const auto exact = [&] { return fabs(fabs(x) - fabs(y)) > fabs(y) * hundredth; };
        const auto below = [&](const BcdReal& p) { x = sign(p); };
        const auto above = [&](const BcdReal& p) { x = sign(m * two - p); };
        t.random(positive(rng, range), below, filtered, exact);
        t.random(m + m * num("3e-15"), below, filtered, exact);
        t.near_tie(m, below, filtered, exact);
        t.near_tie(m, above, filtered, exact);
    }
    t.expect(550);
}

// |(to - from) / to| <= 1/100 of the quadratic iteration's stall test, tied where from nears
// to (1 -+ 1/100) (from = to + p and to - p), and with from within 1E-20 of to, where the
// difference cancels to below what the estimates resolve; both signs, and from of the other sign.
TEST(FilteredDecisions, RelativeStepMatchesTheFormula)
{
    std::mt19937_64 rng(67);
    Tallies t;
    const BcdReal hundredth = num("0.01");
    for (int trial = 0; trial < 300; ++trial) {
        const int range = exponent_range(rng) * 10;
        const BcdReal to = random_normalised(rng, range);
        BcdReal from;
        const auto filtered = [&](double margin) { return relative_step_within(to, from, hundredth, margin); };
        const auto exact = [&] { return fabs((to - from) / to) <= hundredth; };
        const auto over = [&](const BcdReal& p) { from = to + p; };
        const auto under = [&](const BcdReal& p) { from = to - p; };
        const auto across = [&](const BcdReal& p) { from = -p; };
        if (trial % 2)
            t.random(fabs(to) * positive(rng, 1) * num("0.1"), over, filtered, exact);
        else
            t.random(fabs(to) * positive(rng, 1) * num("0.1"), under, filtered, exact);
        t.random(fabs(to) * positive(rng, 1) * num("1e-20"), over, filtered, exact);
        t.random(fabs(to) * positive(rng, 3), across, filtered, exact);
        t.near_tie(fabs(to), over, filtered, exact);
        t.near_tie(fabs(to), under, filtered, exact);
    }
    t.expect(850);
}

// q(y) in the scaled variable: the bound (2 max_part(q(y)) + size noise) + dropped against
// size (threshold - threshold noise), tied by the value's part.
TEST(FilteredDecisions, BackwardErrorCheckMatchesTheFormula)
{
    std::mt19937_64 rng(59);
    Tallies t;
    const BcdReal limit = num("1e-20"), noise = num("1e-54");
    for (int trial = 0; trial < 150; ++trial) {
        ScaledPolynomial q;
        q.order = 3 + static_cast<int>(rng() % 17);
        for (int i = 0; i <= q.order; ++i) q.coefficients[i] = random_normalised(rng, 19);
        const ComplexBcd y{random_normalised(rng, 1), trial % 3 ? random_normalised(rng, 1) : zero_record};
        const BcdReal dropped = trial % 4 ? zero_record : positive(rng, 30) * num("1e-9000");
        BackwardErrorTest x{&q, y, zero_record, dropped, limit, noise};
        const auto set = [&](const BcdReal& noisy) { x.noisy = noisy; };
        const auto filtered = [&](double margin) { return backward_error_within_filtered(x, margin); };
        const auto exact = [&] { return backward_error_within_exact(x); };
        for (int k = 0; k < 4; ++k) t.random(positive(rng, 30), set, filtered, exact);
        t.near_tie(fabs(q.coefficients[0]), set, filtered, exact);
    }
    t.expect(500);
}

// The whole check in 58 digits at a root moved so that |q(y)| = r (on top of the rounding): the
// value, the bound and the size as backward_error_within forms them.
bool full_check(const ScaledPolynomial& q, const ComplexBcd& y, const BcdReal& limit, const BcdReal& noise)
{
    const ComplexBcd v = evaluate_plain(q, y, false, false).value;
    const BackwardErrorTest x{&q, y, max_part(v) * num("2"), zero_record, limit, noise};
    return backward_error_within_exact(x);
}

// The screened check against the full one on polynomials whose constant term puts |q(y)| at r,
// from 1E-45 of the size to 1E-12, and at the tie of the full check (near r = 5E-21 of the size,
// where 2 r meets the threshold) found by bisection in r: no wrong verdict, the levels a factor
// 2.5 or more from the tie decided (both ways), the tie and the points 3E-9 beside it left open.
TEST(FilteredDecisions, BackwardErrorScreenMatchesTheFullCheck)
{
    std::mt19937_64 rng(61);
    const BcdReal limit = num("1e-20"), noise = num("1e-54");
    Tally far, near;
    int tie_points = 0;
    for (int trial = 0; trial < 150; ++trial) {
        ScaledPolynomial q;
        q.order = 3 + static_cast<int>(rng() % 17);
        for (int i = 0; i <= q.order; ++i) q.coefficients[i] = random_normalised(rng, 7);
        const ComplexBcd y{random_normalised(rng, 0), trial % 3 ? random_normalised(rng, 0) : zero_record};
        const int n = q.order;
        // q(y) = 0 to the rounding: a real y b_n alone, a complex one b_(n-1) and b_n.
        const ComplexBcd v = evaluate_plain(q, y, false, false).value;
        const BcdReal alpha = trial % 3 ? v.im / y.im : zero_record;
        q.coefficients[n - 1] = q.coefficients[n - 1] - alpha;
        const BcdReal constant = q.coefficients[n] - (v.re - alpha * y.re);
        q.coefficients[n] = constant;
        const BcdReal size = plain_size(q, y);
        const auto set = [&](const BcdReal& r) { q.coefficients[n] = constant + (trial % 2 ? r : -r); };
        for (const char* level : {"1e-45", "1e-30", "1e-22", "2e-21", "1.5e-20", "4e-20", "1e-18", "1e-12"}) {
            set(size * num(level));
            far.add(backward_error_screened(q, double_word_polynomial(q), y, limit, noise),
                    full_check(q, y, limit, noise));
        }
        const BcdReal tie = threshold(
            [&](const BcdReal& r) {
                set(r);
                return full_check(q, y, limit, noise);
            },
            size * num("1e-22"));
        for (const BcdReal& r : {tie, tie - tie * num("3e-9"), tie + tie * num("3e-9")}) {
            set(r);
            near.add(backward_error_screened(q, double_word_polynomial(q), y, limit, noise),
                     full_check(q, y, limit, noise));
            ++tie_points;
        }
    }
    EXPECT_EQ(far.wrong, 0);
    EXPECT_EQ(far.undecided, 0);
    EXPECT_EQ(near.decided, 0);
    EXPECT_EQ(near.undecided, tie_points);
}

// The screen's own premises: dropped coefficients, a noise factor above 1E-30, a threshold of
// 1E15 or more and inputs the double words refuse leave the check to the 58-digit value.
TEST(FilteredDecisions, BackwardErrorScreenLeavesItsPremisesOpen)
{
    ScaledPolynomial q;
    q.order = 3;
    const char* words[] = {"1", "-6", "11", "-6.0000000000000000000000001"};
    for (int i = 0; i <= 3; ++i) q.coefficients[i] = num(words[i]);
    const ComplexBcd y{num("2"), zero_record};  // q(2) = -1E-25: far inside 1E-20 of the size 60
    const BcdReal limit = num("1e-20"), noise = num("1e-54");
    const Verdict inside = backward_error_screened(q, double_word_polynomial(q), y, limit, noise);
    EXPECT_TRUE(inside.decided && inside.value);
    EXPECT_TRUE(full_check(q, y, limit, noise));
    ScaledPolynomial dropped = q;
    dropped.dropped = 1;
    EXPECT_FALSE(backward_error_screened(dropped, double_word_polynomial(dropped), y, limit, noise).decided);
    EXPECT_FALSE(backward_error_screened(q, double_word_polynomial(q), y, limit, num("1e-29")).decided);
    EXPECT_FALSE(backward_error_screened(q, double_word_polynomial(q), y, num("1e15"), noise).decided);
    EXPECT_FALSE(backward_error_screened(q, double_word_polynomial(q), y, limit, zero_record).decided);
    EXPECT_FALSE(
        backward_error_screened(q, double_word_polynomial(q), ComplexBcd{num("2e3"), zero_record}, limit, noise)
            .decided);
    const Verdict outside =
        backward_error_screened(q, double_word_polynomial(q), ComplexBcd{num("2.001"), zero_record}, limit, noise);
    EXPECT_TRUE(outside.decided && !outside.value);
    EXPECT_FALSE(full_check(q, ComplexBcd{num("2.001"), zero_record}, limit, noise));
}

// Records that are not finite numbers, thresholds beyond the range of records and operands
// whose signs break a formula's premise are left to the formula.
TEST(FilteredDecisions, InputsOutsideTheEstimatesAreLeftOpen)
{
    const BcdReal one = num("1"), saturated = bcd_const_max, huge = num("1e9000"), tiny = num("1e-9000");
    EXPECT_FALSE(magnitude_exceeds(saturated, one).decided);
    EXPECT_FALSE(magnitude_exceeds(one, record_with_flags(one, bcd_flag_invalid)).decided);
    EXPECT_FALSE(magnitude_exceeds(one, tiny, tiny, one).decided);  // the product underflows
    EXPECT_FALSE(magnitude_exceeds(one, huge, huge, one).decided);  // and here overflows
    EXPECT_FALSE(quotient_exceeds(one, zero_record, one).decided);
    EXPECT_TRUE(magnitude_exceeds(one, zero_record).decided);
    // Zeros are exact: 0 > 0 is decided false, as the formula gives it.
    const Verdict zeros = magnitude_exceeds(zero_record, zero_record, num("100"), eta);
    EXPECT_TRUE(zeros.decided && !zeros.value);
    EXPECT_FALSE(fabs(zero_record) > fabs((zero_record * num("100")) * eta));

    const std::vector<BcdReal> qp = {one, one, one, one};
    // r = 1E+4500: r^3 leaves the range.
    const PairAcceptance pair{4, qp.data(), huge, one, one, one, zero_record, one, eta, eta};
    EXPECT_FALSE(pair_accepted_filtered(pair).decided);
    PairAcceptance moderate = pair;
    moderate.v = num("4");
    EXPECT_TRUE(pair_accepted_filtered(moderate).decided);

    // m and the error constants enter with their signs, which must not be negative.
    moderate.m = -one;
    EXPECT_FALSE(pair_accepted_filtered(moderate).decided);
    // b must be quot_poly[n - 1], and m the magnitude of quot_poly[n]: the bounds' premises.
    moderate.m = one;
    moderate.b = num("2");
    EXPECT_FALSE(pair_accepted_filtered(moderate).decided);
    const RealAcceptance real{3, qp.data(), one, num("2"), eta, eta, half_record};
    EXPECT_FALSE(real_accepted_filtered(real).decided);
    RealAcceptance consistent = real;
    consistent.m = one;
    EXPECT_TRUE(real_accepted_filtered(consistent).decided);
    EXPECT_FALSE(magnitude_exceeds(one, one, -eta, one).decided);
    // The moduli test: zeros decide as the formula does; c beyond 1/2 or negative, and |y| c
    // below the range, are left open.
    const Verdict apart_from_zero = moduli_apart(zero_record, one, num("0.01"));
    EXPECT_TRUE(apart_from_zero.decided && apart_from_zero.value);
    const Verdict both_zero = moduli_apart(zero_record, zero_record, num("0.01"));
    EXPECT_TRUE(both_zero.decided && !both_zero.value);
    EXPECT_FALSE(moduli_apart(one, one, num("0.6")).decided);
    EXPECT_FALSE(moduli_apart(one, one, num("-0.01")).decided);
    // The relative step: a zero `to`, c outside [1E-3, 1/2] and operands 33 decades apart are
    // left open; a zero `from` is a step of 1, decided.
    EXPECT_FALSE(relative_step_within(zero_record, one, num("0.01")).decided);
    EXPECT_FALSE(relative_step_within(one, one, num("1e-4")).decided);
    EXPECT_FALSE(relative_step_within(one, num("1e33"), num("0.01")).decided);
    const Verdict from_zero = relative_step_within(one, zero_record, num("0.01"));
    EXPECT_TRUE(from_zero.decided && !from_zero.value);
    EXPECT_FALSE(moduli_apart(tiny, num("1e-9995"), num("0.01")).decided);

    // The start: xm, c and l positive and normal, c / l and xm^n l within the range, 1 <= n <= 200.
    EXPECT_TRUE(below_geometric_mean(one, num("1e30"), one, 3).decided);
    EXPECT_FALSE(below_geometric_mean(zero_record, num("1e30"), one, 3).decided);
    EXPECT_FALSE(below_geometric_mean(-one, num("1e30"), one, 3).decided);
    EXPECT_FALSE(below_geometric_mean(one, num("1e30"), one, 0).decided);
    EXPECT_FALSE(below_geometric_mean(one, record_with_flags(num("1e30"), bcd_flag_invalid), one, 3).decided);
    EXPECT_FALSE(below_geometric_mean(tiny, huge, tiny, 19).decided);         // c / l leaves the range
    EXPECT_FALSE(below_geometric_mean(num("1e-4000"), one, one, 3).decided);  // xm^n l below it

    std::vector<BcdReal> moduli = {one, one, one, -one};
    EXPECT_TRUE(chop_sum_nonpositive_filtered(moduli.data(), 3, one).decided);
    moduli[3] = one;  // the last modulus must not be positive
    EXPECT_FALSE(chop_sum_nonpositive_filtered(moduli.data(), 3, one).decided);
    moduli[3] = -one;
    moduli[1] = -one;  // nor an earlier one negative
    EXPECT_FALSE(chop_sum_nonpositive_filtered(moduli.data(), 3, one).decided);
}

// The scaling exponent int(double(0.5 + log(sc) / log(10))): its integer part changes only at
// sc = sqrt(10) 10^k, and its truncation toward zero turns at sqrt(10) 10^-1. At the powers of
// ten and at random records the filter decides, as the formula does; at sqrt(10) 10^k and within
// 1E-40 of it it stays open, and 3E-9 away it decides. The records whose first 15 digits leave
// them just below or above sqrt(10) 10^k (3.16227766016836999... and 3.16227766016838) put the
// formula's double within half a unit of an integer at large |k|, so it rounds onto the integer:
// with the margin set to zero the filter decides them and gets some wrong.
TEST(FilteredDecisions, ScaleExponentMatchesTheFormula)
{
    const BcdReal ten_record = num("10"), root_ten = sqrt(ten_record);
    const std::string below = "3.16227766016836" + std::string(43, '9');
    Tally powers, at_root, outside, unguarded, random_inputs;
    // Tallies the filter's verdict on sc as right or wrong against the formula.
    const auto check = [&](Tally& tally, const BcdReal& sc, double margin) {
        const IntegerVerdict v = scale_exponent_filtered(sc, ten_record, margin);
        tally.add({v.decided, v.value == scale_exponent_exact(sc, ten_record)}, true);
    };
    for (const int k : {-9000, -5001, -5000, -300, -20, -2, -1, 0, 1, 2, 20, 300, 5000, 9000}) {
        const BcdReal power = num("1e" + std::to_string(k));
        check(powers, power, decision_margin);
        const BcdReal root = root_ten * power;
        for (const BcdReal& sc : around(root)) check(at_root, sc, decision_margin);
        for (const BcdReal& sc : beside(root)) check(outside, sc, decision_margin);
        for (const BcdReal& sc : {num(below) * power, num("3.16227766016838") * power}) {
            EXPECT_FALSE(scale_exponent_filtered(sc, ten_record).decided) << text_of(sc);
            check(unguarded, sc, 0.0);
        }
    }
    EXPECT_EQ(powers.undecided, 0);
    EXPECT_EQ(powers.wrong, 0);
    EXPECT_EQ(at_root.decided, 0);
    EXPECT_EQ(outside.undecided, 0);
    EXPECT_EQ(outside.wrong, 0);
    EXPECT_GT(unguarded.wrong, 0);
    // Beside the turn of the truncation: 0.5 + log10(sc) just below and above zero both give 0,
    // and sc = 1 gives 0, sc = 4 gives 1.
    for (const auto& [word, l] : std::vector<std::pair<std::string, int>>{
             {"0.3162277", 0}, {"0.3162278", 0}, {"1", 0}, {"4", 1}, {"0.03", -1}, {"0.04", 0}}) {
        const IntegerVerdict v = scale_exponent_filtered(num(word), ten_record);
        EXPECT_TRUE(v.decided) << word;
        EXPECT_EQ(v.value, l) << word;
        EXPECT_EQ(scale_exponent_exact(num(word), ten_record), l) << word;
    }
    std::mt19937_64 rng(83);
    for (int trial = 0; trial < 400; ++trial)
        check(random_inputs, positive(rng, trial % 2 ? 9900 : 40), decision_margin);
    EXPECT_EQ(random_inputs.wrong, 0);
    EXPECT_EQ(random_inputs.undecided, 0);
    // Outside the premises: another base, and sc zero, negative, saturated or invalid.
    const BcdReal two = num("2");
    EXPECT_FALSE(scale_exponent_filtered(two, two).decided);
    for (const BcdReal& sc : {zero_record, -two, bcd_const_max, record_with_flags(two, bcd_flag_invalid)})
        EXPECT_FALSE(scale_exponent_filtered(sc, ten_record).decided) << text_of(sc);
}
