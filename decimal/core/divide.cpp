// Division of BcdReal values.
// Method: schoolbook long division in packed decimal. The multiples 0 x m ... 9 x m of the
//   divisor's mantissa m are built once; each of 59 quotient digits is the largest k whose row
//   has an 8-digit prefix not above the remainder's, corrected by one (adding m back) when the
//   subtraction borrows. A leading quotient digit 0 is shifted out; 5 is then added at the 59th
//   quotient position.
// Accuracy: the digits found are those of the exact quotient, so the result is the quotient
//   rounded half-up to 58 digits when the dividend's mantissa is at least the divisor's, and
//   truncated to 58 digits otherwise (the 59th position then holds the zero shifted in).
// Special cases: divisor zero gives +max with invalid; dividend zero gives zero; a divisor of
//   exponent +9999 gives zero, of exponent -9999 the maximum of the quotient's sign (invalid when
//   positive); other exponents beyond +9999 give the maximum of the quotient's sign, below -9999
//   zero.
#include "decimal/core/divide.h"

#include <cstdint>
#include <cstring>

#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"

namespace {

constexpr int max_exponent = 9999;
constexpr int quotient_digits = 59;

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

void shift_left(std::uint8_t* buffer, int last)
{
    for (int i = 0; i < last; ++i) buffer[i] = static_cast<std::uint8_t>(buffer[i] << 4 | buffer[i + 1] >> 4);
    buffer[last] = static_cast<std::uint8_t>(buffer[last] << 4);
}

// The first 8 digits of a buffer as one big-endian number: packed digits compare like integers.
std::uint32_t prefix(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

void set_digit(std::uint8_t* buffer, int position, int digit)
{
    std::uint8_t& byte = buffer[position / 2];
    byte = static_cast<std::uint8_t>(position & 1 ? (byte & 0xF0) | digit : (byte & 0x0F) | digit << 4);
}

int signed_exponent(const BcdReal& x)
{
    const int m = (x.exponent[0] >> 4) * 1000 + (x.exponent[0] & 15) * 100 + (x.exponent[1] >> 4) * 10 + (x.exponent[1] & 15);
    return x.flags & bcd_flag_exp_sign ? -m : m;
}

void set_exponent(int e, std::uint8_t sign)
{
    if (e > max_exponent) {
        bcd_reg_r = sign ? bcd_const_neg_max : bcd_const_max;
        return;
    }
    if (e < -max_exponent) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    const int m = e < 0 ? -e : e;
    bcd_reg_r.flags = static_cast<std::uint8_t>(sign | (e < 0 ? bcd_flag_exp_sign : 0));
    bcd_reg_r.exponent[0] = static_cast<std::uint8_t>((m / 1000) << 4 | (m / 100 % 10));
    bcd_reg_r.exponent[1] = static_cast<std::uint8_t>((m / 10 % 10) << 4 | (m % 10));
}

}  // namespace

void bcd_div_core()
{
    const std::uint8_t sign = (bcd_reg_a.flags ^ bcd_reg_b.flags) & bcd_flag_sign;
    if (bcd_reg_a.mantissa[0] == 0) {
        bcd_reg_r = bcd_const_max;
        bcd_reg_r.flags |= bcd_flag_invalid;
        return;
    }
    if (bcd_reg_b.mantissa[0] == 0) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    if (bcd_reg_a.exponent[0] == 0x99 && bcd_reg_a.exponent[1] == 0x99) {
        if (!(bcd_reg_a.flags & bcd_flag_exp_sign)) {
            bcd_reg_r = bcd_const_zero;
        } else if (sign) {
            bcd_reg_r = bcd_const_neg_max;
        } else {
            bcd_reg_r = bcd_const_max;
            bcd_reg_r.flags |= bcd_flag_invalid;
        }
        return;
    }

    std::memset(bcd_wide1, 0, sizeof bcd_wide1);
    std::memset(bcd_wide2, 0, sizeof bcd_wide2);
    std::memcpy(bcd_wide1 + 2, bcd_reg_b.mantissa, sizeof bcd_reg_b.mantissa);
    bcd_build_multiples();

    for (bcd_loop_count = quotient_digits; bcd_loop_count > 0; --bcd_loop_count) {
        const std::uint32_t remainder_prefix = prefix(bcd_wide1);
        int k = 9;
        while (k > 0 && prefix(bcd_multiples[k]) > remainder_prefix) --k;
        if (k > 0) {
            int borrow = 0;
            for (int c = bcd_multiple_size - 1; c >= 0; --c) bcd_wide1[c] = sub_bcd_byte(bcd_wide1[c], bcd_multiples[k][c], borrow);
            if (borrow) {
                int carry = 0;
                for (int c = bcd_multiple_size - 1; c >= 0; --c) bcd_wide1[c] = add_bcd_byte(bcd_wide1[c], bcd_multiples[1][c], carry);
                --k;
            }
        }
        bcd_quot_digit = static_cast<std::uint8_t>(k);
        shift_left(bcd_wide1, 32);
        set_digit(bcd_wide2, 6 + quotient_digits - bcd_loop_count, bcd_quot_digit);
    }

    int decrement = 0;
    if ((bcd_wide2[3] >> 4) == 0) {
        shift_left(bcd_wide2, 32);
        decrement = 1;
    }
    bcd_shift_count = static_cast<std::uint8_t>(decrement);

    int carry = 0;
    bcd_wide2[32] = add_bcd_byte(bcd_wide2[32], 0x50, carry);
    for (int k = 31; carry && k >= 3; --k) bcd_wide2[k] = add_bcd_byte(bcd_wide2[k], 0, carry);

    std::memcpy(bcd_reg_r.mantissa, bcd_wide2 + 3, sizeof bcd_reg_r.mantissa);
    set_exponent(signed_exponent(bcd_reg_b) - signed_exponent(bcd_reg_a) - decrement, sign);
}

void bcd_div(const BcdReal* x, const BcdReal* y, BcdReal* r)
{
    bcd_reg_a = *y;
    bcd_reg_b = *x;
    bcd_div_core();
    *r = bcd_reg_r;
}
