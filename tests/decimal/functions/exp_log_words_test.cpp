// The exponential and logarithm cores against their byte-level forms (reference_exp.h,
// reference_log.h): the same result and the same register file, wide buffers and work bytes
// included, on random records of every exponent and sign, on arguments next to the multiples of
// ln 10 and the ends of the range, and on foreign records whose nibbles lie above 9.
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "decimal/core/multiply.h"
#include "decimal/format/constants.h"
#include "decimal/functions/function_cores.h"
#include "tests/decimal/functions/random_arguments.h"
#include "tests/decimal/functions/reference_exp.h"
#include "tests/decimal/functions/reference_log.h"
#include "tests/decimal/functions/register_file.h"
#include "tests/support/vectors.h"

namespace {

using register_file::expect_same_registers;

int pick(std::mt19937_64& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// 58 digits in the patterns of random_arguments.h at the given exponent; with `foreign`, now
// and then a nibble of 10 ... 15, and stray bits in the flags and the exponent.
BcdReal random_record(std::mt19937_64& rng, int exponent, bool negative, bool foreign)
{
    const std::string digits = random_arguments::random_digits(rng);
    BcdReal x = num(digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent));
    if (negative) x.flags |= bcd_flag_sign;
    if (!foreign) return x;
    for (int i = 0; i < 58; ++i) {
        if (pick(rng, 0, 7) != 0) continue;
        std::uint8_t& byte = x.mantissa[i / 2];
        const int d = pick(rng, 10, 15);
        byte = static_cast<std::uint8_t>(i % 2 ? (byte & 0xF0) | d : (byte & 0x0F) | d << 4);
    }
    x.flags |= static_cast<std::uint8_t>(rng() & (bcd_flag_saturated | bcd_flag_invalid));
    if (pick(rng, 0, 3) == 0) x.exponent[pick(rng, 0, 1)] |= static_cast<std::uint8_t>(0xA0 + pick(rng, 0, 0x5F));
    return x;
}

// x with its last digit moved by `delta` units (no carry: digits that would leave 0-9 stay).
BcdReal nudged(BcdReal x, int delta)
{
    const int last = x.mantissa[28] & 15;
    if (last + delta >= 0 && last + delta <= 9) x.mantissa[28] = static_cast<std::uint8_t>(x.mantissa[28] + delta);
    return x;
}

TEST(ExpCore, LeavesTheSameRegistersAsTheBytePasses)
{
    std::uint32_t key = 1;
    for (const char* text : {"0", "1", "-1", "1e-9999", "-1e-9999", "1e-66", "1e-67", "1e-70", "2.5e-60", "0.5",
                             "2.302585092994045684017991454684364207601101488628772980", "23025", "-23025", "23026",
                             "1e5", "-1e5", "9.9999999999999999999999999999999999999999999999999999999999e-1"})
        expect_same_registers(bcd_exp_core, reference::exp_core, num(text), ++key, text);
    for (const BcdReal& x : {bcd_const_ln10, bcd_const_ln10_e4, bcd_const_max, bcd_const_neg_max})
        expect_same_registers(bcd_exp_core, reference::exp_core, x, ++key, "constant");

    std::mt19937_64 rng(314159);
    for (int i = 0; i < 24000; ++i) {
        // Mostly |x| below 100 (every row of the pseudo-multiplication), then tiny arguments
        // (r far down the string), the whole range up to saturation, and any exponent at all.
        int e;
        switch (i % 8) {
        case 0:
        case 1:
        case 2: e = pick(rng, -3, 1); break;
        case 3: e = pick(rng, -70, -4); break;
        case 4: e = pick(rng, 2, 4); break;
        case 5: e = pick(rng, -9999, 9999); break;
        default: e = pick(rng, -2, 0);
        }
        const BcdReal x = random_record(rng, e, rng() & 1, i % 8 == 7);
        expect_same_registers(bcd_exp_core, reference::exp_core, x, ++key, "exp");
        if (HasFailure()) return;
    }
}

// k ln 10 and its neighbours a few units of the last digit away: r at or next to zero and next to
// ln 10, for k over the whole range, the ends of the range included.
TEST(ExpCore, NextToMultiplesOfLn10)
{
    std::uint32_t key = 100;
    std::mt19937_64 rng(2718);
    for (int i = 0; i < 3000; ++i) {
        const int k = i < 40 ? (i < 20 ? i + 1 : 9980 + i - 20) : pick(rng, 1, 10000);
        const BcdReal n = num(std::to_string(k));
        BcdReal x;
        bcd_mul(&n, &bcd_const_ln10, &x);
        if (rng() & 1) x.flags |= bcd_flag_sign;
        for (int delta = -3; delta <= 3; ++delta) {
            expect_same_registers(bcd_exp_core, reference::exp_core, nudged(x, delta), ++key, "exp near k ln 10");
            if (HasFailure()) return;
        }
    }
}

// Arguments whose row 33 carries into the shifted copy within the row, so that the row cannot be
// taken at once and goes pass by pass (one argument in about 40000).
TEST(LogCore, RowsThatCarryGoPassByPass)
{
    std::uint32_t key = 900;
    for (const char* digits : {"7912721796532164034734589610539087225454385154257002316882",
                               "9777145692047960591789509949298802770518781793543193201721",
                               "9060112930241403771211300345862156832569690374474470273793",
                               "7818300293722036005019756902261394831108538337027289125303",
                               "7484077267702028034654314364234389146437403389068018623668",
                               "7016853405227364910665990445400603734692026624793961545427",
                               "9352987905821509934212993337699244101429188503218956377316",
                               "3445686260226868309880943194831217423389847181696412470671"}) {
        const std::string text = std::string(digits, 1) + "." + (digits + 1);
        for (const char* exponent : {"", "e-7", "e1234"})
            expect_same_registers(bcd_log_core, reference::log_core, num(text + exponent), ++key, digits);
    }
}

TEST(LogCore, LeavesTheSameRegistersAsTheBytePasses)
{
    std::uint32_t key = 5;
    for (const char* text :
         {"0", "1", "-1", "10", "0.1", "1.1", "1.0999999999999999999999999999999999999999999999999999999999", "9.9",
          "9.8999999999999999999999999999999999999999999999999999999999", "2", "5", "1e9999", "1e-9999",
          "9.9999999999999999999999999999999999999999999999999999999999e9999",
          "1.1000000000000000000000000000000000000000000000000000000001"})
        expect_same_registers(bcd_log_core, reference::log_core, num(text), ++key, text);
    for (const BcdReal& x : {bcd_const_max, bcd_const_ln10, bcd_const_one})
        expect_same_registers(bcd_log_core, reference::log_core, x, ++key, "constant");

    std::mt19937_64 rng(141421);
    for (int i = 0; i < 24000; ++i) {
        // Exponents near zero and anywhere; first digits anywhere, and now and then 1.1 or 9.8
        // (the borders of the pseudo-division), a negative argument or a foreign record.
        const int e = i % 4 == 0 ? pick(rng, -9999, 9999) : pick(rng, -40, 40);
        BcdReal x = random_record(rng, e, i % 16 == 5, i % 8 == 7);
        if (i % 8 == 3) x.mantissa[0] = i % 16 == 3 ? 0x11 : 0x98;
        expect_same_registers(bcd_log_core, reference::log_core, x, ++key, "log");
        if (HasFailure()) return;
    }
}

}  // namespace
