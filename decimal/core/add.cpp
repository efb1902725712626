// Addition and subtraction of BcdReal values.
// Method: the operand with the larger signed exponent goes to A; B's mantissa is placed d digits
//   further down a 62-digit window (58 digits and four guard digits, behind two digits of carry
//   room), d being the exponent difference. Equal signs add the windows with decimal carry, a
//   carry out of the leading digit shifts the sum one place down; unequal signs subtract B from A
//   (exchanging them when B turns out larger at equal exponents) and shift the difference up to
//   its first nonzero digit. The first 58 digits are kept. The window is one 256-bit packed
//   decimal number in four words: alignment is a shift by four bits per digit, the digit
//   arithmetic is binary with the add-six correction, the normalisation counts leading zero
//   nibbles. It gives the same digits as the byte-by-byte walk over the wide buffers.
// Accuracy: truncated towards zero in magnitude; the guard digits and B's digits beyond the window
//   are dropped, never rounded. A difference below A's last digit becomes zero.
// Special cases: a zero operand gives the other one unchanged; an exponent difference of 58 or
//   more gives A; the result takes the flags of A (the operand that supplied the exponent);
//   exponents beyond +9999 give the largest value of the result's sign, below -9999 zero.
#include "decimal/core/add.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "decimal/core/registers.h"
#include "decimal/format/constants.h"

