#include "decimal/core/multiply.h"

#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "decimal/core/limbs.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "tests/decimal/core/reference_muldiv.h"
#include "tests/support/vectors.h"

namespace {

BcdReal mul(const BcdReal& a, const BcdReal& b) { return result_of(bcd_mul, a, b); }

BcdReal with_flags(BcdReal x, std::uint8_t flags)
{
    x.flags |= flags;
    return x;
}

void set_digit(BcdReal& x, int i, int d)
{
    std::uint8_t& byte = x.mantissa[i / 2];
    byte = static_cast<std::uint8_t>(i & 1 ? (byte & 0xF0) | d : (byte & 0x0F) | d << 4);
}

// How the exact product of the mantissas, rounded half-up to 58 digits, compares with the
// mantissa of r: the 58 kept digits, and whether the tail after them is at least one half.
struct ExactRounding {
    reference::Digits kept;  // truncated to 58 significant digits
    reference::Digits tail;  // the digits after them
    bool half_or_more;
};

ExactRounding exact_rounding(const BcdReal& a, const BcdReal& b)
{
    const auto p = reference::exact_product(a, b);
    const int first = p[0] == 0 ? 1 : 0;
    ExactRounding e;
    e.kept.assign(p.begin() + first, p.begin() + first + 58);
    e.tail.assign(p.begin() + first + 58, p.end());
    e.half_or_more = e.tail[0] >= 5;
    return e;
}

}  // namespace

TEST(Multiply, ReferenceVectors) { expect_binary_vectors("mul.txt", "mul", bcd_mul); }

