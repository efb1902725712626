// The whole register file of the core as one value, for the tests that hold a fast core against
// its byte-level form: a snapshot of everything a core can leave behind, a scramble that fills
// it with random bytes, and a comparison that names the part that differs.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "decimal/core/registers.h"
#include "tests/support/records.h"

namespace register_file {

// Everything a core can leave behind.
struct RegisterFile {
    BcdReal a, b, r, t1, t2, t3;
    std::uint8_t wide[4][bcd_wide_size];
    std::uint8_t exp_delta[2];
    std::uint8_t multiples[10][bcd_multiple_size];
    std::uint8_t bytes[10];
};

inline RegisterFile capture()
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

// Fills every register but A with bytes drawn from `scramble_key`, so that a core which reads
// stale contents or leaves a buffer half written shows it.
inline void scramble(std::uint32_t scramble_key)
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

inline std::string hex_bytes(const void* p, std::size_t n)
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

// Two snapshots part by part, so that a failure names the part; `what` names the call.
inline void expect_same(const RegisterFile& got, const RegisterFile& want, const std::string& what)
{
    EXPECT_EQ(record_to_hex(got.r), record_to_hex(want.r)) << "R of " << what;
    EXPECT_EQ(record_to_hex(got.a), record_to_hex(want.a)) << "A of " << what;
    EXPECT_EQ(record_to_hex(got.b), record_to_hex(want.b)) << "B of " << what;
    EXPECT_EQ(record_to_hex(got.t1), record_to_hex(want.t1)) << "T1 of " << what;
    EXPECT_EQ(record_to_hex(got.t2), record_to_hex(want.t2)) << "T2 of " << what;
    EXPECT_EQ(record_to_hex(got.t3), record_to_hex(want.t3)) << "T3 of " << what;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(hex_bytes(got.wide[i], bcd_wide_size), hex_bytes(want.wide[i], bcd_wide_size))
            << "wide buffer " << i + 1 << " of " << what;
    EXPECT_EQ(hex_bytes(got.exp_delta, 2), hex_bytes(want.exp_delta, 2)) << "exponent delta of " << what;
    EXPECT_EQ(hex_bytes(got.multiples, sizeof got.multiples), hex_bytes(want.multiples, sizeof want.multiples))
        << "multiples of " << what;
    EXPECT_EQ(hex_bytes(got.bytes, sizeof got.bytes), hex_bytes(want.bytes, sizeof want.bytes))
        << "work bytes (shift count, loop counts, quotient digit, term count, trig sign, pseudo shift, "
           "exp sign, atan state) of "
        << what;
}

// Runs `fast` and `reference` on A = x from the same scrambled register file and compares what
// they leave.
inline void expect_same_registers(void (*fast)(), void (*reference)(), const BcdReal& x, std::uint32_t scramble_key,
                                  const char* name)
{
    scramble(scramble_key);
    bcd_reg_a = x;
    reference();
    const RegisterFile want = capture();
    scramble(scramble_key);
    bcd_reg_a = x;
    fast();
    expect_same(capture(), want, std::string(name) + " " + record_to_hex(x));
}

}  // namespace register_file
