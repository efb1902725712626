// Inverse circular functions of BcdReal values.
// Method: atan works on a = |x|; a >= 10 is replaced by 1/a and the angle turned back by
//   pi/2 - atan(1/a). Then, by the size of a: below 10^-57 atan a = a; below 0.01 the odd series
//   a - a^3/3 + ... - a^27/27 in Horner form over 1/(2j+1); from 0.01 to 10 a decimal
//   pseudo-division that turns the vector (1, a) clockwise by atan(10^-k), k = 0 ... 58, without
//   normalising it, and sums the angles taken from bcd_atan_table. asin x = atan(x / sqrt(1 - x^2));
//   acot, acos, acsc, asec and the polar angle are built from these two.
// Accuracy: the series and the pseudo-division err below the 58th digit of the angle; results are
//   truncated. asin loses digits near |x| = 1, where 1 - x^2 cancels.
// Special cases: atan 0 = 0; |x| >= 10^58 gives pi/2 with x's sign; asin +-1 = +-pi/2; domain
//   errors give zero with invalid; the origin's polar angle is pi/2 with invalid.
#include "decimal/functions/invtrig.h"

#include <cstdint>
#include <cstring>

#include "decimal/core/add.h"
#include "decimal/core/compare.h"
#include "decimal/core/divide.h"
#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/functions/core_steps.h"
#include "decimal/functions/fixed_point.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/function_tables.h"
#include "decimal/functions/sqrt.h"