TEST(Multiply, Examples)
{
    const std::string nines(58, '9');
    struct Case {
        std::string a, b, product;
    };
    const Case cases[] = {
        {"2", "3", "6"},
        {"1.5", "1.5", "2.25"},
        {"9.99", "9.99", "99.8001"},
        {"-2", "5e-3", "-1e-2"},
        {"1e-5", "1e-7", "1e-12"},
        {"123456789", "987654321", "121932631112635269"},
        {"1e5", "1e-5", "1"},
        {"-3", "-7", "21"},
        {"7", "0", "0"},
        {"0", "7", "0"},
        {"0", "0", "0"},
        // 58 nines squared: rounded up from ...9998000...0001 to 57 nines and an 8.
        {"9." + nines.substr(1), "9." + nines.substr(1), "99." + std::string(55, '9') + "8"},
        // The unshifted tail holds the accumulator below the exact ...981173 501179...
        {"2.506357119431082401725209266010907125825914645198559597611",
         "1.490079305580481615738825870111964431559995753325529940977",
         "3.734670876058563490866294697403607084076969186435686981173"},
        // A rounding carry out of the leading digit: 9.99...90 x 1.00...01 = 9.99...99 99..990.
        {"9." + nines.substr(2) + "0", "1." + std::string(56, '0') + "1", "10"},
        // Just above 10, where the tail keeps position 8 clear: the second shift and the rounding
        // carry make up for it.
        {"2.677441613666259926451084386250376288639711905345533246797",
         "3.734908708730665417658761211731774571333578103367916647300", "10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_of(mul(num(c.a), num(c.b))), text_of(num(c.product))) << c.a << " x " << c.b;
        EXPECT_EQ(text_of(reference::mul(num(c.a), num(c.b))), text_of(num(c.product))) << c.a << " x " << c.b;
    }
}

TEST(Multiply, ExponentRangeEnds)
{
    const std::string nines(56, '9');
    const std::string just_below_ten = "9." + nines + "0";                 // 9.99...90
    const std::string just_above_one = "1." + std::string(56, '0') + "1";  // 1.00...01
    struct Case {
        std::string a, b;
        BcdReal product;
    };
    const Case cases[] = {
        {"1e5000", "1e5000", bcd_const_max},
        {"-1e5000", "1e5000", bcd_const_neg_max},
        {"1e-5000", "1e-5000", bcd_const_zero},
        {"-1e-5000", "1e-5000", bcd_const_zero},
        {"1e9999", "1", num("1e9999")},
        {"5e4999", "1e5000", num("5e9999")},
        {"5e4999", "2e5000", bcd_const_max},  // the normalising rise reaches 10000
        {"-5e4999", "2e5000", bcd_const_neg_max},
        {just_below_ten + "e4999", just_above_one + "e5000", bcd_const_max},  // the rounding rise
        {"5e-5000", "2e-5000", num("1e-9999")},  // the rise brings the exponent back inside
        {just_below_ten + "e-5000", just_above_one + "e-5000", num("1e-9999")},
        {"1e-5000", "1e-4999", num("1e-9999")},
        {"9e-5000", "1e-5000", bcd_const_zero},
    };
    for (const auto& c : cases)
        EXPECT_EQ(record_to_hex(mul(num(c.a), num(c.b))), record_to_hex(c.product)) << c.a << " x " << c.b;
}

TEST(Multiply, FlagsOfTheOperandsAreNotCarriedOver)
{
    EXPECT_EQ(record_to_hex(mul(bcd_const_max, num("1e-9999"))), record_to_hex(num("9." + std::string(57, '9'))));
    EXPECT_EQ(record_to_hex(mul(with_flags(num("-2"), bcd_flag_invalid), num("3"))), record_to_hex(num("-6")));
    EXPECT_EQ(record_to_hex(mul(bcd_const_neg_max, bcd_const_neg_max)), record_to_hex(bcd_const_max));
}

TEST(Multiply, CoreLeavesTheOperands)
{
    std::mt19937_64 rng(7);
    const BcdReal a = random_normalised(rng), b = random_normalised(rng);
    bcd_reg_a = a;
    bcd_reg_b = b;
    bcd_mul_core();
    EXPECT_EQ(std::memcmp(&bcd_reg_a, &a, sizeof a), 0);
    EXPECT_EQ(std::memcmp(&bcd_reg_b, &b, sizeof b), 0);
}

TEST(Multiply, TableOfMultiples)
{
    std::mt19937_64 rng(8);
    const BcdReal values[] = {random_normalised(rng), num("9." + std::string(57, '9')), num("1"), num("5.5")};
    for (const BcdReal& a : values) {
        std::memset(bcd_multiples, 0xEE, sizeof bcd_multiples);
        bcd_reg_a = a;
        bcd_build_multiples();
        const auto rows = reference::multiples(a);
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(std::memcmp(bcd_multiples[k], rows[k].data(), 32), 0) << text_of(a) << " row " << k;
    }
}

// The closed form computed by bcd_mul against the byte-level passes, and both against the exact
// product: half-up, except that a tail just above one half may round down.
TEST(Multiply, MatchesTheDecimalPassesOnRandomOperands)
{
    std::mt19937_64 rng(20240611);
    for (int i = 0; i < 5000; ++i) {
        const BcdReal a = random_normalised(rng), b = random_normalised(rng);
        const BcdReal r = mul(a, b);
        ASSERT_EQ(record_to_hex(r), record_to_hex(reference::mul(a, b))) << text_of(a) << " x " << text_of(b);

        const ExactRounding e = exact_rounding(a, b);
        reference::Digits expected = e.kept;
        const auto got = reference::mantissa_digits(r);
        if (e.half_or_more && reference::compare(got, expected) != 0) expected = reference::plus(expected, {1});
        if (expected.size() > 58) expected.resize(58);  // 99...9 rounded up reads 1 followed by zeros
        ASSERT_EQ(reference::compare(got, expected), 0) << text_of(a) << " x " << text_of(b);
        if (reference::compare(got, e.kept) == 0 && e.half_or_more) {
            // rounded down although the tail is at least one half: only just above one half
            ASSERT_EQ(e.tail[0], 5) << text_of(a) << " x " << text_of(b);
            ASSERT_EQ(e.tail[1], 0) << text_of(a) << " x " << text_of(b);
        }
    }
}

// Mantissas of long runs of nines and zeros give limbs of 99999999 and carries that pass
// through them: in the normalisation of the column sums and in the rounding.
TEST(Multiply, MatchesTheDecimalPassesOnRunsOfNinesAndZeros)
{
    std::mt19937_64 rng(58);
    auto runs = [&rng] {
        BcdReal x;
        int d = 9;
        for (int i = 0; i < 58; ++i) {
            if (rng() % 12 == 0) d = 9 - d;
            set_digit(x, i, i == 0 && d == 0 ? 1 + static_cast<int>(rng() % 9) : (rng() % 40 == 0 ? 5 : d));
        }
        return x;
    };
    for (int i = 0; i < 40000; ++i) {
        const BcdReal a = runs(), b = runs();
        ASSERT_EQ(record_to_hex(mul(a, b)), record_to_hex(reference::mul(a, b))) << text_of(a) << " x " << text_of(b);
    }
}

// Products whose digits after the 58th lie within about 10^-3 of one half, where the unshifted
// tail decides: b's last three digits are stepped so that the exact product moves by a's mantissa
// each time, and the pairs whose tail starts with 499 or 50 are checked.
TEST(Multiply, MatchesTheDecimalPassesNearOneHalf)
{
    std::mt19937_64 rng(99);
    int checked = 0, rounded_down_from_half = 0, below_ten = 0;
    while (checked < 3000) {
        BcdReal a = random_normalised(rng), b = random_normalised(rng);
        a.mantissa[28] |= 1;  // full length, so that stepping b moves the tail
        for (int i = 55; i < 58; ++i) set_digit(b, i, 0);
        auto p = reference::exact_product(a, b);
        const auto m = reference::digits(a);
        for (int k = 0; k < 1000; ++k) {
            if (k > 0) {  // p += m, b += 1
                int carry = 0;
                for (int i = 115; i >= 0; --i) {
                    const int t = p[i] + (i >= 58 ? m[i - 58] : 0) + carry;
                    p[i] = t % 10;
                    carry = t / 10;
                }
                set_digit(b, 55, k / 100);
                set_digit(b, 56, k / 10 % 10);
                set_digit(b, 57, k % 10);
            }
            const int t = p[0] == 0 ? 59 : 58;  // first digit after the 58 kept ones
            const bool near = (p[t] == 5 && p[t + 1] == 0) || (p[t] == 4 && p[t + 1] == 9 && p[t + 2] == 9);
            if (!near) continue;
            const BcdReal r = mul(a, b);
            ASSERT_EQ(record_to_hex(r), record_to_hex(reference::mul(a, b))) << text_of(a) << " x " << text_of(b);
            ++checked;
            below_ten += p[0] == 0;
            const ExactRounding e = exact_rounding(a, b);
            if (e.half_or_more && reference::compare(reference::mantissa_digits(r), e.kept) == 0)
                ++rounded_down_from_half;
        }
    }
    // The construction must reach the cases where the passes differ from plain half-up.
    EXPECT_GT(rounded_down_from_half, 0);
    EXPECT_GT(below_ten, 0);
    EXPECT_LT(below_ten, checked);
}

// Products whose low 58 digits put the rounding limb (digits 50 ... 57 of the 116-digit product
// place) exactly on a rounding threshold, 5000000... for a product of 116 digits, d 500000... for
// one of 115, with random digits below: the carries of the lowest columns alone lift the limb onto
// the threshold. a is solved digit by digit from the last so that a b mod 10^58 is the tail
// chosen. Every other b has zeros at the even positions from d4 on, so that the second pass adds
// nothing below the 58 digits kept (h = 0) and the exact tail alone decides the rounding.
TEST(Multiply, MatchesTheDecimalPassesWhereTheLowColumnsCarryOntoAThreshold)
{
    std::mt19937_64 rng(2026);
    int long_products = 0, short_products = 0;
    for (int i = 0; i < 4000; ++i) {
        BcdReal b = random_normalised(rng);
        if (i % 4 < 2)
            for (int k = 4; k < 58; k += 2) set_digit(b, k, 0);
        set_digit(b, 57, 7);  // prime to 10
        const bool long_product = i % 2 == 0;
        int tail[58];  // the wanted a b mod 10^58, least significant digit first
        for (int k = 0; k < 50; ++k) tail[k] = static_cast<int>(rng() % 10);
        for (int k = 50; k < 58; ++k) tail[k] = 0;
        if (long_product) {
            tail[57] = 5;
        } else {
            tail[57] = static_cast<int>(rng() % 10);
            tail[56] = 5;
        }
        // a's digits from the last: each makes one more digit of a b agree with the tail.
        const auto n = reference::digits(b);
        int rest[58];  // tail - a b so far, mod 10^58, least significant first
        std::copy(tail, tail + 58, rest);
        BcdReal a;
        for (int j = 0; j < 58; ++j) {
            const int d = rest[j] * 3 % 10;  // 3 is the inverse of 7 mod 10
            set_digit(a, 57 - j, d);
            int borrow = 0;
            for (int k = j; k < 58; ++k) {
                const int t = rest[k] - d * n[57 - (k - j)] - borrow;
                rest[k] = (t % 10 + 10) % 10;
                borrow = (rest[k] - t) / 10;
            }
        }
        if (a.mantissa[0] < 0x10) continue;  // a of fewer than 58 digits
        const auto p = reference::exact_product(a, b);
        if ((p[0] != 0) != long_product) continue;
        for (int k = 0; k < 58; ++k) ASSERT_EQ(p[115 - k], tail[k]) << text_of(a) << " x " << text_of(b);
        ASSERT_EQ(record_to_hex(mul(a, b)), record_to_hex(reference::mul(a, b))) << text_of(a) << " x " << text_of(b);
        ++(long_product ? long_products : short_products);
    }
    EXPECT_GT(long_products, 1000);
    EXPECT_GT(short_products, 200);
}

// The operand limbs of multiplication and division equal the word-wide conversions of the same
// records on any bytes, nibbles above 9 included, where both clamp; flags and exponents play no
// part.
TEST(Multiply, RecordLimbsMatchTheWordConversions)
{
    std::mt19937_64 rng(16);
    for (int i = 0; i < 20000; ++i) {
        BcdReal a, b;
        std::uint64_t wa[4], wb[4];
        for (int k = 0; k < 4; ++k) {
            wa[k] = rng();
            wb[k] = rng();
            if (i % 2 == 0) {  // decimal digits only, as every record of the library holds
                wa[k] = bcd_limbs::to_bcd16(rng() % bcd_limbs::base, rng() % bcd_limbs::base);
                wb[k] = bcd_limbs::to_bcd16(rng() % bcd_limbs::base, rng() % bcd_limbs::base);
            }
        }
        bcd_limbs::store_record(a, wa);
        bcd_limbs::store_record(b, wb);
        std::uint32_t m[8], n[8];
        std::uint64_t m_words[8], n_words[8];
        bcd_limbs::record_limbs(a, b, m, n);
        bcd_limbs::scaled_mantissa_limbs(wa, m_words);
        bcd_limbs::mantissa_limbs(wb, n_words);
        for (int k = 0; k < 8; ++k) {
            ASSERT_EQ(m[k], m_words[k]) << "limb " << k << " of " << std::hex << wa[0] << wa[1] << wa[2] << wa[3];
            ASSERT_EQ(n[k], n_words[k]) << "limb " << k << " of " << std::hex << wb[0] << wb[1] << wb[2] << wb[3];
        }
    }
}
