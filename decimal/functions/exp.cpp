// Exponential of a BcdReal.
// Method: e^|x| = 10^k e^r with k = trunc(|x| / ln 10) and r = frac(|x| / ln 10) ln 10, so that
//   0 <= r < ln 10 and k becomes the exponent of the result. e^r is built by pseudo-multiplication:
//   r is reduced by the table values ln(1 + 10^-i), i = 0 ... 58, as often as each fits, and the
//   product P, starting at 1, is multiplied by 1 + 10^-i (a shift and an addition) for every value
//   taken. P, rounded half-up to 58 digits, is the mantissa. A negative x gives 1 / e^|x|.
// Accuracy: the pseudo-multiplication leaves below 1e-58 of r and truncates P's shifted copies, so
//   e^r is good to the last digit or two; the reduction carries the rounding of |x| / ln 10, about
//   |x| units in the 58th digit of q, into r, so large arguments lose about log10 |x| digits.
// Special cases: e^0 = 1 exactly; k >= 10000 (|x| >= 10000 ln 10) gives +max, or zero for x < 0;
//   x < 0 with k = 9999 gives zero; the saturated flag of an argument is not looked at.
#include "decimal/functions/exp.h"

#include <cstdint>
#include <cstring>

#include "decimal/core/compare.h"
#include "decimal/core/divide.h"
#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/functions/fixed_point.h"

namespace {

// Pseudo-multiplication strings (see fixed_point.h): the integer digit is nibble 1 and fractional
// place f is nibble f + 1. r (wide buffer 1) carries 66 places, P (wide buffer 2) and its shifted
// copy (wide buffer 3) 65; only the integer digit and the first 59 places of P are shifted.
constexpr int r_bytes = 34;
constexpr int p_bytes = 34;
constexpr int shifted_places = 59;
constexpr int last_row = 58;

bool is_zero(const BcdReal& v) { return v.mantissa[0] == 0; }

// k >= 10000: a non-negative exponent of 4 or more.
bool beyond_range(const BcdReal& k)
{
    return !is_zero(k) && !(k.flags & bcd_flag_exp_sign) && (k.exponent[0] != 0 || k.exponent[1] >= 0x04);
}

// The integer k (0 ... 9999, at most four digits) as the four packed digits of an exponent.
void exponent_from_integer(const BcdReal& k, std::uint8_t* exponent)
{
    exponent[0] = 0;
    exponent[1] = 0;
    if (is_zero(k)) return;
    const int count = bcd_to_bin_table[k.exponent[1]] + 1;
    int value = 0;
    for (int d = 0; d < count; ++d) value = 10 * value + bcd_fixed::nibble(k.mantissa, d);
    exponent[0] = bin_to_bcd_table[value / 100];
    exponent[1] = bin_to_bcd_table[value % 100];
}

// P = e^r for the r in wide buffer 1, left in wide buffer 2.
void pseudo_multiplication()
{
    std::uint8_t* r = bcd_wide1;
    std::uint8_t* p = bcd_wide2;
    std::uint8_t* shifted = bcd_wide3;
    std::uint8_t* head = bcd_wide4;  // the integer digit and the first 59 places of P
    std::memset(p, 0, p_bytes);
    p[0] = 0x01;
    constexpr int head_nibbles = shifted_places + 2;
    for (int i = 0; i <= last_row;) {
        const bool borrow = bcd_fixed::sub(r + 1, bcd_ln1p_table[i], 32);
        if (borrow && (r[0] & 15) == 0) {
            bcd_fixed::add(r + 1, bcd_ln1p_table[i], 32);
            ++i;
            continue;
        }
        if (borrow) r[0] = static_cast<std::uint8_t>(r[0] - 1);
        std::memcpy(head, p, p_bytes);
        std::memset(head + head_nibbles / 2 + 1, 0, p_bytes - head_nibbles / 2 - 1);
        head[head_nibbles / 2] &= 0xF0;
        bcd_fixed::shift_right(shifted, head, p_bytes, i);
        shifted[p_bytes - 1] &= 0xF0;  // place 66 is beyond P
        bcd_fixed::add(p, shifted, p_bytes);
    }
}

}  // namespace

void bcd_exp(const BcdReal* x, BcdReal* r)
{
    bcd_reg_a = *x;
    bcd_exp_core();
    *r = bcd_reg_r;
}

void bcd_exp_core()
{
    if (is_zero(bcd_reg_a)) {
        bcd_reg_r = bcd_const_one;
        return;
    }
    bcd_exp_negative = static_cast<std::uint8_t>(bcd_reg_a.flags & bcd_flag_sign);
    bcd_reg_a.flags = static_cast<std::uint8_t>(bcd_reg_a.flags & ~bcd_flag_sign);
    bcd_reg_t1 = bcd_reg_a;

    // q = |x| / ln 10 = k + f, r = f ln 10.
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

    if (beyond_range(bcd_reg_t3)) {
        bcd_reg_r = bcd_exp_negative ? bcd_const_zero : bcd_const_max;
        return;
    }

    // r at the place its exponent gives: an r of 1 or more starts at the integer digit, an r with
    // exponent -e at fractional place e.
    int first = 1;
    if (bcd_reg_r.flags & bcd_flag_exp_sign)
        first = 1 + 100 * bcd_to_bin_table[bcd_reg_r.exponent[0]] + bcd_to_bin_table[bcd_reg_r.exponent[1]];
    bcd_fixed::place_digits(bcd_wide1, r_bytes, bcd_reg_r.mantissa, first);
    pseudo_multiplication();

    // Round P half-up at the 59th digit (place 58, nibble 59) and take the 58 digits from nibble 1.
    std::uint8_t five[30] = {};
    five[29] = 0x05;
    bcd_fixed::add(bcd_wide2, five, 30);
    BcdReal result;
    bcd_fixed::take_digits(bcd_wide2, 1, result.mantissa);
    exponent_from_integer(bcd_reg_t3, result.exponent);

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