namespace {

using namespace bcd_step;

constexpr std::uint8_t state_negative = 0x80;    // bcd_atan_state: the argument was negative
constexpr std::uint8_t state_reciprocal = 0x01;  // bcd_atan_state: a was replaced by 1/a

// Pseudo-division steps: rows 0 ... 58 of bcd_atan_table.
constexpr int atan_steps = 59;
// Series coefficient positions: entries 1 ... 13 of bcd_odd_reciprocals (1/3 ... 1/27).
constexpr int atan_series_last = 13;

// Fixed-point layout of the pseudo-division. Digit position p is nibble p of a wide buffer
// counted from the high nibble of byte 0. The units digit of theta (bcd_wide1), Y (bcd_wide2) and
// X (bcd_wide3) sits at position 4, so that byte i of a bcd_atan_table entry lines up with byte
// 2 + i of theta. Y and X keep two more integer digits in byte 1 (both stay below 1000 and 100).
// Y is compared with and reduced by X over bytes 1-33 (63 fractional digits), X grows over bytes
// 1-34 (65), and the shifted copy of Y (bcd_wide4) is taken from Y's bytes 1-32 (61).
constexpr int units_byte = 2;
constexpr int theta_shift_limit = 59;
// Each turn lowers Y by at least the X that the row started with, and Y enters every row below
// 10 X, so a row takes at most 9 turns; the bound only keeps the loop finite for digits above 9.
constexpr int max_turns_per_row = 10;

BcdReal with_sign_of(BcdReal v, const BcdReal& x)
{
    v.flags = static_cast<std::uint8_t>((v.flags & ~bcd_flag_sign) | (x.flags & bcd_flag_sign));
    return v;
}

// Signed exponent of a record.
int exponent_of(const BcdReal& v)
{
    const int e = bcd_byte_to_bin(v.exponent[0]) * 100 + bcd_byte_to_bin(v.exponent[1]);
    return (v.flags & bcd_flag_exp_sign) ? -e : e;
}

// One core operation each; the first argument goes to A (for the quotient the divisor does).

// -1, 0, +1 as |v| is below, equal to or above one (truncating comparison of the core).
int compare_magnitude_with_one(const BcdReal& v)
{
    bcd_reg_a = magnitude(v);
    bcd_reg_b = bcd_const_one;
    return bcd_cmp_core();
}

// pi/2 - theta, with -theta as operand A.
BcdReal half_pi_minus(const BcdReal& theta) { return add(negated(theta), bcd_const_half_pi); }

BcdReal arc_tangent(const BcdReal& x)
{
    bcd_reg_a = x;
    bcd_atan_core();
    return bcd_reg_r;
}

BcdReal arc_sine(const BcdReal& x)
{
    bcd_reg_a = x;
    bcd_asin_core();
    return bcd_reg_r;
}

// atan a for 0 < a < 0.01 by the 14-position odd series (a in T1, a*a in T2).
BcdReal atan_series(const BcdReal& a)
{
    load(bcd_reg_t1, a);
    load(bcd_reg_t2, mul(a, a));
    BcdReal p = mul(negated(bcd_odd_reciprocals[atan_series_last]), bcd_reg_t2);
    for (int j = atan_series_last - 1; j >= 1; --j) {
        const BcdReal& c = bcd_odd_reciprocals[j];
        load(p, add(j % 2 == 0 ? c : negated(c), p));
        load(p, mul(p, bcd_reg_t2));
    }
    load(p, add(bcd_const_one, p));
    return mul(bcd_reg_t1, p);
}

// The pseudo-division's vector as big-endian words of sixteen digits (word j = bytes 8j ... 8j + 7
// of its wide buffer, see fixed_point.h): Y and X in bytes 0-39, the last shifted copy of Y.
using Word = std::uint64_t;
constexpr int vector_words = 5;
constexpr Word all_bits = ~Word{0};
constexpr Word from_byte_1 = all_bits >> 8;  // word 0 without byte 0
constexpr Word to_byte_32 = all_bits << 56;  // word 4: byte 32
constexpr Word to_byte_33 = all_bits << 48;  // word 4: bytes 32 and 33
constexpr Word to_byte_34 = all_bits << 40;  // word 4: bytes 32 ... 34

struct AtanVector {
    Word y[vector_words];
    Word x[vector_words];
    Word copy[vector_words];
};

// Turns the vector by atan(10^-k) for as long as Y >= X: Y -= X and X += Y 10^-2k, both from the
// old values; returns the number of turns. Y is compared with, and reduced by, X over bytes 1-33.
// The copy of Y is Y's bytes 1-32 moved k bytes towards the end (k = 8 First + bits / 8) and cut
// after X's byte 34; its words before First are zero, so X's words from First on take an addend
// and the words before them at most a carry. First = vector_words: the copy lies wholly past
// X's last digit.
template <int First>
int turn_row(AtanVector& v, int bits)
{
    constexpr int n = vector_words;
    int turns = 0;
    for (; turns < max_turns_per_row; ++turns) {
        const Word xc[n] = {v.x[0] & from_byte_1, v.x[1], v.x[2], v.x[3], v.x[4] & to_byte_33};
        const Word y0 = v.y[0] & from_byte_1;
        bool below = y0 < xc[0];
        if (y0 == xc[0]) {
            int j = 1;
            while (j < n && v.y[j] == xc[j]) ++j;
            below = j < n && v.y[j] < xc[j];
        }
        if (below) break;
        const Word source[n] = {y0, v.y[1], v.y[2], v.y[3], v.y[4] & to_byte_32};
        for (int j = 0; j < First && j < n; ++j) v.copy[j] = 0;
        if constexpr (First < n) {
            for (int j = First; j < n; ++j) {
                const Word low = j > First ? source[j - First - 1] : 0;
                // (low << 1) << (63 - bits) is low << (64 - bits), and zero for bits = 0.
                v.copy[j] = source[j - First] >> bits | (low << 1) << (63 - bits);
            }
            v.copy[n - 1] &= to_byte_34;
        }
        bcd_fixed::sub(v.y, xc, n);
        if constexpr (First < n) {
            bool carry = bcd_fixed::add(v.x + First, v.copy + First, n - First);
            for (int j = First - 1; carry && j >= 0; --j) {
                const Word unit = 1;
                carry = bcd_fixed::add(v.x + j, &unit, 1);
            }
        }
    }
    return turns;
}

// atan a for 0.01 <= a < 10 (exponent e = 0, -1 or -2) by pseudo-division.
//
// The buffers are worked on as big-endian words of sixteen digits (word j = bytes 8j ... 8j + 7,
// see fixed_point.h), which gives the digits of byte passes over the same bytes: Y and X in
// bytes 0-39 (bytes 40-63 stay zero), theta as the 32 bytes 2-33 that line up with a table row.
// Y's bytes 34-39 and X's bytes 35-39 never leave zero, since the subtrahend and the shifted copy
// have no digits there and carries and borrows run towards byte 0. theta is summed as a count of
// turns per row, each row's digits weighed in binary per word, and carried once at the end.
BcdReal atan_pseudo_division(const BcdReal& a, int e)
{
    constexpr int words = vector_words;
    constexpr Word word_base = 10000000000000000ull;  // 10^16

    AtanVector v = {};
    std::uint8_t bytes[8 * words] = {};
    std::memcpy(bytes + units_byte, a.mantissa, sizeof a.mantissa);
    bcd_fixed::load_words(bytes, sizeof bytes, v.x, words);
    // Y = a at its place: one digit right per power of ten below one (bytes 0 and 1 are zero).
    bcd_fixed::shift_right(v.y, v.x, words, -e);
    for (Word& w : v.x) w = 0;
    v.x[0] = Word{0x10} << 40;
    bool turned = false;
    Word theta[4] = {};  // binary, below 10^16 per word until the final carry

    for (int k = 0; k < atan_steps; ++k) {
        const int bits = 8 * (k % 8);
        int turns;
        switch (k <= 33 ? k / 8 : words) {
        case 0: turns = turn_row<0>(v, bits); break;
        case 1: turns = turn_row<1>(v, bits); break;
        case 2: turns = turn_row<2>(v, bits); break;
        case 3: turns = turn_row<3>(v, bits); break;
        case 4: turns = turn_row<4>(v, bits); break;
        default: turns = turn_row<words>(v, bits); break;
        }
        if (turns > 0) {
            turned = true;
            const std::uint8_t* row = bcd_atan_table[k];
            for (int j = 0; j < 4; ++j)
                theta[j] += static_cast<Word>(turns) * bcd_fixed::word_to_binary(bcd_fixed::load_word(row + 8 * j));
        }
        bcd_fixed::shift_left_one(v.y, words);
    }
    bcd_loop_count = atan_steps - 1;

    // Carry theta into digits (it stays below 10: nothing leaves word 0).
    for (int j = 3; j > 0; --j) {
        theta[j - 1] += theta[j] / word_base;
        theta[j] %= word_base;
    }
    for (Word& w : theta) w = bcd_fixed::binary_to_word(w);

    // theta lies in [0.0099996, 1.4711], so at most three shifts bring its first digit forward;
    // the bound keeps the loop finite whatever the digits.
    int shifts = 0;
    while ((theta[0] >> 60) == 0 && shifts < theta_shift_limit) {
        bcd_fixed::shift_left_one(theta, 4);
        ++shifts;
    }

    // The working values are left in the wide buffers as the byte passes leave them.
    std::memset(bcd_wide1, 0, bcd_wide_size);
    bcd_fixed::store_words(theta, 4, bcd_wide1 + units_byte);
    std::memset(bcd_wide2, 0, bcd_wide_size);
    bcd_fixed::store_words(v.y, words, bcd_wide2);
    std::memset(bcd_wide3, 0, bcd_wide_size);
    bcd_fixed::store_words(v.x, words, bcd_wide3);
    std::memset(bcd_wide4, 0, bcd_wide_size);
    if (turned) bcd_fixed::store_words(v.copy, words, bcd_wide4);

    BcdReal r;
    std::memcpy(r.mantissa, bcd_wide1 + units_byte, sizeof r.mantissa);
    if (shifts > 0) {
        r.flags = bcd_flag_exp_sign;
        r.exponent[1] = bcd_bin_to_byte(shifts);
    }
    return r;
}

}  // namespace

