// Multiplication of BcdReal values.
// Method: the product is defined by two decimal passes over the table of multiples 0 x m ... 9 x m
//   of A's mantissa m: B's high digits (even positions d0, d2, ... d56) are added row by row into
//   a 128-digit accumulator, the accumulator's first 70 digits are multiplied by ten, B's low
//   digits are added the same way, the product is normalised to its leading digit at position 8
//   (again shifting only the first 70 digits), 5 is added at position 66 and the 58 digits at
//   positions 8 ... 65 are taken. Digits past position 69 are never shifted: they only feed carries.
//   That procedure has a closed form, which is what is computed here, on base-10^8 integers.
//   With X = m x n (n being B's mantissa as an integer) and h = (m x e) mod 10^55, e being n with
//   its odd-position digits cleared, the accumulator holds 1000 Y after the passes, Y = 10X - 9h
//   (the first pass left 1000 m e, of which the low 58 digits, 1000 h, were not multiplied by ten).
//   With the units of Y at position 124: position 8 is nonzero iff Y >= 10^116; otherwise the
//   normalising shift makes Y ten times larger (the digits it leaves in place lie past position
//   69, and as nothing is added after it they cannot reach the rounding position); the result is
//   floor((Y + 5 10^58) / 10^59), and a result of 10^58 (the carry left the leading digit) becomes
//   10^57 with one more rise.
//   Here all of it is scaled by 10^5 so that the cut falls on a limb boundary.
// Accuracy: the exact product rounded half-up to 58 digits, except when the digits after the 58th
//   lie just above one half (within 0.9 h / 10^58 of a unit of the 58th digit, or ten times that
//   for products below 10): the unshifted tail then holds the result one unit lower.
// Special cases: a zero factor gives the canonical zero; exponents beyond +9999 give the largest
//   value of the product's sign, below -9999 zero; saturated and invalid are not carried over.
#include "decimal/core/multiply.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "decimal/core/limbs.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"

