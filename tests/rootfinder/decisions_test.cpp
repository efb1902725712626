// Filtered decisions against their 58-digit formulas: on random inputs and on inputs placed by
// bisection within 1E-40 (relative) of the formula's threshold, on both sides, every decided
// verdict equals the formula; the ties stay undecided and inputs 3E-9 away are decided; with the margin set to zero the filters
// decide ties and get some wrong, so the ties reach below the estimates' error; inputs outside
// the estimates' range or not finite leave the decision to the formula.
#include "rootfinder/decisions.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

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

const BcdReal eta = num("1e-50");

}  // namespace

// x^2 + u x + v divides with quotient q[0 ... n - 2] and remainder (a, b); q[n - 1] = b.
TEST(FilteredDecisions, PairAcceptanceMatchesTheFormula)
{
    std::mt19937_64 rng(41);
    Tally random_inputs, ties, ties_unguarded, outside;
    for (int trial = 0; trial < 120; ++trial) {
        const int n = 3 + static_cast<int>(rng() % 17);
        const int range = exponent_range(rng);
        std::vector<BcdReal> qp = coefficients(rng, n, range);
        const BcdReal a = random_normalised(rng, range), b = qp[n - 1];
        const BcdReal zero_re = random_normalised(rng, range / 2), v = random_normalised(rng, range / 2);
        const BcdReal mul_error = trial % 5 == 0 ? num("3e-50") : eta;
        PairAcceptance x{n, qp.data(), v, a, b, zero_re, a - zero_re * b, zero_record, mul_error, eta};
        ASSERT_EQ(hex(x.near), hex(a + (-zero_re) * b));  // the bound's a + t is the measure's term
        for (int k = 0; k < 4; ++k) {
            x.m = positive(rng, range);
            random_inputs.add(pair_accepted_filtered(x), pair_accepted_exact(x));
        }
        const auto exact = [&](const BcdReal& m) {
            PairAcceptance y = x;
            y.m = m;
            return pair_accepted_exact(y);
        };
        const BcdReal tie = threshold(exact, fabs(x.near) + fabs(b));
        for (const BcdReal& m : around(tie)) {
            x.m = m;
            const bool formula = pair_accepted_exact(x);
            ties.add(pair_accepted_filtered(x), formula);
            ties_unguarded.add(pair_accepted_filtered(x, 0), formula);
        }
        for (const BcdReal& m : beside(tie)) {
            x.m = m;
            outside.add(pair_accepted_filtered(x), pair_accepted_exact(x));
        }
    }
    EXPECT_EQ(random_inputs.wrong, 0);
    EXPECT_GT(random_inputs.decided, 400);
    EXPECT_EQ(ties.decided, 0);
    EXPECT_EQ(outside.undecided, 0);
    EXPECT_EQ(outside.wrong, 0);
    EXPECT_GT(ties_unguarded.wrong, 0);
}

// quot_poly[0 ... n] holds the Horner sums of P at s, the last one P(s) with m = |P(s)|.
TEST(FilteredDecisions, RealAcceptanceMatchesTheFormula)
{
    std::mt19937_64 rng(43);
    Tally random_inputs, ties, ties_unguarded, outside;
    for (int trial = 0; trial < 120; ++trial) {
        const int n = 3 + static_cast<int>(rng() % 17);
        const int range = exponent_range(rng);
        std::vector<BcdReal> qp = coefficients(rng, n + 1, range);
        const BcdReal add_error = trial % 5 == 0 ? num("3e-50") : eta;
        RealAcceptance x{n, qp.data(), random_normalised(rng, range / 4), zero_record, eta, add_error, zero_record};
        x.half = x.mul_error / (x.add_error + x.mul_error);
        const bool negative = rng() % 2;
        const auto with_m = [&](const BcdReal& m) {
            qp[n] = negative ? -m : m;
            x.m = m;
        };
        for (int k = 0; k < 4; ++k) {
            with_m(positive(rng, range));
            random_inputs.add(real_accepted_filtered(x), real_accepted_exact(x));
        }
        const auto exact = [&](const BcdReal& m) {
            with_m(m);
            return real_accepted_exact(x);
        };
        const BcdReal tie = threshold(exact, fabs(qp[0]));
        for (const BcdReal& m : around(tie)) {
            with_m(m);
            const bool formula = real_accepted_exact(x);
            ties.add(real_accepted_filtered(x), formula);
            ties_unguarded.add(real_accepted_filtered(x, 0), formula);
        }
        for (const BcdReal& m : beside(tie)) {
            with_m(m);
            outside.add(real_accepted_filtered(x), real_accepted_exact(x));
        }
    }
    EXPECT_EQ(random_inputs.wrong, 0);
    EXPECT_GT(random_inputs.decided, 400);
    EXPECT_EQ(ties.decided, 0);
    EXPECT_EQ(outside.undecided, 0);
    EXPECT_EQ(outside.wrong, 0);
    EXPECT_GT(ties_unguarded.wrong, 0);
}