namespace {

constexpr int max_exponent = 9999;
constexpr int mantissa_digits = 58;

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

// The 62-digit window and its two digits of carry room as one 256-bit packed decimal number in
// four words, most significant first: nibble j of the window (j = 0 ... 63, from the top) is
// digit position j - 2, so positions -2 and -1 are the carry room and 58 ... 61 the guard digits.
struct Window {
    std::uint64_t w[4];
};

constexpr std::uint64_t low_nibbles = 0x0111111111111111;  // the units bit of nibbles 0 ... 14
constexpr std::uint64_t top_nibble = 0x1000000000000000;   // the units bit of nibble 15
constexpr std::uint64_t sixes = 0x6666666666666666;

std::uint64_t load_be64(const std::uint8_t* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return v;
}

void store_be64(std::uint8_t* p, std::uint64_t v)
{
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    std::memcpy(p, &v, sizeof v);
}

// A mantissa at positions 0 ... 57; carry room and guard digits zero.
Window load_mantissa(const BcdReal& x)
{
    const std::uint8_t* m = x.mantissa;
    return {{load_be64(m) >> 8, load_be64(m + 7), load_be64(m + 15), load_be64(m + 21) << 16}};
}

// Positions 0 ... 57 of the window into a mantissa.
void store_mantissa(const Window& x, BcdReal& r)
{
    std::uint8_t bytes[32];
    for (int i = 0; i < 4; ++i) store_be64(bytes + 8 * i, x.w[i]);
    std::memcpy(r.mantissa, bytes + 1, sizeof r.mantissa);
}

// The window moved n digits towards the end (0 <= n < 64); digits past position 61 are lost.
Window shift_right_digits(const Window& x, int n)
{
    const int words = n / 16, bits = 4 * (n % 16);
    Window r{};
    for (int i = 3; i >= words; --i) {
        std::uint64_t v = x.w[i - words];
        if (bits) v = v >> bits | (i - words > 0 ? x.w[i - words - 1] << (64 - bits) : 0);
        r.w[i] = v;
    }
    return r;
}

// The window moved n digits towards the front (0 <= n < 64); zeros enter at position 61.
Window shift_left_digits(const Window& x, int n)
{
    const int words = n / 16, bits = 4 * (n % 16);
    Window r{};
    for (int i = 0; i + words < 4; ++i) {
        std::uint64_t v = x.w[i + words];
        if (bits) v = v << bits | (i + words < 3 ? x.w[i + words + 1] >> (64 - bits) : 0);
        r.w[i] = v;
    }
    return r;
}

// Sixteen-digit decimal addition: each digit is offset by six so that a decimal carry shows as a
// binary one; the six is taken back from every digit that did not carry.
std::uint64_t add_digits(std::uint64_t x, std::uint64_t y, unsigned& carry)
{
    const std::uint64_t offset = x + sixes;
    const std::uint64_t partial = offset + y;
    const std::uint64_t sum = partial + carry;
    const bool out = partial < offset || sum < partial;
    const std::uint64_t carries = sum ^ offset ^ y;  // bit 4i: a carry entered digit i
    std::uint64_t kept = ~carries >> 4 & low_nibbles;
    if (!out) kept |= top_nibble;
    carry = out;
    return sum - kept * 6;
}

// Sixteen-digit decimal subtraction: a digit that borrowed holds its value plus sixteen; six
// more comes off to make it plus ten.
std::uint64_t sub_digits(std::uint64_t x, std::uint64_t y, unsigned& borrow)
{
    const std::uint64_t partial = x - y;
    const std::uint64_t diff = partial - borrow;
    const bool out = x < y || partial < borrow;
    const std::uint64_t borrows = diff ^ x ^ y;  // bit 4i: a borrow left digit i - 1
    std::uint64_t taken = borrows >> 4 & low_nibbles;
    if (out) taken |= top_nibble;
    borrow = out;
    return diff - taken * 6;
}

Window add_windows(const Window& x, const Window& y)
{
    Window r;
    unsigned carry = 0;
    for (int i = 3; i >= 0; --i) r.w[i] = add_digits(x.w[i], y.w[i], carry);
    return r;
}

// x - y; true when a borrow leaves the window (y was the larger).
bool sub_windows(const Window& x, const Window& y, Window& r)
{
    unsigned borrow = 0;
    for (int i = 3; i >= 0; --i) r.w[i] = sub_digits(x.w[i], y.w[i], borrow);
    return borrow != 0;
}

// Leading zero digits from position 0 on (62 for an empty window); the carry room must be zero.
int leading_zero_digits(const Window& x)
{
    int bits = 0;
    for (int i = 0; i < 4; ++i) {
        if (x.w[i] != 0) return (bits + std::countl_zero(x.w[i])) / 4 - 2;
        bits += 64;
    }
    return 62;
}

void add_magnitudes(const Window& a, const Window& b)
{
    Window sum = add_windows(a, b);
    bcd_shift_count = 0;
    if (sum.w[0] >> 56) {
        sum = shift_right_digits(sum, 1);
        bcd_shift_count = 1;
    }
    bcd_reg_r = bcd_reg_a;
    store_mantissa(sum, bcd_reg_r);
    if (bcd_shift_count) set_result_exponent(signed_exponent(bcd_reg_a) + 1);
}

void subtract_magnitudes(const Window& a, const Window& b)
{
    Window diff;
    if (sub_windows(a, b, diff)) {
        // Only at equal exponents, so B's window is unshifted: B - A with the operands exchanged.
        bcd_swap_operands();
        sub_windows(b, a, diff);
    }
    const int k = std::min(leading_zero_digits(diff), mantissa_digits);
    bcd_shift_count = static_cast<std::uint8_t>(k);
    if (k == mantissa_digits) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    bcd_reg_r = bcd_reg_a;
    store_mantissa(shift_left_digits(diff, k), bcd_reg_r);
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
        // A gets the larger signed exponent: equal non-negative exponents keep the order, equal
        // negative ones exchange it. d is the difference, as bcd_exp_add / bcd_exp_sub leave it.
        const bool a_negative = bcd_reg_a.flags & bcd_flag_exp_sign;
        const bool b_negative = bcd_reg_b.flags & bcd_flag_exp_sign;
        const int ma = exponent_magnitude(bcd_reg_a), mb = exponent_magnitude(bcd_reg_b);
        int d;
        if (a_negative == b_negative) {
            if (a_negative ? ma >= mb : ma < mb) bcd_swap_operands();
            d = ma < mb ? mb - ma : ma - mb;
        } else {
            if (a_negative) bcd_swap_operands();
            d = ma + mb;
        }
        bcd_exp_delta[0] = bin_to_bcd_table[d / 100 % 100];
        bcd_exp_delta[1] = bin_to_bcd_table[d % 100];
        if (d >= mantissa_digits) {
            bcd_reg_r = bcd_reg_a;
        } else {
            const Window a = load_mantissa(bcd_reg_a);
            const Window b = shift_right_digits(load_mantissa(bcd_reg_b), d);
            if ((bcd_reg_a.flags ^ bcd_reg_b.flags) & bcd_flag_sign)
                subtract_magnitudes(a, b);
            else
                add_magnitudes(a, b);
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
