// The sine, cosine and tangent cores, and csc, sec, cot and |sin| built on them, against their
// byte-level form (reference_trig.h): the same result and the same register file, wide buffers
// and work bytes included, on random arguments over every path (the argument itself, both
// series, the pseudo-division, large arguments, both signs) and on foreign records.
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/trig.h"
#include "tests/decimal/functions/random_arguments.h"
#include "tests/decimal/functions/reference_trig.h"
#include "tests/decimal/functions/register_file.h"
#include "tests/support/records.h"

namespace {

using random_arguments::random_argument;
using register_file::expect_same_registers;
using Routine = void (*)(const BcdReal*, BcdReal*);

// Runs a record-level routine and its reference on x from the same scrambled register file and
// compares the result and everything left in the registers.
void expect_same_routine(Routine fast, Routine reference, const BcdReal& x, std::uint32_t scramble_key,
                         const char* name)
{
    BcdReal want_result;
    register_file::scramble(scramble_key);
    reference(&x, &want_result);
    const register_file::RegisterFile want = register_file::capture();
    BcdReal got_result;
    register_file::scramble(scramble_key);
    fast(&x, &got_result);
    const std::string what = std::string(name) + " " + record_to_hex(x);
    EXPECT_EQ(record_to_hex(got_result), record_to_hex(want_result)) << "result of " << what;
    register_file::expect_same(register_file::capture(), want, what);
}

// The two reductions and the three cores on one argument, and with `reciprocals` the
// record-level routines built on them.
void expect_same_everywhere(const BcdReal& x, std::uint32_t& scramble_key, bool reciprocals = true)
{
    expect_same_registers(bcd_sin_reduce, reference_trig::sin_reduce, x, ++scramble_key, "sin_reduce");
    expect_same_registers(bcd_tan_reduce, reference_trig::tan_reduce, x, ++scramble_key, "tan_reduce");
    expect_same_registers(bcd_sin_core, reference_trig::sin_core, x, ++scramble_key, "sin");
    expect_same_registers(bcd_cos_core, reference_trig::cos_core, x, ++scramble_key, "cos");
    expect_same_registers(bcd_tan_core, reference_trig::tan_core, x, ++scramble_key, "tan");
    if (!reciprocals) return;
    expect_same_routine(bcd_csc, reference_trig::csc, x, ++scramble_key, "csc");
    expect_same_routine(bcd_sec, reference_trig::sec, x, ++scramble_key, "sec");
    expect_same_routine(bcd_cot, reference_trig::cot, x, ++scramble_key, "cot");
    expect_same_routine(bcd_abs_sin, reference_trig::abs_sin, x, ++scramble_key, "abs_sin");
}

// A multiple of pi/2 (0 ... 7 of them) moved by a random amount of the given exponent: the
// borders of the series near pi/2, of the reductions' folds and of the cosine's shift.
BcdReal near_quarter_turns(std::mt19937_64& rng, int exponent)
{
    const int turns = std::uniform_int_distribution<int>(0, 7)(rng);
    BcdReal x = bcd_const_zero;
    for (int i = 0; i < turns; ++i) bcd_add(&x, &bcd_const_half_pi, &x);
    const BcdReal offset = random_argument(rng, exponent);
    bcd_add(&x, &offset, &x);
    return x;
}

// A record whose mantissa bytes are random (nibbles above 9 included), with a random exponent
// of four random nibbles and random sign bits.
BcdReal foreign_record(std::mt19937_64& rng)
{
    BcdReal x = num("1");
    for (std::uint8_t& byte : x.mantissa) byte = static_cast<std::uint8_t>(rng());
    x.exponent[0] = static_cast<std::uint8_t>(rng() % 2 == 0 ? 0 : rng());
    x.exponent[1] = static_cast<std::uint8_t>(rng());
    x.flags = static_cast<std::uint8_t>(rng() & (bcd_flag_sign | bcd_flag_exp_sign));
    return x;
}

const char* const edge_arguments[] = {
    "0",
    "1",
    "-1",
    "1e-99",
    "1e-100",
    "1e-29",
    "1e-30",
    "0.001",
    "0.000999999999999999999999999999999999999999999999999999999999",
    "0.7853981633974483096156608458198757210492923498437764552440",
    "0.7853981633974483096156608458198757210492923498437764552438",
    "1.999999333333733333047619269841088023241869108536026182863e-3",
    "-8.011180932167720268047704197588093824428091052381778708002e-1",
    "1.5697963267948966192313216916397514420985846996875529104874",
    "1.5717963267948966192313216916397514420985846996875529104874",
    "3.1415926535897932384626433832795028841971693993751058209749",
    "6.2831853071795864769252867665590057683943387987502116419498",
    "9.9999999999999999999999999999999999999999999999999999999999",
    // Reduced angles at the bounds by which the reductions' leading digits decide their folds.
    "1.5",
    "-1.6",
    "3.1",
    "4.6415926535897932384626433832795028841971693993751058209749",
    "4.7415926535897932384626433832795028841971693993751058209749",
    "94",
    "1e58",
    "6.3e58",
    "1e60",
    "-7.5e100",
    "1e9999",
    "1e-9999",
};

TEST(TrigCores, LeaveTheSameRegistersAsTheBytePasses)
{
    std::uint32_t scramble_key = 1;
    for (const char* text : edge_arguments) expect_same_everywhere(num(text), scramble_key);
    expect_same_everywhere(bcd_const_half_pi, scramble_key);
    expect_same_everywhere(bcd_const_max, scramble_key);
    expect_same_everywhere(bcd_const_neg_max, scramble_key);

    std::mt19937_64 rng(314159);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int i = 0; i < 30000; ++i) {
        // Mostly the pseudo-division (exponents 0 ... -3 and moderate arguments that reduce into
        // it), then the series, the identity, the borders near multiples of pi/2, large
        // arguments and foreign records.
        BcdReal x;
        switch (i % 10) {
        case 0:
        case 1:
        case 2: x = random_argument(rng, -pick(0, 3)); break;
        case 3: x = random_argument(rng, pick(1, 2)); break;
        case 4: x = random_argument(rng, -pick(4, 40)); break;
        case 5: x = random_argument(rng, pick(0, 1) ? -pick(41, 130) : -pick(130, 9999)); break;
        case 6:
        case 7: x = near_quarter_turns(rng, -pick(2, 60)); break;
        case 8: x = random_argument(rng, pick(3, 70)); break;
        default: x = foreign_record(rng);
        }
        expect_same_everywhere(x, scramble_key, i % 4 == 0);
        if (HasFailure()) return;
    }
}

}  // namespace
