// The routine dispatch of the record fuzzer, shared with the tests that replay its findings and
// run every routine on many threads: byte 0 of an input selects a record-level routine, bytes
// 1-32 and 33-64 are the records a and b, byte 65 a small integer argument (digit counts, shift
// counts, polynomial degrees); missing bytes are zero. run returns every byte the routine
// produced; unsound_output says whether those bytes break what every routine keeps even for
// records from outside the library.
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

// The routines after the unary and binary ones, in selector order.
enum Other { compare, to_text, to_double, round, short_text, fixed_text, scale_up, scale_down, poly };

inline constexpr int unary_count = sizeof unary_routines / sizeof unary_routines[0];
inline constexpr int binary_count = sizeof binary_routines / sizeof binary_routines[0];
inline constexpr int other_count = poly + 1;

inline constexpr int routine_count = unary_count + binary_count + other_count;

inline std::string bytes_of(const void* p, std::size_t n) { return std::string(static_cast<const char*>(p), n); }

// The input padded with zeros to its 66 bytes, and its two records.
struct Operands {
    std::uint8_t input[66] = {};
    BcdReal a, b;

    Operands(const std::uint8_t* data, std::size_t size)
    {
        std::memcpy(input, data, size < sizeof input ? size : sizeof input);
        std::memcpy(static_cast<void*>(&a), input + 1, sizeof a);
        std::memcpy(static_cast<void*>(&b), input + 33, sizeof b);
    }
};

inline std::string run(const std::uint8_t* data, std::size_t size)
{
    const Operands operands(data, size);
    const std::uint8_t* input = operands.input;
    const BcdReal& a = operands.a;
    BcdReal b = operands.b;
    const int small = input[65];

    BcdReal r;
    BcdText text = {};
    int which = input[0] % routine_count;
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
    case compare: return std::to_string(bcd_cmp(&a, &b));
    case to_text: bcd_to_text(&a, &text); return text.chars;
    case to_double: return std::to_string(bcd_to_double(&a));
    case round: bcd_round(&a, small - 8, &r); break;
    case short_text: bcd_to_short_text(&a, small - 8, &text); return text.chars;
    case fixed_text: bcd_to_fixed_text(&a, small - 8, &text); return text.chars;
    case scale_up:
        r = a;
        bcd_shift_count = input[34];
        bcd_scale_up(&r);
        break;
    case scale_down:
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

// Ways in which a record lies outside the library's contract.
inline constexpr unsigned stray_flag_bits = 1;  // a flag bit the library does not define
inline constexpr unsigned foreign_digit = 2;    // an exponent or mantissa nibble above 9
inline constexpr unsigned unnormalised = 4;     // a non-zero mantissa whose first digit is zero
inline constexpr unsigned unclean_zero = 8;     // a zero mantissa under flags or exponent digits

inline unsigned defects(const BcdReal& r)
{
    constexpr std::uint8_t known = bcd_flag_sign | bcd_flag_exp_sign | bcd_flag_saturated | bcd_flag_invalid;
    unsigned found = (r.flags & ~known) != 0 ? stray_flag_bits : 0;
    for (std::uint8_t byte : r.exponent)
        if ((byte >> 4) > 9 || (byte & 0x0F) > 9) found |= foreign_digit;
    bool zero = true;
    for (std::uint8_t byte : r.mantissa) {
        if ((byte >> 4) > 9 || (byte & 0x0F) > 9) found |= foreign_digit;
        zero = zero && byte == 0;
    }
    if (!zero && (r.mantissa[0] >> 4) == 0) found |= unnormalised;
    if (zero && (r.flags != 0 || r.exponent[0] != 0 || r.exponent[1] != 0)) found |= unclean_zero;
    return found;
}

// Whether `output`, what run gave for the input, breaks what every routine keeps. From operands
// without defects, each record of the result is one without defects or one flagged saturated or
// invalid (a digit shift's result may be unnormalised). From foreign operands, no record of the
// result has a foreign digit or a stray flag bit unless an operand has one; the rest of a foreign
// record may pass through, as a copy or a negation passes it. A text fits the text form's length.
// Returns what is broken, or "" when nothing is.
inline std::string unsound_output(const std::uint8_t* data, std::size_t size, const std::string& output)
{
    const Operands operands(data, size);
    const int which = operands.input[0] % routine_count - unary_count - binary_count;
    if (which == compare || which == to_double) return "";
    if (which == to_text || which == short_text || which == fixed_text)
        return output.size() <= bcd_text_length ? "" : "a text longer than " + std::to_string(bcd_text_length);
    if (output.size() % sizeof(BcdReal) != 0) return "a result of " + std::to_string(output.size()) + " bytes";
    // The digit shifts are register steps: their mantissa need not be normalised.
    const bool shift = which == scale_up || which == scale_down;
    const unsigned given = defects(operands.a) | defects(operands.b);
    const unsigned kept = given == 0 && !shift ? 0u : given | unnormalised | unclean_zero;
    for (std::size_t at = 0; at < output.size(); at += sizeof(BcdReal)) {
        BcdReal r;
        std::memcpy(static_cast<void*>(&r), output.data() + at, sizeof r);
        const bool flagged = (r.flags & (bcd_flag_saturated | bcd_flag_invalid)) != 0;
        const unsigned added = defects(r) & ~kept;
        if (added != 0 && !(flagged && (added & (stray_flag_bits | foreign_digit)) == 0))
            return "result record " + std::to_string(at / sizeof r) + " has defects " + std::to_string(added) +
                   " that the operands (" + std::to_string(given) + ") lack";
    }
    return "";
}

}  // namespace records_dispatch
