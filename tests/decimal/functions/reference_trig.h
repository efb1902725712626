// The tangent's pseudo-division written byte by byte on the wide buffers, one packed byte (two
// digits) at a time, and the sine, cosine and tangent cores (with csc, sec, cot and |sin|) built
// on it from the reductions written out step by step and the library's series and core
// arithmetic. The fast routines must leave the same result, registers, wide buffers and work
// bytes on every argument.
#pragma once

#include <cstdint>
#include <cstring>

#include "decimal/core/add.h"
#include "decimal/core/compare.h"
#include "decimal/core/divide.h"
#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/format/record_fields.h"
#include "decimal/functions/core_steps.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/function_tables.h"

namespace reference_trig {

// theta: bcd_wide1 bytes 2-34 (entry byte i on byte 2 + i); x: bcd_wide3, units at position 3;
// stored y: bcd_wide2, units at position 63 before the first row.
inline constexpr int theta_first = 2;
inline constexpr int theta_bytes = 33;
inline constexpr int theta_addback_bytes = 31;
inline constexpr int x_last = 32;
inline constexpr int y_window = 32;

inline bool sub_bytes(std::uint8_t* dst, const std::uint8_t* src, int n)
{
    int borrow = 0;
    for (int i = n - 1; i >= 0; --i) {
        const int v = bcd_byte_to_bin(dst[i]) - bcd_byte_to_bin(src[i]) - borrow;
        borrow = v < 0;
        dst[i] = bcd_bin_to_byte(v + (borrow ? 100 : 0));
    }
    return borrow != 0;
}

inline int add_bytes(std::uint8_t* dst, const std::uint8_t* src, int n)
{
    int carry = 0;
    for (int i = n - 1; i >= 0; --i) {
        const int v = bcd_byte_to_bin(dst[i]) + bcd_byte_to_bin(src[i]) + carry;
        carry = v >= 100;
        dst[i] = bcd_bin_to_byte(v - (carry ? 100 : 0));
    }
    return carry;
}

// (x + iy) times (1 + i 10^-k), every part from the old values: the shifted y goes to wide4 (the
// bytes 0-32 that x takes; the rest of wide4 is zero), the stored y gains x (a carry runs on up
// to byte 1), x loses the shifted y.
inline void rotate(int k)
{
    const int s = 63 - k;
    std::memset(bcd_wide4, 0, bcd_wide_size);
    std::memcpy(bcd_wide4 + (66 - s) / 2, bcd_wide2 + s / 2, y_window);
    std::memset(bcd_wide4 + x_last + 1, 0, bcd_wide_size - x_last - 1);

    int carry = add_bytes(bcd_wide2 + 31, bcd_wide3 + 1, 33);
    for (int i = 30; i >= 1 && carry; --i) {
        const int v = bcd_byte_to_bin(bcd_wide2[i]) + 1;
        carry = v >= 100;
        bcd_wide2[i] = bcd_bin_to_byte(v - (carry ? 100 : 0));
    }

    sub_bytes(bcd_wide3, bcd_wide4, x_last + 1);
}

// As bcd_tan_pseudo, on the buffers prepared by bcd_tan_pseudo_setup.
inline void tan_pseudo()
{
    std::uint8_t* theta = bcd_wide1 + theta_first;
    for (bcd_loop_count = 0; bcd_loop_count < 59; ++bcd_loop_count) {
        const int k = bcd_loop_count;
        bcd_pseudo_shift = static_cast<std::uint8_t>(63 - k);
        std::uint8_t entry[theta_bytes];
        std::memcpy(entry, bcd_atan_table[k], 32);
        entry[32] = bcd_atan_table[k + 1][0];
        while (!sub_bytes(theta, entry, theta_bytes)) rotate(k);
        if (!add_bytes(theta, entry, theta_addback_bytes)) std::memset(bcd_wide1, 0, bcd_wide_size);
        bcd_shift_left_digit(bcd_wide2, bcd_wide_size - 1);
    }
}

// The register steps of the cores (A <- x, B <- y, one core) are the library's own.
using bcd_step::load_add;
using bcd_step::load_div;
using bcd_step::load_mul;

inline BcdReal negated(BcdReal v)
{
    v.flags ^= bcd_flag_sign;
    return v;
}

inline bool is_zero(const BcdReal& v) { return v.mantissa[0] == 0; }

// Term count of a series: the first threshold the exponent magnitude reaches, else the last row.
inline int terms(const int (*rows)[2], int count, int magnitude)
{
    for (int i = 0; i < count; ++i)
        if (magnitude >= rows[i][0]) return rows[i][1];
    return rows[count - 1][1];
}

inline constexpr int sin_terms[][2] = {{20, 2}, {16, 3}, {10, 4}, {7, 5}, {4, 6}};
inline constexpr int sin_near_half_pi_terms[][2] = {{15, 2}, {10, 3}, {8, 4}, {6, 5}, {4, 6}};
inline constexpr int tan_terms[][2] = {{15, 2}, {10, 3}, {8, 4}, {6, 5}, {5, 6}, {4, 7}};
inline constexpr int tan_near_half_pi_terms[][2] = {{20, 2}, {15, 3}, {10, 4}, {6, 5}, {4, 6}};

// The sine's reduction, every step as written: x' = frac(x / 2 pi) x 2 pi with its sign taken
// off, then sin(x' - pi) = -sin x' when the truncating x' - pi is not negative, and
// sin(pi - x') = sin x' when the comparison with pi/2 is not below.
inline void sin_reduce()
{
    bcd_reg_b = bcd_reg_a;
    bcd_reg_a = bcd_const_two_pi;
    bcd_div_core();
    bcd_reg_a = bcd_reg_r;
    bcd_frac_core();
    load_mul(bcd_reg_r, bcd_const_two_pi);
    bcd_trig_sign = bcd_reg_r.flags & bcd_flag_sign;
    bcd_reg_r.flags &= static_cast<std::uint8_t>(~bcd_flag_sign);
    bcd_reg_t1 = bcd_reg_r;
    load_add(bcd_reg_t1, negated(bcd_const_pi));
    if (!(bcd_reg_r.flags & bcd_flag_sign)) {
        bcd_reg_t1 = bcd_reg_r;
        bcd_trig_sign ^= bcd_flag_sign;
    }
    bcd_reg_a = bcd_reg_t1;
    bcd_reg_b = bcd_const_half_pi;
    if (bcd_cmp_core() >= 0) {
        load_add(bcd_const_pi, negated(bcd_reg_t1));
        bcd_reg_t1 = bcd_reg_r;
    }
    bcd_reg_a = bcd_reg_t1;
}

// The tangent's reduction, every step as written: x' = pi x frac(x / pi), then tan(x' + pi) =
// tan x' for a negative x', and tan(pi - x') = -tan x' when the comparison with pi/2 is not below.
inline void tan_reduce()
{
    bcd_reg_b = bcd_reg_a;
    bcd_reg_a = bcd_const_pi;
    bcd_div_core();
    bcd_reg_a = bcd_reg_r;
    bcd_frac_core();
    load_mul(bcd_const_pi, bcd_reg_r);
    bcd_reg_t1 = bcd_reg_r;
    if (bcd_reg_t1.flags & bcd_flag_sign) {
        load_add(bcd_reg_t1, bcd_const_pi);
        bcd_reg_r.flags &= static_cast<std::uint8_t>(~bcd_flag_sign);
        bcd_reg_t1 = bcd_reg_r;
    }
    bcd_reg_a = bcd_reg_t1;
    bcd_reg_b = bcd_const_half_pi;
    if (bcd_cmp_core() >= 0) {
        bcd_trig_sign = bcd_flag_sign;
        load_add(bcd_const_pi, negated(bcd_reg_t1));
        bcd_reg_t1 = bcd_reg_r;
    } else {
        bcd_trig_sign = 0;
    }
    bcd_reg_a = bcd_reg_t1;
}

// The sine (tangent = false) or tangent of A: zero tests, reduction, then the argument itself,
// the small-angle series, the series of pi/2 - a, or the pseudo-division.
inline void sin_or_tan_core(bool tangent)
{
    if (is_zero(bcd_reg_a)) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    if (tangent)
        tan_reduce();
    else
        sin_reduce();
    if (is_zero(bcd_reg_a)) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    const int tiny = (bcd_reg_a.flags & bcd_flag_exp_sign) ? bcd_field::table_exponent_magnitude(bcd_reg_a) : -1;
    if (tiny >= (tangent ? 30 : 100)) {
        bcd_reg_r = bcd_reg_a;
        bcd_reg_r.flags |= bcd_trig_sign;
        return;
    }
    if (tiny >= 4) {
        if (tangent) {
            bcd_tan_series_eval(terms(tan_terms, 6, tiny));
            bcd_reg_r.flags |= bcd_trig_sign;
        } else {
            bcd_reg_a.flags |= bcd_trig_sign;
            bcd_sin_series_eval(terms(sin_terms, 5, tiny));
        }
        return;
    }
    bcd_reg_t1 = bcd_reg_a;
    load_add(bcd_const_half_pi, negated(bcd_reg_a));
    const int distance = bcd_field::low_exponent(bcd_reg_r);
    if (distance >= 4) {
        bcd_reg_a = bcd_reg_r;
        if (tangent)
            bcd_cot_series_eval(terms(tan_near_half_pi_terms, 5, distance));
        else
            bcd_cos_series_eval(terms(sin_near_half_pi_terms, 5, distance));
        bcd_reg_r.flags |= bcd_trig_sign;
        return;
    }
    bcd_reg_a = bcd_reg_t1;
    bcd_tan_pseudo_setup();
    tan_pseudo();
    bcd_tan_pseudo_result(&bcd_reg_t1, &bcd_reg_t2);
    load_div(bcd_reg_t1, bcd_reg_t2);
    if (!tangent) {
        // sin = t / sqrt(1 + t^2)
        bcd_reg_t1 = bcd_reg_r;
        load_mul(bcd_reg_t1, bcd_reg_t1);
        load_add(bcd_const_one, bcd_reg_r);
        bcd_reg_a = bcd_reg_r;
        bcd_sqrt_core();
        load_div(bcd_reg_r, bcd_reg_t1);
    }
    bcd_reg_r.flags |= bcd_trig_sign;
}

inline void sin_core() { sin_or_tan_core(false); }
inline void tan_core() { sin_or_tan_core(true); }

// cos a = sin(a + pi/2).
inline void cos_core()
{
    bcd_reg_b = bcd_const_half_pi;
    bcd_add_core();
    bcd_reg_a = bcd_reg_r;
    sin_core();
}

// The record-level reciprocals: csc and cot of zero and sec of a zero cosine are bcd_const_max,
// everything else 1 over the core's result; |sin| = sqrt(t / (1/t + t)).
inline void csc(const BcdReal* a, BcdReal* r)
{
    if (is_zero(*a)) {
        *r = bcd_const_max;
        return;
    }
    bcd_reg_a = *a;
    sin_core();
    load_div(bcd_reg_r, bcd_const_one);
    *r = bcd_reg_r;
}

inline void sec(const BcdReal* a, BcdReal* r)
{
    bcd_reg_a = *a;
    cos_core();
    if (is_zero(bcd_reg_r)) {
        *r = bcd_const_max;
        return;
    }
    load_div(bcd_reg_r, bcd_const_one);
    *r = bcd_reg_r;
}

inline void cot(const BcdReal* a, BcdReal* r)
{
    if (is_zero(*a)) {
        *r = bcd_const_max;
        return;
    }
    bcd_reg_a = *a;
    tan_core();
    load_div(bcd_reg_r, bcd_const_one);
    *r = bcd_reg_r;
}

inline void abs_sin(const BcdReal* a, BcdReal* r)
{
    bcd_reg_a = *a;
    tan_core();
    bcd_reg_t1 = bcd_reg_r;
    load_div(bcd_reg_r, bcd_const_one);
    load_add(bcd_reg_r, bcd_reg_t1);
    load_div(bcd_reg_r, bcd_reg_t1);
    bcd_reg_a = bcd_reg_r;
    bcd_sqrt_core();
    *r = bcd_reg_r;
}

}  // namespace reference_trig
