// Reference form of the exponential's core for the tests: the same register steps as the
// library's core and its pseudo-multiplication on 40-byte digit strings (reference_fixed.h),
// which the library's routine must reproduce byte for byte, registers and wide buffers included.
#pragma once

#include <cstdint>
#include <cstring>

#include "decimal/core/compare.h"
#include "decimal/core/divide.h"
#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/format/record_fields.h"
#include "decimal/functions/function_tables.h"
#include "tests/decimal/functions/reference_fixed.h"

namespace reference {

// The integer digit is nibble 1, place f nibble f + 1. r holds 68 nibbles, P 67; the head of P
// that is shifted ends at place 59 (nibble 60).
inline void exp_pseudo_multiplication(const BcdReal& r_record, int first, std::uint8_t* mantissa)
{
    using namespace reference_fixed;
    Fixed<40> r = placed<40>(r_record.mantissa, first, 68);
    Fixed<40> p{};
    set_nibble(p, 1, 1);
    Fixed<40> shifted{};
    for (int i = 0; i <= 58; ++i) {
        const Fixed<40> row = ln1p_row<40>(bcd_ln1p_table[i]);
        for (int passes = 0; passes < 64 && std::memcmp(r.data(), row.data(), 40) >= 0; ++passes) {
            sub(r, row);
            Fixed<40> head = p;
            clear_from(head, 61);
            shifted = shifted_right(head, i);
            clear_from(shifted, 67);
            add(p, shifted);
        }
    }
    std::memcpy(bcd_wide1, r.data(), 40);
    std::memcpy(bcd_wide3, shifted.data(), 40);
    Fixed<40> five{};
    set_nibble(five, 59, 5);
    add(p, five);
    std::memcpy(bcd_wide2, p.data(), 40);
    take(p, 1, mantissa);
}

inline void exp_core()
{
    using bcd_field::is_zero;
    if (is_zero(bcd_reg_a)) {
        bcd_reg_r = bcd_const_one;
        return;
    }
    bcd_exp_negative = static_cast<std::uint8_t>(bcd_reg_a.flags & bcd_flag_sign);
    bcd_reg_a.flags = static_cast<std::uint8_t>(bcd_reg_a.flags & ~bcd_flag_sign);
    bcd_reg_t1 = bcd_reg_a;
    bcd_reg_a = bcd_const_ln10;
    bcd_reg_b = bcd_reg_t1;
    bcd_div_core();
    const BcdReal q = bcd_reg_r;
    bcd_reg_a = q;
    bcd_trunc_core();
    bcd_reg_t3 = bcd_reg_r;
    bcd_reg_a = q;
    bcd_frac_core();
    bcd_reg_a = bcd_reg_r;
    bcd_reg_b = bcd_const_ln10;
    bcd_mul_core();

    const BcdReal& k = bcd_reg_t3;
    if (!is_zero(k) && !(k.flags & bcd_flag_exp_sign) && (k.exponent[0] != 0 || k.exponent[1] >= 0x04)) {
        bcd_reg_r = bcd_exp_negative ? bcd_const_zero : bcd_const_max;
        return;
    }
    int first = 1;
    if (bcd_reg_r.flags & bcd_flag_exp_sign)
        first = 1 + 100 * bcd_byte_to_bin(bcd_reg_r.exponent[0]) + bcd_byte_to_bin(bcd_reg_r.exponent[1]);
    BcdReal result;
    exp_pseudo_multiplication(bcd_reg_r, first, result.mantissa);
    if (!is_zero(k)) {
        const int count = bcd_byte_to_bin(k.exponent[1]) + 1;
        int value = 0;
        for (int d = 0; d < count; ++d)
            value = 10 * value + (d % 2 == 0 ? k.mantissa[d / 2] >> 4 : k.mantissa[d / 2] & 15);
        result.exponent[0] = bcd_bin_to_byte(value / 100);
        result.exponent[1] = bcd_bin_to_byte(value % 100);
    }
    if (bcd_exp_negative) {
        if (result.exponent[0] == 0x99 && result.exponent[1] == 0x99) {
            bcd_reg_r = bcd_const_zero;
            return;
        }
        bcd_reg_a = result;
        bcd_reg_b = bcd_const_one;
        bcd_div_core();
        return;
    }
    bcd_reg_r = result;
}

}  // namespace reference
