#include "decimal/core/divide.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "decimal/core/limbs.h"
#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "tests/decimal/core/reference_muldiv.h"
#include "tests/support/vectors.h"

namespace {

BcdReal div(const BcdReal& x, const BcdReal& y) { return result_of(bcd_div, x, y); }

BcdReal mul(const BcdReal& a, const BcdReal& b) { return result_of(bcd_mul, a, b); }

BcdReal marked_max()
{
    BcdReal r = bcd_const_max;
    r.flags |= bcd_flag_invalid;
    return r;
}

BcdReal from_digits(const reference::Digits& d, std::uint8_t flags = 0)
{
    BcdReal x;
    for (std::size_t i = 0; i < d.size() && i < 58; ++i)
        x.mantissa[i / 2] |= static_cast<std::uint8_t>(i & 1 ? d[i] : d[i] << 4);
    x.flags = flags;
    return x;
}

// Divisor and dividend pairs that make the prefix test overestimate and the remainder run close
// to the divisor: the dividend k m - j for small j (and m - 1 ulp, 99...9 against 1.00...01).
std::vector<std::pair<BcdReal, BcdReal>> awkward_pairs(std::mt19937_64& rng)
{
    std::vector<std::pair<BcdReal, BcdReal>> pairs;
    for (int i = 0; i < 300; ++i) {
        const BcdReal y = random_normalised(rng, 5);
        const auto m = reference::mantissa_digits(y);
        for (int k = 1; k <= 9; ++k) {
            const reference::Digits km = reference::times_small(m, k);
            if (km.size() > 58) break;
            for (int j : {0, 1, 7}) {
                const reference::Digits n = reference::minus(km, reference::trimmed({j}));
                if (n.size() < 58) continue;
                pairs.emplace_back(from_digits(n, static_cast<std::uint8_t>(rng() & 0xC0)), y);
            }
        }
    }
    pairs.emplace_back(num("9." + std::string(57, '9')), num("1." + std::string(56, '0') + "1"));
    pairs.emplace_back(num("1"), num("9." + std::string(57, '9')));
    pairs.emplace_back(num("1." + std::string(56, '0') + "1"), num("1"));
    return pairs;
}

}  // namespace

TEST(Divide, ReferenceVectors) { expect_binary_vectors("div.txt", "div", bcd_div); }