// moduli[0 ... n - 1] >= 0, moduli[n] = -P: the sum is <= 0 once P reaches the rest at x.
TEST(FilteredDecisions, ChopTestMatchesTheFormula)
{
    std::mt19937_64 rng(47);
    Tally random_inputs, ties, ties_unguarded, outside;
    for (int trial = 0; trial < 150; ++trial) {
        const int n = 3 + static_cast<int>(rng() % 17);
        const int range = exponent_range(rng);
        std::vector<BcdReal> moduli;
        for (int i = 0; i <= n; ++i) moduli.push_back(positive(rng, range));
        const BcdReal x = positive(rng, range / 4);
        for (int k = 0; k < 4; ++k) {
            moduli[n] = -positive(rng, range + 20);
            random_inputs.add(chop_sum_nonpositive_filtered(moduli.data(), n, x),
                              chop_sum_nonpositive_exact(moduli.data(), n, x));
        }
        const auto exact = [&](const BcdReal& p) {
            moduli[n] = -p;
            return chop_sum_nonpositive_exact(moduli.data(), n, x);
        };
        const BcdReal tie = threshold(exact, moduli[0]);
        for (const BcdReal& p : around(tie)) {
            moduli[n] = -p;
            const bool formula = chop_sum_nonpositive_exact(moduli.data(), n, x);
            ties.add(chop_sum_nonpositive_filtered(moduli.data(), n, x), formula);
            ties_unguarded.add(chop_sum_nonpositive_filtered(moduli.data(), n, x, 0), formula);
        }
        for (const BcdReal& p : beside(tie)) {
            moduli[n] = -p;
            outside.add(chop_sum_nonpositive_filtered(moduli.data(), n, x),
                        chop_sum_nonpositive_exact(moduli.data(), n, x));
        }
    }
    EXPECT_EQ(random_inputs.wrong, 0);
    EXPECT_GT(random_inputs.decided, 500);
    EXPECT_EQ(ties.decided, 0);
    EXPECT_EQ(outside.undecided, 0);
    EXPECT_EQ(outside.wrong, 0);
    EXPECT_GT(ties_unguarded.wrong, 0);
}