namespace {

using bcd_limbs::base;

constexpr int max_exponent = 9999;

// Big-endian 64-bit words of a packed row, so that the first digit is the most significant nibble.
std::uint64_t load_word(const std::uint8_t* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return v;
}

void store_word(std::uint64_t v, std::uint8_t* p)
{
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    std::memcpy(p, &v, sizeof v);
}

// Sixteen packed digits a + b + carry in one word: every digit is biased by 6 so that binary
// carries between nibbles are the decimal carries, then the bias is taken back from the digits
// that did not carry.
std::uint64_t add_bcd_word(std::uint64_t a, std::uint64_t b, unsigned& carry)
{
    const std::uint64_t biased = a + 0x6666666666666666;
    std::uint64_t sum = biased + b;
    bool out = sum < biased;
    const std::uint64_t with_carry = sum + carry;
    out |= with_carry < sum;
    sum = with_carry;
    const std::uint64_t no_carry = ~(sum ^ biased ^ b) & 0x1111111111111110;
    carry = out;
    return sum - ((no_carry >> 2) | (no_carry >> 3)) - (out ? 0 : 0x6000000000000000);
}

// y = 10 x - 9 h (h absent: zero), normalised from the column sums x; h has 8 normalised limbs.
// The carry is kept biased by +10 and every step by 10 base - 10, so that all of it stays unsigned.
void scaled_product(const std::uint64_t* x, const std::uint64_t* h, std::uint64_t* y)
{
    std::uint64_t carry = 10;
    for (int k = 0; k < 16; ++k) {
        const std::uint64_t t = 10 * x[k] + (10 * base - 10) + carry - (h && k < 8 ? 9 * h[k] : 0);
        y[k] = t % base;
        carry = t / base;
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

// The 58-digit result R' = floor((Y' + 5 10^58) / 10^59) of the passes (see the method) into R's
// mantissa; returns the rise of the exponent (0, 1 or 2).
int product_mantissa(const BcdReal& a, const BcdReal& b, std::uint8_t* out)
{
    // m x 10^5: A's digits one place further on in a 64-digit window, so that limb 7 is 0 d0 ... d6.
    std::uint8_t window[32] = {};
    window[0] = a.mantissa[0] >> 4;
    for (int i = 1; i < 29; ++i) window[i] = static_cast<std::uint8_t>(a.mantissa[i - 1] << 4 | a.mantissa[i] >> 4);
    window[29] = static_cast<std::uint8_t>(a.mantissa[28] << 4);
    std::uint64_t m[8], n[8], e[8];
    for (int i = 0; i < 8; ++i) m[i] = bcd_limbs::from_bcd8(window + 28 - 4 * i);
    bcd_limbs::from_mantissa(b.mantissa, n);
    bcd_limbs::from_mantissa(b.mantissa, e, 0xF0F0F0F0);

    // X' = 10^5 X as column sums (16 limbs, below 10^121).
    std::uint64_t x[16] = {};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) x[i + j] += m[i] * n[j];

    // Y' = 10 X' - 9 h', h' = 10^5 h. As 9 h' < 9 10^60 (below 90000 units of limb 7), it can only
    // change the result when limb 7 of 10 X' lies just at or above a rounding threshold; elsewhere
    // 10 X' gives the same bytes. (A borrow out of limb 7 is made good by the rounding; a product
    // just above 10 that 9 h' takes below 10^121 is shifted once more and rounded up to the same
    // 1.00...0 and the same rise.)
    std::uint64_t y[16];
    scaled_product(x, nullptr, y);
    const std::uint64_t threshold_offset = y[15] >= 10 ? y[7] - 50000000 : y[7] % 10000000 - 5000000;
    if (threshold_offset <= 100000) {
        std::uint64_t h[8] = {};
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j + i < 8; ++j) h[i + j] += m[i] * e[j];
        std::uint64_t carry = 0;
        for (int k = 0; k < 8; ++k) {
            const std::uint64_t t = h[k] + carry;
            h[k] = t % base;
            carry = t / base;
        }
        h[7] %= 10000;  // the low 60 digits
        scaled_product(x, h, y);
    }

    // Round at position 66 and keep the limbs above the cut: R' = Y' div 10^64 plus one when
    // limb 7 reaches one half. Below 10 the normalising shift comes first: R' = 10 (Y' div 10^64)
    // plus limb 7's leading digit rounded on the next.
    int rise = 0;
    std::uint64_t r[8];
    std::uint64_t carry;
    if (y[15] >= 10) {  // position 8 is nonzero
        rise = 1;
        carry = y[7] + 50000000 >= base;
        for (int k = 0; k < 8; ++k) {
            const std::uint64_t t = y[8 + k] + carry;
            carry = t >= base;
            r[k] = carry ? t - base : t;
        }
    } else {
        carry = (y[7] + 5000000) / 10000000;
        for (int k = 0; k < 8; ++k) {
            const std::uint64_t t = 10 * y[8 + k] + carry;
            r[k] = t % base;
            carry = t / base;
        }
    }
    if (r[7] >= 100) {  // the carry left the leading digit: 10^58 becomes 10^57
        for (int k = 0; k < 7; ++k) r[k] = 0;
        r[7] = 10;
        ++rise;
    }
    bcd_limbs::to_mantissa(r, out);
    return rise;
}

}  // namespace

void bcd_build_multiples()
{
    std::uint64_t row1[4], row[4];
    std::memset(bcd_multiples[0], 0, bcd_multiple_size);
    std::memset(bcd_multiples[1], 0, bcd_multiple_size);
    std::memcpy(&bcd_multiples[1][2], bcd_reg_a.mantissa, sizeof bcd_reg_a.mantissa);
    for (int w = 0; w < 4; ++w) row[w] = row1[w] = load_word(&bcd_multiples[1][8 * w]);
    for (int k = 2; k <= 9; ++k) {
        unsigned carry = 0;
        for (int w = 3; w >= 0; --w) {
            row[w] = add_bcd_word(row1[w], row[w], carry);
            store_word(row[w], &bcd_multiples[k][8 * w]);
        }
    }
}

void bcd_mul_core()
{
    if (bcd_reg_a.mantissa[0] == 0 || bcd_reg_b.mantissa[0] == 0) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    const int rise = product_mantissa(bcd_reg_a, bcd_reg_b, bcd_reg_r.mantissa);
    bcd_shift_count = static_cast<std::uint8_t>(rise);
    const std::uint8_t sign = (bcd_reg_a.flags ^ bcd_reg_b.flags) & bcd_flag_sign;
    set_exponent(signed_exponent(bcd_reg_a) + signed_exponent(bcd_reg_b) + rise, sign);
}

void bcd_mul(const BcdReal* a, const BcdReal* b, BcdReal* r)
{
    bcd_reg_a = *a;
    bcd_reg_b = *b;
    bcd_mul_core();
    *r = bcd_reg_r;
}