TEST(Divide, Examples)
{
    struct Case {
        std::string x, y, quotient;
    };
    const Case cases[] = {
        {"1", "3", "0." + std::string(58, '3')},
        {"2", "3", "0." + std::string(58, '6')},  // truncated: the dividend's mantissa is the smaller
        {"1", "7", "0.1428571428571428571428571428571428571428571428571428571428"},
        {"10", "4", "2.5"},
        {"-1", "8", "-0.125"},
        {"1e-3", "4e2", "2.5e-6"},
        {"3.7e5", "3.7e-2", "1e7"},
        {"-3.7e-2", "-3.7e-2", "1"},
        {"8", "3", "2." + std::string(56, '6') + "7"},  // rounded half-up on the 59th digit
        {"7", "1e-1", "7e1"},
        {"1e-1", "1e1", "1e-2"},
        {"1", "2e1", "5e-2"},  // +0000 lowered by the leading zero becomes -0001 ... -0002
        {"2", "2e-1", "1e1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(record_to_hex(div(num(c.x), num(c.y))), record_to_hex(num(c.quotient))) << c.x << " / " << c.y;
}

TEST(Divide, SpecialCases)
{
    struct Case {
        BcdReal x, y, quotient;
        const char* what;
    };
    const Case cases[] = {
        {num("5"), bcd_const_zero, marked_max(), "5 / 0"},
        {num("-5"), bcd_const_zero, marked_max(), "-5 / 0"},
        {bcd_const_zero, bcd_const_zero, marked_max(), "0 / 0"},
        {bcd_const_zero, num("5"), bcd_const_zero, "0 / 5"},
        {bcd_const_zero, num("1e-9999"), bcd_const_zero, "0 / 1e-9999"},
        {num("1"), num("1e-9999"), marked_max(), "1 / 1e-9999"},
        {num("-1"), num("-1e-9999"), marked_max(), "-1 / -1e-9999"},
        {num("-1"), num("1e-9999"), bcd_const_neg_max, "-1 / 1e-9999"},
        {num("7"), num("-1e-9999"), bcd_const_neg_max, "7 / -1e-9999"},
        {num("1"), num("1e9999"), bcd_const_zero, "1 / 1e9999"},
        {num("-1e9999"), num("9.9e9999"), bcd_const_zero, "-1e9999 / 9.9e9999"},
    };
    for (const auto& c : cases) EXPECT_EQ(record_to_hex(div(c.x, c.y)), record_to_hex(c.quotient)) << c.what;
}

TEST(Divide, ExponentRangeEnds)
{
    struct Case {
        std::string x, y;
        BcdReal quotient;
    };
    const Case cases[] = {
        {"1e9000", "1e-9000", bcd_const_max},
        {"-1e9000", "1e-9000", bcd_const_neg_max},
        {"1e-9000", "1e9000", bcd_const_zero},
        {"9e5000", "1e-4999", num("9e9999")},
        {"9e5000", "1e-5000", bcd_const_max},                               // exactly 10000
        {"1e5000", "9e-5000", num("1." + std::string(57, '1') + "e9999")},  // the leading zero brings it back
        {"9e-5000", "1e4999", num("9e-9999")},
        {"1e-5000", "9e4999", bcd_const_zero},  // -9999 lowered by the leading zero
        {"-1e-9000", "1e9000", bcd_const_zero},
    };
    for (const auto& c : cases)
        EXPECT_EQ(record_to_hex(div(num(c.x), num(c.y))), record_to_hex(c.quotient)) << c.x << " / " << c.y;
}

TEST(Divide, FlagsAndOperands)
{
    EXPECT_EQ(record_to_hex(div(bcd_const_max, num("1e9998"))), record_to_hex(num("9." + std::string(57, '9') + "e1")));
    EXPECT_EQ(record_to_hex(div(bcd_const_neg_max, marked_max())), record_to_hex(bcd_const_zero));
    EXPECT_EQ(record_to_hex(div(marked_max(), num("-2"))), record_to_hex(num("-5e9999")));  // 4.99...9 5 rounded up

    std::mt19937_64 rng(3);
    const BcdReal y = random_normalised(rng), x = random_normalised(rng);
    bcd_reg_a = y;
    bcd_reg_b = x;
    bcd_div_core();
    EXPECT_EQ(std::memcmp(&bcd_reg_a, &y, sizeof y), 0);
    EXPECT_EQ(std::memcmp(&bcd_reg_b, &x, sizeof x), 0);
}

// The limb division against the prefix-tested decimal digits, and the quotient against the
// exact bounds: with n >= m, (2q - 1) m <= 2 n 10^57 < (2q + 1) m (half-up); with n < m,
// q m <= n 10^58 < (q + 1) m (truncated), n, m and q being the mantissas as integers.
TEST(Divide, MatchesTheDecimalDigitsAndTheExactQuotient)
{
    std::mt19937_64 rng(1234);
    auto pairs = awkward_pairs(rng);
    for (int i = 0; i < 5000; ++i) pairs.emplace_back(random_normalised(rng), random_normalised(rng));
    for (const auto& [x, y] : pairs) {
        const BcdReal q = div(x, y);
        ASSERT_EQ(record_to_hex(q), record_to_hex(reference::div(x, y))) << text_of(x) << " / " << text_of(y);

        const auto n = reference::mantissa_digits(x), m = reference::mantissa_digits(y),
                   d = reference::mantissa_digits(q);
        const auto qm = reference::times(d, m);
        if (reference::compare(n, m) >= 0) {
            const auto twice_n = reference::shifted(reference::times_small(n, 2), 57);
            const auto twice_qm = reference::times_small(qm, 2);
            ASSERT_LE(reference::compare(reference::minus(twice_qm, m), twice_n), 0)
                << text_of(x) << " / " << text_of(y);
            ASSERT_LT(reference::compare(twice_n, reference::plus(twice_qm, m)), 0)
                << text_of(x) << " / " << text_of(y);
        } else {
            const auto scaled_n = reference::shifted(n, 58);
            ASSERT_LE(reference::compare(qm, scaled_n), 0) << text_of(x) << " / " << text_of(y);
            ASSERT_LT(reference::compare(scaled_n, reference::plus(qm, m)), 0) << text_of(x) << " / " << text_of(y);
        }
    }
}

// (a x b) / b comes back to a: the product carries a relative error of at most 0.51 units of its
// last digit, which is worth 0.51 a / c units of a's last digit (c being the product's mantissa),
// and the division adds at most one unit. Signs follow the rule of signs.
TEST(Divide, UndoesMultiplication)
{
    std::mt19937_64 rng(77);
    auto mantissa_value = [](const BcdReal& v) {
        double s = 0;
        for (int i = 7; i >= 0; --i) s = s / 10 + (i & 1 ? v.mantissa[i / 2] & 15 : v.mantissa[i / 2] >> 4);
        return s;
    };
    for (int i = 0; i < 3000; ++i) {
        const BcdReal a = random_normalised(rng), b = random_normalised(rng);
        const BcdReal c = mul(a, b);
        const BcdReal back = div(c, b);
        ASSERT_EQ(c.flags & bcd_flag_sign, (a.flags ^ b.flags) & bcd_flag_sign);
        ASSERT_EQ(back.flags & bcd_flag_sign, a.flags & bcd_flag_sign);
        const int ea = reference::signed_exponent(a), eb = reference::signed_exponent(back);
        // difference in units of a's last digit
        reference::Digits x = reference::mantissa_digits(a), y = reference::mantissa_digits(back);
        if (eb == ea - 1) {
            x = reference::shifted(x, 1);
        } else {
            ASSERT_EQ(eb, ea) << text_of(a) << " x " << text_of(b);
            y = reference::shifted(y, 1);
            x = reference::shifted(x, 1);
        }
        const bool above = reference::compare(y, x) > 0;
        const auto diff = above ? reference::minus(y, x) : reference::minus(x, y);
        ASSERT_LE(diff.size(), 3u);
        int tenths = 0;
        for (int digit : diff) tenths = tenths * 10 + digit;
        const double bound = 1 + 0.51 * mantissa_value(a) / mantissa_value(c);
        EXPECT_LE(tenths, std::ceil(10 * bound)) << text_of(a) << " x " << text_of(b) << " / b = " << text_of(back);
    }
}

// Dividends at and next to an exact multiple of the divisor, and quotients that end in exactly
// one half: the limb division's remainder ends at zero, just below the divisor or at half of it,
// where a quotient limb estimated one off must be made good exactly.
TEST(Divide, MatchesTheDecimalDigitsNearExactQuotients)
{
    std::mt19937_64 rng(4321);
    auto random_digits = [&rng](int length) {
        reference::Digits d(length);
        for (int i = 0; i < length; ++i) d[i] = i == 0 ? 1 + static_cast<int>(rng() % 9) : static_cast<int>(rng() % 10);
        return d;
    };
    for (int i = 0; i < 3000; ++i) {
        const auto m = random_digits(1 + static_cast<int>(rng() % 29));
        const auto k = random_digits(1 + static_cast<int>(rng() % 29));
        const auto n = reference::times(m, k);
        const std::pair<reference::Digits, reference::Digits> cases[] = {
            {n, m},
            {reference::plus(n, {1}), m},
            {reference::minus(n, {1}), m},
            {reference::times(m, reference::plus(reference::times_small(k, 2), {1})), reference::times_small(m, 2)},
        };
        for (const auto& [nx, ny] : cases) {
            if (nx.empty() || nx.size() > 58 || ny.size() > 58) continue;
            const BcdReal x = from_digits(nx, static_cast<std::uint8_t>(rng() & 0xC0));
            const BcdReal y = from_digits(ny, static_cast<std::uint8_t>(rng() & 0xC0));
            ASSERT_EQ(record_to_hex(div(x, y)), record_to_hex(reference::div(x, y)))
                << text_of(x) << " / " << text_of(y);
        }
    }
}

// Quotients within 10^-6 of a unit of the last limb below or above an integer: the last quotient
// limb's estimate may then land one off and the final remainder must move it back. With the
// divisor's mantissa m1 10^40 (m1 of 18 digits, prime to 10) and a dividend mantissa n of 58
// digits with n 10^18 = Q m1 -+ delta, the exact quotient is Q -+ delta / m1: Q's low 18 digits
// are +-delta / m1 modulo 10^18.
TEST(Divide, MatchesTheDecimalDigitsJustBesideAnIntegerQuotient)
{
    using u128 = unsigned __int128;
    constexpr std::uint64_t modulus = 1000000000000000000;
    auto mul_mod = [](std::uint64_t x, std::uint64_t y) {
        return static_cast<std::uint64_t>(static_cast<u128>(x) * y % modulus);
    };
    auto inverse = [&](std::uint64_t x) {  // x^(phi(10^18) - 1)
        std::uint64_t result = 1, e = 4 * (modulus / 10) - 1;
        for (; e; e >>= 1, x = mul_mod(x, x))
            if (e & 1) result = mul_mod(result, x);
        return result;
    };
    auto digits_of = [](std::uint64_t v, std::size_t width) {
        reference::Digits d(width, 0);
        for (std::size_t i = width; i-- > 0; v /= 10) d[i] = static_cast<int>(v % 10);
        return d;
    };
    std::mt19937_64 rng(2718);
    int checked = 0;
    for (int i = 0; i < 400; ++i) {
        std::uint64_t m1 = modulus / 10 + rng() % (modulus - modulus / 10);
        while (m1 % 2 == 0 || m1 % 5 == 0) ++m1;
        const std::uint64_t inv = inverse(m1);
        for (std::uint64_t delta :
             {std::uint64_t{1}, std::uint64_t{37}, std::uint64_t{100000}, std::uint64_t{99999999999}}) {
            for (bool below_integer : {true, false}) {
                const std::uint64_t low = mul_mod(below_integer ? delta : modulus - delta, inv);
                reference::Digits q(40);
                for (std::size_t k = 0; k < q.size(); ++k)
                    q[k] = k == 0 ? 1 + static_cast<int>(rng() % 9) : static_cast<int>(rng() % 10);
                const reference::Digits low_digits = digits_of(low, 18);
                q.insert(q.end(), low_digits.begin(), low_digits.end());
                reference::Digits p = reference::times(q, digits_of(m1, 18));
                const reference::Digits d = reference::trimmed(digits_of(delta, 18));
                p = below_integer ? reference::minus(p, d) : reference::plus(p, d);
                ASSERT_TRUE(std::all_of(p.end() - 18, p.end(), [](int x) { return x == 0; }));
                const reference::Digits n(p.begin(), p.end() - 18);
                if (n.size() != 58) continue;
                const BcdReal x = from_digits(n, static_cast<std::uint8_t>(rng() & 0xC0));
                const BcdReal y = from_digits(digits_of(m1, 18), static_cast<std::uint8_t>(rng() & 0xC0));
                ASSERT_EQ(record_to_hex(div(x, y)), record_to_hex(reference::div(x, y)))
                    << text_of(x) << " / " << text_of(y);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1000);  // most dividends have the 58 digits the construction needs
}

// The long division on limbs in the square root's shape (six limbs by six, four quotient limbs,
// the divisor's lowest limb zero) gives the floor, Q D <= n b^4 < (Q + 1) D, checked by exact limb
// products: for random operands, and for dividends within b^4 of a multiple of D, where the last
// estimate can fall one short and only the final correction puts it right.
TEST(Divide, LongQuotientOfFourLimbsIsTheFloor)
{
    constexpr std::uint64_t b = bcd_limbs::base;
    // q (4 limbs) times d (6 limbs) plus `add` (6 limbs, or none) as 10 normalised limbs.
    auto product = [&](const std::uint64_t* q, const std::uint64_t* d, const std::uint64_t* add, std::uint64_t* p) {
        std::uint64_t column[10] = {};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 6; ++j) column[i + j] += q[i] * d[j];  // at most 4 products below 10^16
        if (add)
            for (int j = 0; j < 6; ++j) column[j] += add[j];
        std::uint64_t carry = 0;
        for (int k = 0; k < 10; ++k) {
            const std::uint64_t t = column[k] + carry;
            p[k] = t % b;
            carry = t / b;
        }
        return carry;  // 0 for the operands below
    };
    auto below = [](const std::uint64_t* x, const std::uint64_t* y) {  // 10 limbs each
        for (int k = 9; k >= 0; --k)
            if (x[k] != y[k]) return x[k] < y[k];
        return false;
    };
    std::mt19937_64 rng(29);
    for (int i = 0; i < 30000; ++i) {
        std::uint64_t d[6] = {0, rng() % b, rng() % b, rng() % b, rng() % b, 1000000 + rng() % (b - 1000000)};
        std::uint64_t n[6];
        if (i % 2 == 0) {
            for (auto& l : n) l = rng() % b;
            n[5] %= d[5];  // n < D
        } else {           // n b^4 = Q0 D rounded to a multiple of b^4, up or down
            const std::uint64_t q0[4] = {rng() % b, rng() % b, rng() % b, rng() % b};
            std::uint64_t x[10];
            product(q0, d, nullptr, x);
            for (int k = 0; k < 6; ++k) n[k] = x[4 + k];
            if (i % 4 == 1 && n[0] < b - 1) ++n[0];
        }
        std::uint64_t q[4];
        bcd_limbs::long_quotient<1, 6, 4>(n, d, q);
        std::uint64_t low[10], high[10], whole[10] = {};
        for (int k = 0; k < 6; ++k) whole[4 + k] = n[k];
        ASSERT_EQ(product(q, d, nullptr, low), 0u);
        ASSERT_EQ(product(q, d, d, high), 0u);  // (Q + 1) D
        ASSERT_FALSE(below(whole, low)) << "quotient too large, case " << i;
        ASSERT_TRUE(below(whole, high)) << "quotient too small, case " << i;
    }
}

#if defined(__SSE2__)
// The vector form of the quotient's packed digits equals the table form on every limb value class:
// the ends of each four-digit group and of the limb, and random limbs.
TEST(Divide, PackedLimbsMatchTheTableConversion)
{
    std::mt19937_64 rng(17);
    const std::uint64_t edges[] = {0,    1,    9,     10,       99,       100,      999,
                                   1000, 9999, 10000, 99990000, 99999999, 50000000, 12345678};
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t limb[8];
        for (auto& l : limb) l = i % 2 ? edges[rng() % std::size(edges)] : rng() % bcd_limbs::base;
        std::uint64_t w[4];
        for (int k = 0; k < 4; ++k) w[k] = bcd_limbs::to_bcd16(limb[7 - 2 * k], limb[6 - 2 * k]);
        BcdReal expected, got;
        bcd_limbs::store_record(expected, w);
        bcd_limbs::store_value(bcd_limbs::record_value(bcd_limbs::packed_limbs(limb)), got);
        ASSERT_EQ(record_to_hex(got), record_to_hex(expected)) << "case " << i;
    }
}
#endif