// The negligibility tests |x| > |(y c1) c2|, the comparison |x| > |y| and the Newton stopping
// test |d / x| > c, each tied by its first operand.
TEST(FilteredDecisions, ComparisonsMatchTheFormulas)
{
    std::mt19937_64 rng(53);
    Tally random_inputs, ties, ties_unguarded, outside;
    const BcdReal hundred = num("100"), ten = num("10"), stop = num("0.005");
    for (int trial = 0; trial < 300; ++trial) {
        const int range = exponent_range(rng) * 10;
        const BcdReal y = random_normalised(rng, range), c1 = trial % 2 ? hundred : eta, c2 = trial % 2 ? eta : ten;
        const auto scaled = [&](const BcdReal& x) { return fabs(x) > fabs((y * c1) * c2); };
        const auto plain = [&](const BcdReal& x) { return fabs(x) > fabs(y); };
        const auto quotient = [&](const BcdReal& d) { return fabs(d / y) > stop; };
        const BcdReal x = random_normalised(rng, range);
        random_inputs.add(magnitude_exceeds(x, y, c1, c2), scaled(x));
        random_inputs.add(magnitude_exceeds(x, y), plain(x));
        random_inputs.add(quotient_exceeds(x, y, stop), quotient(x));
        const BcdReal tie = threshold(scaled, fabs(y));
        for (const BcdReal& t : beside(tie)) outside.add(magnitude_exceeds(t, y, c1, c2), scaled(t));
        for (const BcdReal& t : around(tie)) {
            const BcdReal signed_t = rng() % 2 ? -t : t;
            ties.add(magnitude_exceeds(signed_t, y, c1, c2), scaled(signed_t));
            ties_unguarded.add(magnitude_exceeds(signed_t, y, c1, c2, 0), scaled(signed_t));
        }
        for (const BcdReal& t : around(fabs(y))) {
            ties.add(magnitude_exceeds(t, y), plain(t));
            ties_unguarded.add(magnitude_exceeds(t, y, 0), plain(t));
        }
        const BcdReal quotient_tie = threshold(quotient, fabs(y));
        for (const BcdReal& t : beside(quotient_tie)) outside.add(quotient_exceeds(t, y, stop), quotient(t));
        for (const BcdReal& t : around(quotient_tie)) {
            ties.add(quotient_exceeds(t, y, stop), quotient(t));
            ties_unguarded.add(quotient_exceeds(t, y, stop, 0), quotient(t));
        }
    }
    EXPECT_EQ(random_inputs.wrong, 0);
    EXPECT_GT(random_inputs.decided, 850);
    EXPECT_EQ(ties.decided, 0);
    EXPECT_EQ(outside.undecided, 0);
    EXPECT_EQ(outside.wrong, 0);
    EXPECT_GT(ties_unguarded.wrong, 0);
}

// q(y) in the scaled variable: the bound (2 max_part(q(y)) + size noise) + dropped against
// size (threshold - threshold noise), tied by the value's part.
TEST(FilteredDecisions, BackwardErrorCheckMatchesTheFormula)
{
    std::mt19937_64 rng(59);
    Tally random_inputs, ties, ties_unguarded, outside;
    const BcdReal limit = num("1e-20"), noise = num("1e-54");
    for (int trial = 0; trial < 150; ++trial) {
        ScaledPolynomial q;
        q.order = 3 + static_cast<int>(rng() % 17);
        for (int i = 0; i <= q.order; ++i) q.coefficients[i] = random_normalised(rng, 19);
        const ComplexBcd y{random_normalised(rng, 1), trial % 3 ? random_normalised(rng, 1) : zero_record};
        const BcdReal dropped = trial % 4 ? zero_record : positive(rng, 30) * num("1e-9000");
        BackwardErrorTest x{&q, y, zero_record, dropped, limit, noise};
        for (int k = 0; k < 4; ++k) {
            x.noisy = positive(rng, 30);
            random_inputs.add(backward_error_within_filtered(x), backward_error_within_exact(x));
        }
        const auto exact = [&](const BcdReal& noisy) {
            x.noisy = noisy;
            return backward_error_within_exact(x);
        };
        const BcdReal tie = threshold(exact, fabs(q.coefficients[0]));
        for (const BcdReal& noisy : around(tie)) {
            x.noisy = noisy;
            const bool formula = backward_error_within_exact(x);
            ties.add(backward_error_within_filtered(x), formula);
            ties_unguarded.add(backward_error_within_filtered(x, 0), formula);
        }
        for (const BcdReal& noisy : beside(tie)) {
            x.noisy = noisy;
            outside.add(backward_error_within_filtered(x), backward_error_within_exact(x));
        }
    }
    EXPECT_EQ(random_inputs.wrong, 0);
    EXPECT_GT(random_inputs.decided, 500);
    EXPECT_EQ(ties.decided, 0);
    EXPECT_EQ(outside.undecided, 0);
    EXPECT_EQ(outside.wrong, 0);
    EXPECT_GT(ties_unguarded.wrong, 0);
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
    EXPECT_FALSE(magnitude_exceeds(one, one, -eta, one).decided);

    std::vector<BcdReal> moduli = {one, one, one, -one};
    EXPECT_TRUE(chop_sum_nonpositive_filtered(moduli.data(), 3, one).decided);
    moduli[3] = one;  // the last modulus must not be positive
    EXPECT_FALSE(chop_sum_nonpositive_filtered(moduli.data(), 3, one).decided);
    moduli[3] = -one;
    moduli[1] = -one;  // nor an earlier one negative
    EXPECT_FALSE(chop_sum_nonpositive_filtered(moduli.data(), 3, one).decided);
}
