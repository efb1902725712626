// Square root of a BcdReal.
// Method: the subtraction method, digit by digit with additions and subtractions only. The
//   mantissa m is halved (a = n/2 with n = m, or 10 m for an odd exponent, so 1 <= n < 100), then
//   each root digit is found by a run of subtractions of (root so far, digit, 5) until the
//   remainder turns negative, the next by a run of additions of (root so far, digit, 9 5 0)
//   counting the digit down until it turns non-negative again; the remainder is multiplied by ten
//   between the runs. Subtracting j + 1/2 for j = 0 ... k - 1 removes k^2 / 2, which is why the
//   radicand is halved first.
// Accuracy: the first 58 digits of the root, truncated (59 are formed).
// Special cases: sqrt 0 = 0; a negative argument gives zero with invalid. The exponent is
//   floor(e / 2), which always fits.
#include "decimal/functions/sqrt.h"

#include <cstdint>
#include <cstring>

#include "decimal/core/add.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"

namespace {

// Wide-buffer layout: digit position q is nibble q from the high nibble of byte 0; position 4
// (the high nibble of byte 2) weighs 1. Bytes 0 and 1 hold the remainder's integer part and its
// ten's-complement sign; the root's digits are found from byte 2 to byte 31.
constexpr int first_root_byte = 2;
constexpr int end_root_byte = 32;  // the loop stops when the byte index reaches it
constexpr int shift_last = 32;     // multiplying the remainder by ten moves bytes 0-32

// a[last ... 1] -= b[last ... 1] in decimal; true when a borrow leaves byte 1.
bool subtract_bytes(std::uint8_t* a, const std::uint8_t* b, int last)
{
    int borrow = 0;
    for (int i = last; i >= 1; --i) {
        int v = bcd_to_bin_table[a[i]] - bcd_to_bin_table[b[i]] - borrow;
        borrow = v < 0;
        a[i] = bin_to_bcd_table[v + (borrow ? 100 : 0)];
    }
    return borrow != 0;
}

// a[last ... 1] += b[last ... 1] in decimal; true when a carry leaves byte 1.
bool add_bytes(std::uint8_t* a, const std::uint8_t* b, int last)
{
    int carry = 0;
    for (int i = last; i >= 1; --i) {
        int v = bcd_to_bin_table[a[i]] + bcd_to_bin_table[b[i]] + carry;
        carry = v >= 100;
        a[i] = bin_to_bcd_table[v - (carry ? 100 : 0)];
    }
    return carry != 0;
}

}  // namespace

void bcd_sqrt(const BcdReal* a, BcdReal* r)
{
    bcd_reg_a = *a;
    bcd_sqrt_core();
    *r = bcd_reg_r;
}

void bcd_sqrt_core()
{
    const BcdReal& x = bcd_reg_a;
    if (x.mantissa[0] == 0) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    if (x.flags & bcd_flag_sign) {
        bcd_reg_r = bcd_const_zero;
        bcd_reg_r.flags = bcd_flag_invalid;
        return;
    }

    std::uint8_t* rem = bcd_wide1;
    std::uint8_t* root = bcd_wide2;
    std::memset(rem, 0, bcd_wide_size);
    std::memset(root, 0, bcd_wide_size);
    std::memcpy(rem + 2, x.mantissa, sizeof x.mantissa);

    // Halve: shift the string right one bit, then let the table turn each nibble 8-12 (half a
    // digit plus 8 for an odd digit above it) into the decimal digit 5-9.
    unsigned carried = 0;
    for (int i = 2; i <= 31; ++i) {
        const unsigned v = rem[i];
        rem[i] = bcd_halve_table[(v >> 1) | carried];
        carried = (v & 1u) << 7;
    }
    const bool odd_exponent = (x.exponent[1] & 1u) != 0;
    if (odd_exponent) bcd_shift_left_digit(rem, shift_last);

    // Each phase takes at most ten passes; the digit bounds below are never reached by a valid
    // remainder, they only keep every loop finite.
    bcd_loop_count = first_root_byte;
    for (;;) {
        const int c = bcd_loop_count;
        // Subtracting phase: the high digit of byte c counts up until the remainder borrows.
        root[c] = 0x05;
        while (!subtract_bytes(rem, root, c) && root[c] < 0x95) root[c] += 0x10;
        bcd_shift_left_digit(rem, shift_last);
        if (++bcd_loop_count == end_root_byte) break;

        // Adding phase: the low digit of byte c counts down until the remainder carries.
        const int n = bcd_loop_count;
        root[n - 1] = static_cast<std::uint8_t>((root[n - 1] & 0xF0) | 0x09);
        root[n] = 0x50;
        while (!add_bytes(rem, root, n) && (root[n - 1] & 0x0F) != 0) root[n - 1] -= 1;
        bcd_shift_left_digit(rem, shift_last);
    }

    BcdReal& r = bcd_reg_r;
    std::memcpy(r.mantissa, root + 2, sizeof r.mantissa);

    // Exponent floor(e / 2): halve the four-digit magnitude, then raise it by one for a negative
    // odd e.
    const std::uint8_t high = x.exponent[0];
    const std::uint8_t low = x.exponent[1];
    std::uint8_t half_high = bcd_halve_table[high >> 1];
    std::uint8_t half_low = bcd_halve_table[(low >> 1) | ((high & 1u) << 7)];
    const bool negative = (x.flags & bcd_flag_exp_sign) != 0;
    if (negative && odd_exponent) {
        const int v = bcd_to_bin_table[half_low] + 1;
        if (v == 100) {
            half_low = 0;
            half_high = bin_to_bcd_table[bcd_to_bin_table[half_high] + 1];
        } else {
            half_low = bin_to_bcd_table[v];
        }
    }
    r.exponent[0] = half_high;
    r.exponent[1] = half_low;
    r.flags = x.flags & bcd_flag_exp_sign;
}
