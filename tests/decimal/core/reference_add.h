// The addition core written byte by byte, exactly as the register algorithm reads: operands in
// A and B, the 62-digit window in bytes 1-32 of wide buffers 1 and 2, decimal carry and borrow
// per byte, one-digit shifts. The fast addition in decimal/core/add.cpp must leave the same R,
// A, B, bcd_exp_delta and bcd_shift_count on every input.
#pragma once

#include <cstdint>
#include <cstring>

#include "decimal/core/add.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "tests/decimal/core/reference_bytes.h"

namespace reference_add {

inline constexpr int mantissa_digits = 58;
// Byte 1 takes the carry digit, bytes 2-30 the 58 mantissa digits, and bytes 31-32 four guard
// digits.
inline constexpr int window_last = 32;

using reference_bytes::add_byte;
using reference_bytes::sub_byte;

// R's exponent raised by one after a carry, in BCD on the record's two exponent bytes.
inline void raise_exponent()
{
    std::uint8_t* e = bcd_reg_r.exponent;
    int carry = 0;
    // With a negative exponent the magnitude falls instead: -100 becomes -99, the borrow passing
    // from the low byte to the high one.
    if (bcd_reg_r.flags & bcd_flag_exp_sign) {
        int borrow = 0;
        e[1] = sub_byte(e[1], 0x01, borrow);
        e[0] = sub_byte(e[0], 0x00, borrow);
        // Exponent zero is kept without its sign flag, so -1 raised gives plain 0.
        if (e[0] == 0 && e[1] == 0) bcd_reg_r.flags &= static_cast<std::uint8_t>(~bcd_flag_exp_sign);
        return;
    }
    e[1] = add_byte(e[1], 0x01, carry);
    e[0] = add_byte(e[0], 0x00, carry);
    if (carry) bcd_reg_r = bcd_reg_r.flags & bcd_flag_sign ? bcd_const_neg_max : bcd_const_max;
}

// R's exponent lowered by k (k < 58) after normalisation.
inline void lower_exponent(int k)
{
    std::uint8_t* e = bcd_reg_r.exponent;
    const std::uint8_t kb = bin_to_bcd_table[k];
    if (bcd_reg_r.flags & bcd_flag_exp_sign) {
        int carry = 0;
        e[1] = add_byte(e[1], kb, carry);
        e[0] = add_byte(e[0], 0x00, carry);
        // The magnitude has passed 9999 below zero, so the whole result is flushed to zero.
        if (carry) bcd_reg_r = bcd_const_zero;
        return;
    }
    // Packed BCD bytes order like the numbers they hold, so a plain comparison tells whether the
    // exponent stays at or above zero.
    if (e[0] != 0 || e[1] >= kb) {
        int borrow = 0;
        e[1] = sub_byte(e[1], kb, borrow);
        e[0] = sub_byte(e[0], 0x00, borrow);
        return;
    }
    // The exponent crosses zero: 3 lowered by 5 is stored as 5 - 3 = 2 with the sign flag set. The
    // high byte is already zero here.
    int borrow = 0;
    e[1] = sub_byte(kb, e[1], borrow);
    bcd_reg_r.flags |= bcd_flag_exp_sign;
}

// Lays A at the window's start and B d digits further right, d / 2 whole bytes by the copy and an
// odd digit by the shift. Needs d < 58.
inline void align(int d)
{
    std::memset(bcd_wide1, 0, bcd_wide_size);
    std::memset(bcd_wide2, 0, bcd_wide_size);
    std::memcpy(bcd_wide1 + 2, bcd_reg_a.mantissa, 29);
    std::memcpy(bcd_wide2 + 2 + d / 2, bcd_reg_b.mantissa, 29);
    if (d & 1) bcd_shift_right_digit(bcd_wide2 + 2, window_last - 2);
}

// Leaves A - B in wide buffer 2, over the aligned B, and returns true if B was the larger. A
// second attempt therefore needs align() again.
inline bool subtract_window()
{
    int borrow = 0;
    for (int i = window_last; i >= 2; --i) bcd_wide2[i] = sub_byte(bcd_wide1[i], bcd_wide2[i], borrow);
    return borrow != 0;
}

inline void add_core()
{
    if (bcd_reg_a.mantissa[0] == 0) {
        bcd_reg_r = bcd_reg_b;
    } else if (bcd_reg_b.mantissa[0] == 0) {
        bcd_reg_r = bcd_reg_a;
    } else {
        const bool a_negative = bcd_reg_a.flags & bcd_flag_exp_sign;
        const bool b_negative = bcd_reg_b.flags & bcd_flag_exp_sign;
        bool carry = false;
        if (!a_negative && !b_negative) {
            if (!bcd_exp_sub()) bcd_swap_operands();
        } else if (!a_negative) {
            carry = bcd_exp_add();
        } else if (!b_negative) {
            bcd_swap_operands();
            carry = bcd_exp_add();
        } else if (bcd_exp_sub()) {
            // Both exponents are negative, so the larger magnitude is the smaller exponent and the
            // swap condition is the reverse of the positive case.
            bcd_swap_operands();
        }
        // A gap of 100 or more, or a carry out of the exponent sum, counts as 58. From there on B
        // is ignored and R is A unchanged.
        const int d = bcd_exp_delta[0] != 0 || carry ? mantissa_digits : bcd_to_bin_table[bcd_exp_delta[1]];
        if (d >= mantissa_digits) {
            bcd_reg_r = bcd_reg_a;
        } else {
            align(d);
            if ((bcd_reg_a.flags ^ bcd_reg_b.flags) & bcd_flag_sign) {
                if (subtract_window()) {
                    // With normalised mantissas a borrow arises only at d = 0, so the gap still
                    // holds after the swap. R then takes its sign from the operand of larger
                    // magnitude.
                    bcd_swap_operands();
                    align(d);
                    subtract_window();
                }
                int k = 0;
                while ((bcd_wide2[2] >> 4) == 0 && k < mantissa_digits) {
                    bcd_shift_left_digit(bcd_wide2 + 2, window_last - 2);
                    ++k;
                }
                bcd_shift_count = static_cast<std::uint8_t>(k);
                // A difference whose first 58 digits are all zero gives the zero constant, with
                // the shift count left at 58.
                if (k == mantissa_digits) {
                    bcd_reg_r = bcd_const_zero;
                } else {
                    bcd_reg_r = bcd_reg_a;
                    std::memcpy(bcd_reg_r.mantissa, bcd_wide2 + 2, 29);
                    if (k) lower_exponent(k);
                }
            } else {
                int c = 0;
                // Runs down to byte 1 to catch the carry: leading digits 5 + 7 leave 1 there and 2
                // in byte 2, and the right shift brings the 1 back into the mantissa.
                for (int i = window_last; i >= 1; --i) bcd_wide2[i] = add_byte(bcd_wide1[i], bcd_wide2[i], c);
                bcd_shift_count = 0;
                if (bcd_wide2[1] != 0) {
                    bcd_shift_right_digit(bcd_wide2 + 1, window_last - 2);
                    bcd_shift_count = 1;
                }
                bcd_reg_r = bcd_reg_a;
                // The guard digits are dropped without rounding.
                std::memcpy(bcd_reg_r.mantissa, bcd_wide2 + 2, 29);
                if (bcd_shift_count) raise_exponent();
            }
        }
    }
    if (bcd_reg_r.mantissa[0] == 0) bcd_reg_r = bcd_const_zero;
}

}  // namespace reference_add
