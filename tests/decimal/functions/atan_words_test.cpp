// The arc tangent and arc sine cores against their byte-by-byte form (reference_invtrig.h): the
// same result and the same register file, wide buffers and work bytes included, on random
// 58-digit arguments over the exponent range of every path and on the edge arguments.
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/invtrig.h"
#include "tests/decimal/functions/reference_invtrig.h"
#include "tests/support/vectors.h"

namespace {

// Everything a core can leave behind.
struct RegisterFile {
    BcdReal a, b, r, t1, t2, t3;
    std::uint8_t wide[4][bcd_wide_size];
    std::uint8_t exp_delta[2];
    std::uint8_t multiples[10][bcd_multiple_size];
    std::uint8_t bytes[10];
};

RegisterFile capture()
{
    RegisterFile f;
    f.a = bcd_reg_a;
    f.b = bcd_reg_b;
    f.r = bcd_reg_r;
    f.t1 = bcd_reg_t1;
    f.t2 = bcd_reg_t2;
    f.t3 = bcd_reg_t3;
    std::memcpy(f.wide[0], bcd_wide1, bcd_wide_size);
    std::memcpy(f.wide[1], bcd_wide2, bcd_wide_size);
    std::memcpy(f.wide[2], bcd_wide3, bcd_wide_size);
    std::memcpy(f.wide[3], bcd_wide4, bcd_wide_size);
    std::memcpy(f.exp_delta, bcd_exp_delta, sizeof f.exp_delta);
    std::memcpy(f.multiples, bcd_multiples, sizeof f.multiples);
    const std::uint8_t bytes[10] = {bcd_shift_count, bcd_loop_count,   bcd_loop_count2,  bcd_quot_digit, bcd_term_count,
                                    bcd_trig_sign,   bcd_pseudo_shift, bcd_exp_negative, bcd_atan_state, 0};
    std::memcpy(f.bytes, bytes, sizeof f.bytes);
    return f;
}

// Fills every register with bytes drawn from `scramble_key`, so that a core which reads stale contents or
// leaves a buffer half written shows it.
void scramble(std::uint32_t scramble_key)
{
    std::mt19937 rng(scramble_key);
    auto fill = [&](void* p, std::size_t n) {
        auto* bytes = static_cast<std::uint8_t*>(p);
        for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(rng());
    };
    fill(&bcd_reg_b, sizeof bcd_reg_b);
    fill(&bcd_reg_r, sizeof bcd_reg_r);
    fill(&bcd_reg_t1, sizeof bcd_reg_t1);
    fill(&bcd_reg_t2, sizeof bcd_reg_t2);
    fill(&bcd_reg_t3, sizeof bcd_reg_t3);
    fill(bcd_wide1, bcd_wide_size);
    fill(bcd_wide2, bcd_wide_size);
    fill(bcd_wide3, bcd_wide_size);
    fill(bcd_wide4, bcd_wide_size);
    fill(bcd_exp_delta, sizeof bcd_exp_delta);
    fill(bcd_multiples, sizeof bcd_multiples);
    for (std::uint8_t* byte : {&bcd_shift_count, &bcd_loop_count, &bcd_loop_count2, &bcd_quot_digit, &bcd_term_count,
                               &bcd_trig_sign, &bcd_pseudo_shift, &bcd_exp_negative, &bcd_atan_state})
        fill(byte, 1);
}

std::string hex_bytes(const void* p, std::size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned b = static_cast<const std::uint8_t*>(p)[i];
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Runs `fast` and `reference` on A = x from the same scrambled register file and compares what
// they leave, part by part so that a failure names the part.
void expect_same_registers(void (*fast)(), void (*reference)(), const BcdReal& x, std::uint32_t scramble_key,
                           const char* name)
{
    scramble(scramble_key);
    bcd_reg_a = x;
    reference();
    const RegisterFile want = capture();
    scramble(scramble_key);
    bcd_reg_a = x;
    fast();
    const RegisterFile got = capture();
    const std::string arg = std::string(name) + " " + record_to_hex(x);
    EXPECT_EQ(record_to_hex(got.r), record_to_hex(want.r)) << "R of " << arg;
    EXPECT_EQ(record_to_hex(got.a), record_to_hex(want.a)) << "A of " << arg;
    EXPECT_EQ(record_to_hex(got.b), record_to_hex(want.b)) << "B of " << arg;
    EXPECT_EQ(record_to_hex(got.t1), record_to_hex(want.t1)) << "T1 of " << arg;
    EXPECT_EQ(record_to_hex(got.t2), record_to_hex(want.t2)) << "T2 of " << arg;
    EXPECT_EQ(record_to_hex(got.t3), record_to_hex(want.t3)) << "T3 of " << arg;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(hex_bytes(got.wide[i], bcd_wide_size), hex_bytes(want.wide[i], bcd_wide_size))
            << "wide buffer " << i + 1 << " of " << arg;
    EXPECT_EQ(hex_bytes(got.exp_delta, 2), hex_bytes(want.exp_delta, 2)) << "exponent delta of " << arg;
    EXPECT_EQ(hex_bytes(got.multiples, sizeof got.multiples), hex_bytes(want.multiples, sizeof want.multiples))
        << "multiples of " << arg;
    EXPECT_EQ(hex_bytes(got.bytes, sizeof got.bytes), hex_bytes(want.bytes, sizeof want.bytes))
        << "work bytes (shift count, loop counts, quotient digit, term count, trig sign, pseudo shift, "
           "exp sign, atan state) of "
        << arg;
}

// 58 digits with a nonzero first one: uniformly random, mostly nines (long carries and rows
// taken nine times), mostly zeros (rows skipped), or a short number followed by zeros.
std::string random_digits(std::mt19937_64& rng)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int style = pick(0, 3);
    const int length = pick(1, 58);
    std::string s;
    for (int i = 0; i < 58; ++i) {
        int d = pick(0, 9);
        if (style == 1 && pick(0, 9) < 8) d = 9;
        if (style == 2 && pick(0, 9) < 8) d = 0;
        if (style == 3 && i >= length) d = 0;
        if (i == 0 && d == 0) d = pick(1, 9);
        s += static_cast<char>('0' + d);
    }
    return s;
}

BcdReal random_argument(std::mt19937_64& rng, int exponent)
{
    const std::string digits = random_digits(rng);
    const std::string sign = std::uniform_int_distribution<int>(0, 1)(rng) ? "-" : "";
    return num(sign + digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent));
}

