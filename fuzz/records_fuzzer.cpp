// Runs every record-level routine of the library on arbitrary 32-byte records, normalised or not.
// A record outside the routines' contract may give any value, but never an out-of-bounds access,
// undefined behaviour or a hang (libFuzzer's -timeout catches the last).
//
// Input: byte 0 selects the routine, bytes 1-32 and 33-64 are the records a and b, byte 65 is a
// small integer argument (digit counts, shift counts, polynomial degrees). Missing bytes are zero.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decimal/bcd.h"

namespace {

using Unary = void (*)(const BcdReal*, BcdReal*);
using Binary = void (*)(const BcdReal*, const BcdReal*, BcdReal*);

constexpr Unary unary_routines[] = {
    bcd_neg,   bcd_abs,   bcd_neg_abs, bcd_trunc, bcd_frac,  bcd_sqrt,  bcd_sin,   bcd_cos,
    bcd_tan,   bcd_csc,   bcd_sec,     bcd_cot,   bcd_abs_sin, bcd_log, bcd_exponent, bcd_exp,
    bcd_sinh,  bcd_cosh,  bcd_tanh,    bcd_coth,  bcd_csch,  bcd_sech,  bcd_asinh, bcd_acosh,
    bcd_atanh, bcd_acsch, bcd_asech,   bcd_acoth, bcd_atan,  bcd_acot,  bcd_asin,  bcd_acos,
    bcd_acsc,  bcd_asec,  bcd_lgamma,  bcd_log10, bcd_pow10, bcd_copy,
};

constexpr Binary binary_routines[] = {
    bcd_add, bcd_sub, bcd_mul, bcd_div, bcd_max, bcd_min, bcd_pow, bcd_polar_angle, bcd_hypot,
};

constexpr int unary_count = sizeof unary_routines / sizeof unary_routines[0];
constexpr int binary_count = sizeof binary_routines / sizeof binary_routines[0];
constexpr int other_count = 9;

BcdReal record_at(const std::uint8_t* bytes)
{
    BcdReal value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Traps unless a text form ends where it must.
void check_terminated(const BcdText& text)
{
    if (std::memchr(text.chars, '\0', sizeof text.chars) == nullptr) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t input[66] = {};
    std::memcpy(input, data, size < sizeof input ? size : sizeof input);
    const BcdReal a = record_at(input + 1);
    const BcdReal b = record_at(input + 33);
    const int small = input[65];

    BcdReal r;
    BcdText text;
    int which = input[0] % (unary_count + binary_count + other_count);
    if (which < unary_count) {
        unary_routines[which](&a, &r);
        BcdReal in_place = a;  // the result may be the operand itself
        unary_routines[which](&in_place, &in_place);
        return 0;
    }
    which -= unary_count;
    if (which < binary_count) {
        binary_routines[which](&a, &b, &r);
        BcdReal in_place = b;
        binary_routines[which](&a, &in_place, &in_place);
        return 0;
    }
    which -= binary_count;
    switch (which) {
    case 0: (void)bcd_cmp(&a, &b); break;
    case 1: bcd_to_text(&a, &text); check_terminated(text); break;
    case 2: (void)bcd_to_double(&a); break;
    case 3: bcd_round(&a, small - 8, &r); break;
    case 4: bcd_to_short_text(&a, small - 8, &text); check_terminated(text); break;
    case 5: bcd_to_fixed_text(&a, small - 8, &text); check_terminated(text); break;
    case 6: r = a; bcd_shift_count = input[34]; bcd_scale_up(&r); break;
    case 7: r = a; bcd_shift_count = input[34]; bcd_scale_down(&r); break;
    default: {
        // A polynomial of up to 20 coefficients, each record taken from the input in turn.
        BcdReal coefficients[20];
        for (int i = 0; i < 20; ++i) coefficients[i] = (i % 2 == 0) ? a : b;
        bcd_poly(coefficients, &b, &r, small % 20);
        break;
    }
    }
    return 0;
}
