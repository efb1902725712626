// The arc tangent and arc sine cores written byte by byte: the series, the reciprocal and the
// pseudo-division that walks its packed digits one byte at a time in the four wide buffers. The
// fast cores in decimal/functions/invtrig.cpp must leave the same register file on every input.
#pragma once

#include <cstdint>
#include <cstring>

#include "decimal/core/add.h"
#include "decimal/core/compare.h"
#include "decimal/core/divide.h"
#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/function_tables.h"
#include "decimal/functions/sqrt.h"

namespace reference_invtrig {

inline constexpr std::uint8_t state_negative = 0x80;
inline constexpr std::uint8_t state_reciprocal = 0x01;

// Buffer layout: the units digit of theta (wide1), Y (wide2) and X (wide3) is the high nibble
// of byte 2; Y is compared and reduced over bytes 1-33, X grows over bytes 1-34, the copy of Y
// (wide4) is taken from Y's bytes 1-32.
inline constexpr int units_byte = 2;
inline constexpr int first_byte = 1;
inline constexpr int y_last_byte = 33;
inline constexpr int x_last_byte = 34;
inline constexpr int copy_last_byte = 32;
inline constexpr int copy_bytes = copy_last_byte - first_byte + 1;

inline bool is_zero(const BcdReal& v) { return v.mantissa[0] == 0; }

inline BcdReal negated(BcdReal v)
{
    if (!is_zero(v)) v.flags ^= bcd_flag_sign;
    return v;
}

inline int exponent_of(const BcdReal& v)
{
    const int e = bcd_byte_to_bin(v.exponent[0]) * 100 + bcd_byte_to_bin(v.exponent[1]);
    return (v.flags & bcd_flag_exp_sign) ? -e : e;
}

inline BcdReal add(const BcdReal& a, const BcdReal& b)
{
    bcd_reg_a = a;
    bcd_reg_b = b;
    bcd_add_core();
    return bcd_reg_r;
}

inline BcdReal mul(const BcdReal& a, const BcdReal& b)
{
    bcd_reg_a = a;
    bcd_reg_b = b;
    bcd_mul_core();
    return bcd_reg_r;
}

inline BcdReal quotient(const BcdReal& dividend, const BcdReal& divisor)
{
    bcd_reg_a = divisor;
    bcd_reg_b = dividend;
    bcd_div_core();
    return bcd_reg_r;
}

inline int add_bytes(std::uint8_t* dst, const std::uint8_t* src, int n)
{
    int carry = 0;
    for (int i = n - 1; i >= 0; --i) {
        int low = (dst[i] & 0x0F) + (src[i] & 0x0F) + carry;
        carry = low > 9;
        if (carry) low -= 10;
        int high = (dst[i] >> 4) + (src[i] >> 4) + carry;
        carry = high > 9;
        if (carry) high -= 10;
        dst[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return carry;
}

inline int subtract_bytes(std::uint8_t* dst, const std::uint8_t* src, int n)
{
    int borrow = 0;
    for (int i = n - 1; i >= 0; --i) {
        int low = (dst[i] & 0x0F) - (src[i] & 0x0F) - borrow;
        borrow = low < 0;
        if (borrow) low += 10;
        int high = (dst[i] >> 4) - (src[i] >> 4) - borrow;
        borrow = high < 0;
        if (borrow) high += 10;
        dst[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return borrow;
}

// atan a, 0 < a < 0.01: a - a^3/3 + ... - a^27/27 in Horner form (a in T1, a*a in T2).
inline BcdReal atan_series(const BcdReal& a)
{
    bcd_reg_t1 = a;
    bcd_reg_t2 = mul(a, a);
    BcdReal p = mul(negated(bcd_odd_reciprocals[13]), bcd_reg_t2);
    for (int j = 12; j >= 1; --j) {
        const BcdReal& c = bcd_odd_reciprocals[j];
        p = add(j % 2 == 0 ? c : negated(c), p);
        p = mul(p, bcd_reg_t2);
    }
    p = add(bcd_const_one, p);
    return mul(bcd_reg_t1, p);
}

// atan a, 0.01 <= a < 10 (exponent e = 0, -1 or -2): the vector (1, a) turned by atan(10^-k).
inline BcdReal atan_pseudo_division(const BcdReal& a, int e)
{
    std::uint8_t* theta = bcd_wide1;
    std::uint8_t* y = bcd_wide2;
    std::uint8_t* x = bcd_wide3;
    std::uint8_t* y_copy = bcd_wide4;
    std::memset(theta, 0, bcd_wide_size);
    std::memset(y, 0, bcd_wide_size);
    std::memset(x, 0, bcd_wide_size);
    std::memset(y_copy, 0, bcd_wide_size);
    std::memcpy(y + units_byte, a.mantissa, sizeof a.mantissa);
    for (int i = 0; i < -e; ++i) bcd_shift_right_digit(y + units_byte, y_last_byte - units_byte);
    x[units_byte] = 0x10;

    const int span = y_last_byte - first_byte + 1;
    for (int k = 0; k < 59; ++k) {
        bcd_loop_count = static_cast<std::uint8_t>(k);
        while (std::memcmp(y + first_byte, x + first_byte, span) >= 0) {
            std::memset(y_copy, 0, bcd_wide_size);
            const int start = first_byte + k;
            if (start <= x_last_byte) {
                const int n = start + copy_bytes - 1 <= x_last_byte ? copy_bytes : x_last_byte - start + 1;
                std::memcpy(y_copy + start, y + first_byte, n);
            }
            subtract_bytes(y + first_byte, x + first_byte, span);
            add_bytes(x + first_byte, y_copy + first_byte, x_last_byte - first_byte + 1);
            add_bytes(theta + units_byte, bcd_atan_table[k], 32);
        }
        bcd_shift_left_digit(y, bcd_wide_size - 1);
    }

    int shifts = 0;
    while ((theta[units_byte] >> 4) == 0 && shifts < 59) {
        bcd_shift_left_digit(theta + units_byte, x_last_byte - units_byte);
        ++shifts;
    }
    BcdReal r;
    std::memcpy(r.mantissa, theta + units_byte, sizeof r.mantissa);
    if (shifts > 0) {
        r.flags = bcd_flag_exp_sign;
        r.exponent[1] = bcd_bin_to_byte(shifts);
    }
    return r;
}

// R = atan A, as bcd_atan_core.
inline void atan_core()
{
    if (is_zero(bcd_reg_a)) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    bcd_atan_state = (bcd_reg_a.flags & bcd_flag_sign) ? state_negative : 0;
    BcdReal a = bcd_reg_a;
    a.flags &= static_cast<std::uint8_t>(~bcd_flag_sign);
    if (exponent_of(a) >= 1) {
        bcd_atan_state |= state_reciprocal;
        a = quotient(bcd_const_one, a);
    }
    const bool reciprocal = (bcd_atan_state & state_reciprocal) != 0;
    const int e = exponent_of(a);
    BcdReal theta;
    if (e <= -58 || is_zero(a)) {
        theta = reciprocal ? bcd_const_half_pi : a;
    } else {
        theta = e <= -3 ? atan_series(a) : atan_pseudo_division(a, e);
        if (reciprocal) theta = add(negated(theta), bcd_const_half_pi);
    }
    if (bcd_atan_state & state_negative) theta.flags |= bcd_flag_sign;
    bcd_reg_r = theta;
}

// R = asin A, as bcd_asin_core.
inline void asin_core()
{
    static BcdReal x;
    x = bcd_reg_a;
    if (is_zero(x)) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    bcd_reg_a = x;
    bcd_reg_a.flags &= static_cast<std::uint8_t>(~bcd_flag_sign);
    bcd_reg_b = bcd_const_one;
    const int order = bcd_cmp_core();
    if (order > 0) {
        bcd_reg_r = bcd_const_zero;
        bcd_reg_r.flags = bcd_flag_invalid;
        return;
    }
    if (order == 0) {
        bcd_reg_r = bcd_const_half_pi;
        bcd_reg_r.flags |= x.flags & bcd_flag_sign;
        return;
    }
    bcd_reg_a = add(bcd_const_one, negated(mul(x, x)));
    bcd_sqrt_core();
    bcd_reg_a = quotient(x, bcd_reg_r);
    atan_core();
}

}  // namespace reference_invtrig
