// Addition and subtraction of BcdReal values.
// Method: the operand with the larger signed exponent goes to A; B's mantissa is placed d digits
//   further down a 62-digit window (58 digits and four guard digits, behind two bytes of carry
//   room), d being the exponent difference. Equal signs add the windows with decimal carry, a
//   carry out of the leading digit shifts the sum one place down; unequal signs subtract B from A
//   (exchanging them when B turns out larger at equal exponents) and shift the difference up to
//   its first nonzero digit. The first 58 digits are kept.
// Accuracy: truncated towards zero in magnitude; the guard digits and B's digits beyond the window
//   are dropped, never rounded. A difference below A's last digit becomes zero.
// Special cases: a zero operand gives the other one unchanged; an exponent difference of 58 or
//   more gives A; the result takes the flags of A (the operand that supplied the exponent);
//   exponents beyond +9999 give the largest value of the result's sign, below -9999 zero.
#include "decimal/core/add.h"

#include <cstring>

#include "decimal/core/registers.h"
#include "decimal/format/constants.h"

namespace {

constexpr int max_exponent = 9999;
constexpr int mantissa_digits = 58;
constexpr int window_last = 32;  // last byte of the 62-digit window in a wide buffer

int exponent_magnitude(const BcdReal& x)
{
    return (x.exponent[0] >> 4) * 1000 + (x.exponent[0] & 15) * 100 + (x.exponent[1] >> 4) * 10 + (x.exponent[1] & 15);
}

int signed_exponent(const BcdReal& x)
{
    const int m = exponent_magnitude(x);
    return x.flags & bcd_flag_exp_sign ? -m : m;
}

// Writes the signed exponent e into R, keeping R's other flags; outside the four digits R becomes
// the largest value of its sign or the canonical zero.
void set_result_exponent(int e)
{
    if (e > max_exponent) {
        bcd_reg_r = bcd_reg_r.flags & bcd_flag_sign ? bcd_const_neg_max : bcd_const_max;
        return;
    }
    if (e < -max_exponent) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    const int m = e < 0 ? -e : e;
    bcd_reg_r.flags = static_cast<std::uint8_t>((bcd_reg_r.flags & ~bcd_flag_exp_sign) | (e < 0 ? bcd_flag_exp_sign : 0));
    bcd_reg_r.exponent[0] = bin_to_bcd_table[m / 100];
    bcd_reg_r.exponent[1] = bin_to_bcd_table[m % 100];
}

// Packed decimal byte arithmetic with a carry (borrow) in and out.
std::uint8_t add_bcd_byte(std::uint8_t x, std::uint8_t y, int& carry)
{
    int lo = (x & 15) + (y & 15) + carry;
    int hi = (x >> 4) + (y >> 4);
    if (lo > 9) {
        lo -= 10;
        ++hi;
    }
    carry = hi > 9;
    if (carry) hi -= 10;
    return static_cast<std::uint8_t>(hi << 4 | lo);
}

std::uint8_t sub_bcd_byte(std::uint8_t x, std::uint8_t y, int& borrow)
{
    int lo = (x & 15) - (y & 15) - borrow;
    int hi = (x >> 4) - (y >> 4);
    if (lo < 0) {
        lo += 10;
        --hi;
    }
    borrow = hi < 0;
    if (borrow) hi += 10;
    return static_cast<std::uint8_t>(hi << 4 | lo);
}

// Wide buffer 1 = A's mantissa at positions 0-57, wide buffer 2 = B's at positions d ... d + 57.
void align(int d)
{
    std::memset(bcd_wide1, 0, bcd_wide_size);
    std::memset(bcd_wide2, 0, bcd_wide_size);
    std::memcpy(bcd_wide1 + 2, bcd_reg_a.mantissa, sizeof bcd_reg_a.mantissa);
    std::memcpy(bcd_wide2 + 2 + d / 2, bcd_reg_b.mantissa, sizeof bcd_reg_b.mantissa);
    if (d & 1) bcd_shift_right_digit(bcd_wide2 + 2, window_last - 2);
}

// Wide buffer 2 = wide buffer 1 - wide buffer 2 over the window; true when a borrow leaves it.
bool subtract_window()
{
    int borrow = 0;
    for (int i = window_last; i >= 2; --i) bcd_wide2[i] = sub_bcd_byte(bcd_wide1[i], bcd_wide2[i], borrow);
    return borrow != 0;
}

void add_magnitudes()
{
    int carry = 0;
    for (int i = window_last; i >= 1; --i) bcd_wide2[i] = add_bcd_byte(bcd_wide1[i], bcd_wide2[i], carry);
    bcd_shift_count = 0;
    if (bcd_wide2[1] != 0) {
        bcd_shift_right_digit(bcd_wide2 + 1, window_last - 2);
        bcd_shift_count = 1;
    }
    bcd_reg_r = bcd_reg_a;
    std::memcpy(bcd_reg_r.mantissa, bcd_wide2 + 2, sizeof bcd_reg_r.mantissa);
    if (bcd_shift_count) set_result_exponent(signed_exponent(bcd_reg_a) + 1);
}

void subtract_magnitudes(int d)
{
    if (subtract_window()) {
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
    if (k == mantissa_digits) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    bcd_reg_r = bcd_reg_a;
    std::memcpy(bcd_reg_r.mantissa, bcd_wide2 + 2, sizeof bcd_reg_r.mantissa);
    if (k) set_result_exponent(signed_exponent(bcd_reg_a) - k);
}

}  // namespace

bool bcd_exp_add()
{
    int carry = 0;
    bcd_exp_delta[1] = add_bcd_byte(bcd_reg_a.exponent[1], bcd_reg_b.exponent[1], carry);
    bcd_exp_delta[0] = add_bcd_byte(bcd_reg_a.exponent[0], bcd_reg_b.exponent[0], carry);
    return carry != 0;
}

bool bcd_exp_sub()
{
    const bool a_larger = exponent_magnitude(bcd_reg_a) >= exponent_magnitude(bcd_reg_b);
    const BcdReal& big = a_larger ? bcd_reg_a : bcd_reg_b;
    const BcdReal& small = a_larger ? bcd_reg_b : bcd_reg_a;
    int borrow = 0;
    bcd_exp_delta[1] = sub_bcd_byte(big.exponent[1], small.exponent[1], borrow);
    bcd_exp_delta[0] = sub_bcd_byte(big.exponent[0], small.exponent[0], borrow);
    return a_larger;
}

void bcd_swap_operands()
{
    const BcdReal t = bcd_reg_a;
    bcd_reg_a = bcd_reg_b;
    bcd_reg_b = t;
}

void bcd_shift_left_digit(std::uint8_t* buffer, int last)
{
    for (int i = 0; i < last; ++i) buffer[i] = static_cast<std::uint8_t>(buffer[i] << 4 | buffer[i + 1] >> 4);
    buffer[last] = static_cast<std::uint8_t>(buffer[last] << 4);
}

void bcd_shift_right_digit(std::uint8_t* buffer, int last)
{
    for (int i = last; i > 0; --i) buffer[i] = static_cast<std::uint8_t>(buffer[i - 1] << 4 | buffer[i] >> 4);
    buffer[0] = static_cast<std::uint8_t>(buffer[0] >> 4);
}

void bcd_add_core()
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
            bcd_swap_operands();
        }
        const int d = bcd_exp_delta[0] != 0 || carry ? mantissa_digits : bcd_to_bin_table[bcd_exp_delta[1]];
        if (d >= mantissa_digits) {
            bcd_reg_r = bcd_reg_a;
        } else {
            align(d);
            if ((bcd_reg_a.flags ^ bcd_reg_b.flags) & bcd_flag_sign)
                subtract_magnitudes(d);
            else
                add_magnitudes();
        }
    }
    if (bcd_reg_r.mantissa[0] == 0) bcd_reg_r = bcd_const_zero;
}

void bcd_add(const BcdReal* a, const BcdReal* b, BcdReal* r)
{
    bcd_reg_a = *a;
    bcd_reg_b = *b;
    bcd_add_core();
    *r = bcd_reg_r;
}

void bcd_sub(const BcdReal* a, const BcdReal* b, BcdReal* r)
{
    bcd_reg_a = *a;
    bcd_reg_b = *b;
    if (bcd_reg_b.mantissa[0] != 0) bcd_reg_b.flags ^= bcd_flag_sign;
    bcd_add_core();
    *r = bcd_reg_r;
}
