// The routine dispatch of the record fuzzer, shared with the regression test that replays its
// findings: byte 0 of an input selects a record-level routine, bytes 1-32 and 33-64 are the
// records a and b, byte 65 a small integer argument (digit counts, shift counts, polynomial
// degrees); missing bytes are zero. Returns every byte the routine produced, so that a replay can
// check that the same input always gives the same output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "decimal/bcd.h"
#include "decimal/core/registers.h"

namespace records_dispatch {

using Unary = void (*)(const BcdReal*, BcdReal*);
using Binary = void (*)(const BcdReal*, const BcdReal*, BcdReal*);

inline constexpr Unary unary_routines[] = {
    bcd_neg,  bcd_abs,  bcd_neg_abs, bcd_trunc, bcd_frac,     bcd_sqrt,  bcd_sin,   bcd_cos,   bcd_tan,  bcd_csc,
    bcd_sec,  bcd_cot,  bcd_abs_sin, bcd_log,   bcd_exponent, bcd_exp,   bcd_sinh,  bcd_cosh,  bcd_tanh, bcd_coth,
    bcd_csch, bcd_sech, bcd_asinh,   bcd_acosh, bcd_atanh,    bcd_acsch, bcd_asech, bcd_acoth, bcd_atan, bcd_acot,
    bcd_asin, bcd_acos, bcd_acsc,    bcd_asec,  bcd_lgamma,   bcd_log10, bcd_pow10, bcd_copy,
};

inline constexpr Binary binary_routines[] = {
    bcd_add, bcd_sub, bcd_mul, bcd_div, bcd_max, bcd_min, bcd_pow, bcd_polar_angle, bcd_hypot,
};

inline constexpr int unary_count = sizeof unary_routines / sizeof unary_routines[0];
inline constexpr int binary_count = sizeof binary_routines / sizeof binary_routines[0];
inline constexpr int other_count = 9;

inline std::string bytes_of(const void* p, std::size_t n) { return std::string(static_cast<const char*>(p), n); }

inline std::string run(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t input[66] = {};
    std::memcpy(input, data, size < sizeof input ? size : sizeof input);
    BcdReal a;
    BcdReal b;
    std::memcpy(static_cast<void*>(&a), input + 1, sizeof a);
    std::memcpy(static_cast<void*>(&b), input + 33, sizeof b);
    const int small = input[65];

    BcdReal r;
    BcdText text = {};
    int which = input[0] % (unary_count + binary_count + other_count);
    if (which < unary_count) {
        unary_routines[which](&a, &r);
        BcdReal in_place = a;  // the result may be the operand itself
        unary_routines[which](&in_place, &in_place);
        return bytes_of(&r, sizeof r) + bytes_of(&in_place, sizeof in_place);
    }
    which -= unary_count;
    if (which < binary_count) {
        binary_routines[which](&a, &b, &r);
        BcdReal in_place = b;
        binary_routines[which](&a, &in_place, &in_place);
        return bytes_of(&r, sizeof r) + bytes_of(&in_place, sizeof in_place);
    }
    which -= binary_count;
    switch (which) {
    case 0: return std::to_string(bcd_cmp(&a, &b));
    case 1: bcd_to_text(&a, &text); return text.chars;
    case 2: return std::to_string(bcd_to_double(&a));
    case 3: bcd_round(&a, small - 8, &r); break;
    case 4: bcd_to_short_text(&a, small - 8, &text); return text.chars;
    case 5: bcd_to_fixed_text(&a, small - 8, &text); return text.chars;
    case 6:
        r = a;
        bcd_shift_count = input[34];
        bcd_scale_up(&r);
        break;
    case 7:
        r = a;
        bcd_shift_count = input[34];
        bcd_scale_down(&r);
        break;
    default: {
        // A polynomial of up to 20 coefficients, a and b in turn.
        BcdReal coefficients[20];
        for (int i = 0; i < 20; ++i) coefficients[i] = (i % 2 == 0) ? a : b;
        bcd_poly(coefficients, &b, &r, small % 20);
        break;
    }
    }
    return bytes_of(&r, sizeof r);
}

}  // namespace records_dispatch
