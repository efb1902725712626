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
#include "tests/decimal/functions/random_arguments.h"
#include "tests/decimal/functions/reference_invtrig.h"
#include "tests/decimal/functions/register_file.h"
#include "tests/support/vectors.h"

namespace {

using random_arguments::random_argument;
using register_file::expect_same_registers;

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
