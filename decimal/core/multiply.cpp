// Multiplication of BcdReal values.
// Method: the table of multiples 0 x m ... 9 x m of A's mantissa m is built once; the multiplier's
//   high digits (even positions) are added row by row into the accumulator, the accumulator's
//   first 70 digits are multiplied by ten, then the low digits are added the same way. The product
//   is normalised to its leading digit at position 8, 5 is added at the digit after the 58th and
//   the 58 digits are taken. Digits past position 69 are never shifted; they only feed carries.
// Accuracy: the exact product rounded half-up to 58 digits, except when the digits after the 58th
//   lie just above one half: the unshifted tail then holds the accumulator below the true product
//   and the 58th digit is not raised.
// Special cases: a zero factor gives the canonical zero; exponents beyond +9999 give the largest
//   value of the product's sign, below -9999 zero; saturated and invalid are not carried over.
#include "decimal/core/multiply.h"

#include <cstdint>
#include <cstring>

#include "decimal/core/registers.h"
#include "decimal/format/constants.h"

namespace {

constexpr int max_exponent = 9999;

// Packed decimal byte addition: x + y + carry, carry updated.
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

// bytes 0 ... last of the buffer times ten; a zero enters at the end.
void shift_left(std::uint8_t* buffer, int last)
{
    for (int i = 0; i < last; ++i) buffer[i] = static_cast<std::uint8_t>(buffer[i] << 4 | buffer[i + 1] >> 4);
    buffer[last] = static_cast<std::uint8_t>(buffer[last] << 4);
}

// bytes 0 ... last of the buffer divided by ten; the low digit of byte last is lost.
void shift_right(std::uint8_t* buffer, int last)
{
    for (int i = last; i > 0; --i) buffer[i] = static_cast<std::uint8_t>(buffer[i - 1] << 4 | buffer[i] >> 4);
    buffer[0] = static_cast<std::uint8_t>(buffer[0] >> 4);
}

// One pass over the multiplier bytes: the digit that `digit_of` picks from each byte selects the
// row added with its last byte on accumulator byte j + 34.
template <typename DigitOf>
void add_rows(DigitOf digit_of)
{
    for (int j = 28; j >= 0; --j) {
        const int d = digit_of(bcd_wide1[2 + j]);
        if (d == 0) continue;
        const std::uint8_t* row = bcd_multiples[d];
        int carry = 0;
        for (int c = bcd_multiple_size - 1; c >= 0; --c) bcd_wide2[j + 3 + c] = add_bcd_byte(bcd_wide2[j + 3 + c], row[c], carry);
        for (int k = j + 2; carry && k >= 0; --k) bcd_wide2[k] = add_bcd_byte(bcd_wide2[k], 0, carry);
    }
}

int signed_exponent(const BcdReal& x)
{
    const int m = (x.exponent[0] >> 4) * 1000 + (x.exponent[0] & 15) * 100 + (x.exponent[1] >> 4) * 10 + (x.exponent[1] & 15);
    return x.flags & bcd_flag_exp_sign ? -m : m;
}

// R's flags and exponent from the signed exponent e, or the saturated maximum / zero when e lies
// outside the four digits.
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

void bcd_build_multiples()
{
    std::memset(bcd_multiples, 0, sizeof bcd_multiples);
    std::memcpy(&bcd_multiples[1][2], bcd_reg_a.mantissa, sizeof bcd_reg_a.mantissa);
    for (int k = 2; k <= 9; ++k) {
        int carry = 0;
        for (int c = bcd_multiple_size - 1; c >= 0; --c)
            bcd_multiples[k][c] = add_bcd_byte(bcd_multiples[1][c], bcd_multiples[k - 1][c], carry);
    }
}

void bcd_mul_core()
{
    if (bcd_reg_a.mantissa[0] == 0 || bcd_reg_b.mantissa[0] == 0) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    std::memset(bcd_wide1, 0, sizeof bcd_wide1);
    std::memset(bcd_wide2, 0, sizeof bcd_wide2);
    std::memcpy(bcd_wide1 + 2, bcd_reg_b.mantissa, sizeof bcd_reg_b.mantissa);
    bcd_build_multiples();

    add_rows([](std::uint8_t byte) { return byte >> 4; });
    shift_left(bcd_wide2, 34);
    add_rows([](std::uint8_t byte) { return byte & 15; });

    int rise = 0;
    if (bcd_wide2[4] >> 4)
        rise = 1;
    else
        shift_left(bcd_wide2, 34);

    int carry = 0;
    bcd_wide2[33] = add_bcd_byte(bcd_wide2[33], 0x50, carry);
    for (int k = 32; carry && k >= 3; --k) bcd_wide2[k] = add_bcd_byte(bcd_wide2[k], 0, carry);
    if (bcd_wide2[3] != 0) {
        shift_right(bcd_wide2, 34);
        ++rise;
    }
    bcd_shift_count = static_cast<std::uint8_t>(rise);

    const std::uint8_t sign = (bcd_reg_a.flags ^ bcd_reg_b.flags) & bcd_flag_sign;
    std::memcpy(bcd_reg_r.mantissa, bcd_wide2 + 4, sizeof bcd_reg_r.mantissa);
    set_exponent(signed_exponent(bcd_reg_a) + signed_exponent(bcd_reg_b) + rise, sign);
}

void bcd_mul(const BcdReal* a, const BcdReal* b, BcdReal* r)
{
    bcd_reg_a = *a;
    bcd_reg_b = *b;
    bcd_mul_core();
    *r = bcd_reg_r;
}
