#include "decimal/core/multiplier.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decimal/core/add.h"
#include "decimal/core/limbs.h"
#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "tests/support/records.h"

namespace {

// What a product leaves: the result and the registers it writes. The shift count is preset, so
// that a zero product, which leaves it alone, shows whether it was left alone.
struct Trace {
    std::string r, a, b, result_register;
    int shift_count;
};

Trace trace_of(void (*multiply)(const BcdReal&, const BcdReal&, BcdReal&), const BcdReal& a, const BcdReal& b)
{
    bcd_reg_a = bcd_const_zero;
    bcd_reg_b = bcd_const_zero;
    bcd_reg_r = bcd_const_zero;
    bcd_shift_count = 7;
    BcdReal r = bcd_const_one;
    multiply(a, b, r);
    return {record_to_hex(r), record_to_hex(bcd_reg_a), record_to_hex(bcd_reg_b), record_to_hex(bcd_reg_r),
            bcd_shift_count};
}

void by_record(const BcdReal& a, const BcdReal& b, BcdReal& r) { bcd_mul(&a, &b, &r); }

void by_second_factor(const BcdReal& a, const BcdReal& b, BcdReal& r)
{
    const BcdMultiplier m(b);
    bcd_mul_by(&a, &m, &r);
}

void by_first_factor(const BcdReal& a, const BcdReal& b, BcdReal& r)
{
    const BcdMultiplicand m(a);
    bcd_mul_first(&m, &b, &r);
}

// Both prepared forms against bcd_mul.
void expect_same_trace(const BcdReal& a, const BcdReal& b)
{
    const Trace want = trace_of(by_record, a, b);
    for (auto form : {by_second_factor, by_first_factor}) {
        const Trace got = trace_of(form, a, b);
        const std::string note =
            record_to_hex(a) + " x " + record_to_hex(b) + (form == by_first_factor ? " (first)" : " (second)");
        ASSERT_EQ(got.r, want.r) << note;
        ASSERT_EQ(got.a, want.a) << note;
        ASSERT_EQ(got.b, want.b) << note;
        ASSERT_EQ(got.result_register, want.result_register) << note;
        ASSERT_EQ(got.shift_count, want.shift_count) << note;
    }
}

void set_digit(BcdReal& x, int i, int d)
{
    std::uint8_t& byte = x.mantissa[i / 2];
    byte = static_cast<std::uint8_t>(i & 1 ? (byte & 0xF0) | d : (byte & 0x0F) | d << 4);
}

BcdReal random_bytes(std::mt19937_64& rng)
{
    BcdReal x;
    auto* p = reinterpret_cast<unsigned char*>(&x);
    for (int i = 0; i < 32; ++i) p[i] = static_cast<unsigned char>(rng());
    return x;
}

// Runs of nines and zeros: limbs of 99999999 and carries through them.
BcdReal runs(std::mt19937_64& rng)
{
    BcdReal x;
    int d = 9;
    for (int i = 0; i < 58; ++i) {
        if (rng() % 12 == 0) d = 9 - d;
        set_digit(x, i, i == 0 && d == 0 ? 1 : d);
    }
    return x;
}

BcdReal with_exponent(BcdReal x, int e)
{
    const int magnitude = e < 0 ? -e : e;
    x.flags = static_cast<std::uint8_t>((x.flags & bcd_flag_sign) | (e < 0 ? bcd_flag_exp_sign : 0));
    const std::uint16_t packed = bcd_limbs::packed4[magnitude];
    x.exponent[0] = static_cast<std::uint8_t>(packed >> 8);
    x.exponent[1] = static_cast<std::uint8_t>(packed);
    return x;
}

}  // namespace

// Every pair of a pool of operands, each in both places: normalised numbers of both signs and wide
// exponents, runs of nines and zeros, exponents at the ends of the range (saturation and
// flushing), zeros with stray digits after a zero first byte, unnormalised digits, and raw bytes
// with nibbles above 9 (clamped limbs) and every flag.
TEST(Multiplier, GivesTheProductsBytesAndRegistersForEveryKindOfOperand)
{
    std::mt19937_64 rng(1917);
    std::vector<BcdReal> pool = {bcd_const_zero, bcd_const_one, bcd_const_max, bcd_const_neg_max};
    for (int i = 0; i < 60; ++i) pool.push_back(random_normalised(rng, 9999));
    for (int i = 0; i < 30; ++i) pool.push_back(runs(rng));
    for (int e : {9999, 9998, 5000, -5000, -9998, -9999}) {
        pool.push_back(with_exponent(random_normalised(rng), e));
        pool.push_back(with_exponent(runs(rng), e));
    }
    for (int i = 0; i < 10; ++i) {
        BcdReal stray = random_normalised(rng);
        stray.mantissa[0] = 0;
        pool.push_back(stray);
        BcdReal unnormalised = random_normalised(rng);
        unnormalised.mantissa[0] &= 0x0F;
        pool.push_back(unnormalised);
    }
    for (int i = 0; i < 30; ++i) pool.push_back(random_bytes(rng));
    for (const BcdReal& a : pool)
        for (const BcdReal& b : pool) expect_same_trace(a, b);
}

// Products whose tail lies at a rounding threshold take the product's exact path, which reads the
// prepared factor's record again: b's last three digits are stepped through all 1000 values, so
// that the tail moves by a's mantissa each time and crosses the thresholds.
TEST(Multiplier, GivesTheProductsBytesWhereTheTailDecidesTheRounding)
{
    std::mt19937_64 rng(58);
    for (int i = 0; i < 40; ++i) {
        BcdReal a = random_normalised(rng), b = random_normalised(rng);
        a.mantissa[28] |= 1;
        for (int k = 0; k < 1000; ++k) {
            set_digit(b, 55, k / 100);
            set_digit(b, 56, k / 10 % 10);
            set_digit(b, 57, k % 10);
            expect_same_trace(a, b);
        }
    }
}

// One factor serves many products, and the result may overwrite the other operand, as in a
// Horner loop (f = f x + c) and a recurrence (g = x g + c).
TEST(Multiplier, ServesALoopThatOverwritesItsOperand)
{
    std::mt19937_64 rng(19);
    const BcdReal x = random_normalised(rng, 3);
    const BcdMultiplier by_x(x);
    const BcdMultiplicand x_times(x);
    BcdReal f = bcd_const_one, f_by = bcd_const_one, g = bcd_const_one, g_by = bcd_const_one;
    for (int i = 0; i < 19; ++i) {
        const BcdReal c = random_normalised(rng, 3);
        bcd_mul(&f, &x, &f);
        bcd_add(&f, &c, &f);
        bcd_mul_by(&f_by, &by_x, &f_by);
        bcd_add(&f_by, &c, &f_by);
        ASSERT_EQ(record_to_hex(f_by), record_to_hex(f)) << i;
        ASSERT_EQ(record_to_hex(f_by * by_x), record_to_hex(result_of(bcd_mul, f, x))) << i;
        bcd_mul(&x, &g, &g);
        bcd_add(&g, &c, &g);
        bcd_mul_first(&x_times, &g_by, &g_by);
        bcd_add(&g_by, &c, &g_by);
        ASSERT_EQ(record_to_hex(g_by), record_to_hex(g)) << i;
        ASSERT_EQ(record_to_hex(x_times * g_by), record_to_hex(result_of(bcd_mul, x, g))) << i;
    }
}