// Arguments on the paths' borders and on exact rows.
const char* const edge_arguments[] = {
    "0",
    "1",
    "-1",
    "10",
    "0.1",
    "0.01",
    "-0.01",
    "0.0099999999999999999999999999999999999999999999999999999999",
    "9.9999999999999999999999999999999999999999999999999999999999",
    "1e60",
    "-1e58",
    "1e-57",
    "1e-58",
    "1e-60",
    "-1e-9999",
    "1e9999",
    "99.999999999999999999999999999999999999999999999999999999999",
    "0.5",
    "2",
    "3",
    "0.7853981633974483096156608458198757210492923498437764552437",
    "1.0000000000000000000000000000000000000000000000000000000001",
};

TEST(ArcTangentCore, LeavesTheSameRegistersAsTheBytePasses)
{
    std::uint32_t scramble_key = 1;
    for (const char* text : edge_arguments)
        expect_same_registers(bcd_atan_core, reference_invtrig::atan_core, num(text), ++scramble_key, text);
    expect_same_registers(bcd_atan_core, reference_invtrig::atan_core, bcd_const_max, ++scramble_key, "max");
    expect_same_registers(bcd_atan_core, reference_invtrig::atan_core, bcd_const_neg_max, ++scramble_key, "-max");

    std::mt19937_64 rng(271828);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int i = 0; i < 12000; ++i) {
        // Mostly the pseudo-division (exponents 0 ... -2, directly or as a reciprocal of 1 ... 2),
        // then the series, the identity and large reciprocals.
        int e;
        switch (i % 8) {
        case 0:
        case 1:
        case 2: e = -pick(0, 2); break;
        case 3:
        case 4: e = pick(1, 2); break;
        case 5: e = -pick(3, 60); break;
        case 6: e = pick(3, 60); break;
        default: e = pick(0, 1) ? pick(-9999, 9999) : pick(-3, 3);
        }
        const BcdReal x = random_argument(rng, e);
        expect_same_registers(bcd_atan_core, reference_invtrig::atan_core, x, ++scramble_key, "atan");
        if (HasFailure()) return;
    }
}

TEST(ArcSineCore, LeavesTheSameRegistersAsTheBytePasses)
{
    std::uint32_t scramble_key = 7;
    for (const char* text : {"0", "1", "-1", "0.5", "-0.5", "0.99999999999", "1.0000001", "1e-30", "0.01", "0.7071"})
        expect_same_registers(bcd_asin_core, reference_invtrig::asin_core, num(text), ++scramble_key, text);

    std::mt19937_64 rng(161803);
    for (int i = 0; i < 3000; ++i) {
        // Below one mostly (exponents -1 and -2 reach the pseudo-division through t = x / s), now
        // and then above it (invalid) or small enough for the series.
        const int e = i % 8 == 7   ? 0
                      : i % 4 == 3 ? -std::uniform_int_distribution<int>(3, 40)(rng)
                                   : -std::uniform_int_distribution<int>(1, 2)(rng);
        expect_same_registers(bcd_asin_core, reference_invtrig::asin_core, random_argument(rng, e), ++scramble_key,
                              "asin");
        if (HasFailure()) return;
    }
}

}  // namespace
