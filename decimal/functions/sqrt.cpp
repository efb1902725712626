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
#include "decimal/functions/fixed_point.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/function_tables.h"

namespace {

// Wide-buffer layout: digit position q is nibble q from the high nibble of byte 0; position 4
// (the high nibble of byte 2) weighs 1. Bytes 0 and 1 hold the remainder's integer part and its
// ten's-complement sign; the root's digits are found from byte 2 to byte 31.
constexpr int first_root_byte = 2;
constexpr int end_root_byte = 32;  // the loop stops when the byte index reaches it
constexpr int shift_last = 32;     // multiplying the remainder by ten moves bytes 0-32

// The digit loop runs on the buffers as big-endian 64-bit words (decimal/functions/fixed_point.h),
// bytes 0-39; the remainder and the root have no digit beyond byte 32.
constexpr int words = 5;

// Bit shift of byte i within its word.
int byte_shift(int i) { return 8 * (7 - i % 8); }

// The remainder and the root as words. A pass over bytes c ... 1 equals a pass over all words
// with byte 0 of both cleared (the root is zero beyond byte c, so nothing changes there); byte 0
// of the result then tells whether the pass carried or borrowed out of byte 1, and the
// remainder's own byte 0 is put back, as a pass that stops at byte 1 leaves it.
struct RootState {
    std::uint64_t rem[words];
    std::uint64_t root[words];

    // rem -= root over bytes c ... 1; true on a borrow out of byte 1.
    bool subtract()
    {
        const std::uint64_t top = rem[0] & top_byte;
        rem[0] &= ~top_byte;
        bcd_fixed::sub(rem, root, words);
        const bool borrow = (rem[0] & top_byte) != 0;
        rem[0] = (rem[0] & ~top_byte) | top;
        return borrow;
    }

    // rem += root over bytes c ... 1; true on a carry out of byte 1.
    bool add()
    {
        const std::uint64_t top = rem[0] & top_byte;
        rem[0] &= ~top_byte;
        bcd_fixed::add(rem, root, words);
        const bool carry = (rem[0] & top_byte) != 0;
        rem[0] = (rem[0] & ~top_byte) | top;
        return carry;
    }

    unsigned root_byte(int i) const { return static_cast<unsigned>(root[i / 8] >> byte_shift(i)) & 0xFF; }

    void set_root_byte(int i, unsigned v)
    {
        root[i / 8] = (root[i / 8] & ~(std::uint64_t{0xFF} << byte_shift(i))) | (std::uint64_t{v} << byte_shift(i));
    }

    static constexpr std::uint64_t top_byte = 0xFF00000000000000u;
};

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
        rem[i] = bcd_halve_byte((v >> 1) | carried);
        carried = (v & 1u) << 7;
    }
    const bool odd_exponent = (x.exponent[1] & 1u) != 0;
    if (odd_exponent) bcd_shift_left_digit(rem, shift_last);

    RootState v;
    for (int j = 0; j < words; ++j) {
        v.rem[j] = bcd_fixed::load_word(rem + 8 * j);
        v.root[j] = bcd_fixed::load_word(root + 8 * j);
    }

    // Each phase takes at most ten passes; the digit bounds below are never reached by a valid
    // remainder, they only keep every loop finite.
    bcd_loop_count = first_root_byte;
    for (;;) {
        const int c = bcd_loop_count;
        // Subtracting phase: the high digit of byte c counts up until the remainder borrows.
        v.set_root_byte(c, 0x05);
        while (!v.subtract() && v.root_byte(c) < 0x95) v.set_root_byte(c, v.root_byte(c) + 0x10);
        bcd_fixed::shift_left_one(v.rem, words);
        if (++bcd_loop_count == end_root_byte) break;

        // Adding phase: the low digit of byte c counts down until the remainder carries.
        const int n = bcd_loop_count;
        v.set_root_byte(n - 1, (v.root_byte(n - 1) & 0xF0) | 0x09);
        v.set_root_byte(n, 0x50);
        while (!v.add() && (v.root_byte(n - 1) & 0x0F) != 0) v.set_root_byte(n - 1, v.root_byte(n - 1) - 1);
        bcd_fixed::shift_left_one(v.rem, words);
    }
    for (int j = 0; j < words; ++j) {
        bcd_fixed::store_word(v.rem[j], rem + 8 * j);
        bcd_fixed::store_word(v.root[j], root + 8 * j);
    }

    BcdReal& r = bcd_reg_r;
    std::memcpy(r.mantissa, root + 2, sizeof r.mantissa);

    // Exponent floor(e / 2): halve the four-digit magnitude, then raise it by one for a negative
    // odd e.
    const std::uint8_t high = x.exponent[0];
    const std::uint8_t low = x.exponent[1];
    std::uint8_t half_high = bcd_halve_byte(high >> 1);
    std::uint8_t half_low = bcd_halve_byte((low >> 1) | ((high & 1u) << 7));
    const bool negative = (x.flags & bcd_flag_exp_sign) != 0;
    if (negative && odd_exponent) {
        const int v = bcd_byte_to_bin(half_low) + 1;
        if (v == 100) {
            half_low = 0;
            half_high = bcd_bin_to_byte(bcd_to_bin_table[half_high] + 1);
        } else {
            half_low = bcd_bin_to_byte(v);
        }
    }
    r.exponent[0] = half_high;
    r.exponent[1] = half_low;
    r.flags = x.flags & bcd_flag_exp_sign;
}