void bcd_atan_core()
{
    if (is_zero(bcd_reg_a)) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    bcd_atan_state = is_negative(bcd_reg_a) ? state_negative : 0;
    BcdReal a = magnitude(bcd_reg_a);
    if (exponent_of(a) >= 1) {
        bcd_atan_state |= state_reciprocal;
        a = quotient(bcd_const_one, a);
    }

    const bool reciprocal = (bcd_atan_state & state_reciprocal) != 0;
    const int e = exponent_of(a);
    BcdReal theta;
    // A reciprocal below 10^-9999 comes back as zero: its angle is as tiny as any below 10^-57.
    if (e <= -58 || is_zero(a)) {
        theta = reciprocal ? bcd_const_half_pi : a;
    } else {
        theta = e <= -3 ? atan_series(a) : atan_pseudo_division(a, e);
        if (reciprocal) theta = half_pi_minus(theta);
    }
    if (bcd_atan_state & state_negative) theta.flags |= bcd_flag_sign;
    bcd_reg_r = theta;
}

void bcd_atan(const BcdReal* x, BcdReal* r) { bcd_step::run_core(bcd_atan_core, x, r); }

void bcd_acot(const BcdReal* x, BcdReal* r) { *r = half_pi_minus(arc_tangent(*x)); }

void bcd_asin_core()
{
    thread_local BcdReal x;
    x = bcd_reg_a;
    if (is_zero(x)) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    const int order = compare_magnitude_with_one(x);
    if (order > 0) {
        bcd_reg_r = invalid_zero();
        return;
    }
    if (order == 0) {
        bcd_reg_r = with_sign_of(bcd_const_half_pi, x);
        return;
    }
    const BcdReal s = square_root(add(bcd_const_one, negated(mul(x, x))));
    bcd_reg_a = quotient(x, s);
    bcd_atan_core();
}

void bcd_asin(const BcdReal* x, BcdReal* r) { bcd_step::run_core(bcd_asin_core, x, r); }

void bcd_acos(const BcdReal* x, BcdReal* r)
{
    const BcdReal theta = arc_sine(*x);
    *r = (theta.flags & bcd_flag_invalid) ? theta : half_pi_minus(theta);
}

void bcd_acsc(const BcdReal* x, BcdReal* r)
{
    const BcdReal v = *x;
    const int order = compare_magnitude_with_one(v);
    if (order < 0)
        *r = invalid_zero();
    else if (order == 0)
        *r = with_sign_of(bcd_const_half_pi, v);
    else
        *r = arc_sine(quotient(bcd_const_one, v));
}

void bcd_asec(const BcdReal* x, BcdReal* r)
{
    const BcdReal v = *x;
    if (compare_magnitude_with_one(v) < 0)
        *r = invalid_zero();
    else
        *r = half_pi_minus(arc_sine(quotient(bcd_const_one, v)));
}

void bcd_polar_angle(const BcdReal* p, const BcdReal* q, BcdReal* r)
{
    const BcdReal pv = *p;
    const BcdReal qv = *q;
    const bool q_negative = !is_zero(qv) && is_negative(qv);
    if (is_zero(pv)) {
        // q/p is the marked maximum whatever q's sign, so atan gives pi/2 on either half axis;
        // below the origin the angle is turned on by pi into [0, 2 pi).
        if (is_zero(qv)) {
            BcdReal undefined = bcd_const_half_pi;
            undefined.flags |= bcd_flag_invalid;
            *r = undefined;
            return;
        }
        const BcdReal theta = arc_tangent(quotient(qv, pv));
        *r = q_negative ? add(theta, bcd_const_pi) : theta;
        return;
    }
    BcdReal theta = arc_tangent(quotient(qv, pv));
    if (is_negative(pv))
        theta = add(theta, bcd_const_pi);
    else if (q_negative)
        theta = add(theta, bcd_const_two_pi);
    *r = theta;
}

void bcd_hypot_core()
{
    const BcdReal b = bcd_reg_b;
    const BcdReal a_squared = mul(bcd_reg_a, bcd_reg_a);
    const BcdReal b_squared = mul(b, b);
    bcd_reg_a = add(a_squared, b_squared);
    bcd_sqrt_core();
}

void bcd_hypot(const BcdReal* a, const BcdReal* b, BcdReal* r)
{
    bcd_reg_a = *a;
    bcd_reg_b = *b;
    bcd_hypot_core();
    *r = bcd_reg_r;
}
