// Exact companions of the decimal arithmetic.
// Method: the neighbours step the packed mantissa by one unit of its last digit with a decimal
//   carry or borrow, moving the exponent when the carry leaves d0 or the borrow empties it.
// Special cases: see the contracts in exact.h; nothing here reads or writes the register file.
#include "decimal/core/exact.h"

#include <cstdint>

#include "decimal/format/constants.h"

namespace {

constexpr int max_exponent = 9999;
constexpr int mantissa_bytes = 29;

int exponent_magnitude(const BcdReal& x)
{
    return (x.exponent[0] >> 4) * 1000 + (x.exponent[0] & 15) * 100 + (x.exponent[1] >> 4) * 10 + (x.exponent[1] & 15);
}

int signed_exponent(const BcdReal& x)
{
    const int m = exponent_magnitude(x);
    return x.flags & bcd_flag_exp_sign ? -m : m;
}

bool is_zero(const BcdReal& x) { return x.mantissa[0] == 0; }

// Writes the sign and the signed exponent e (|e| <= 9999) into r's first three bytes.
void set_header(BcdReal& r, bool negative, int e)
{
    const int m = e < 0 ? -e : e;
    r.flags = static_cast<std::uint8_t>((negative ? bcd_flag_sign : 0) | (e < 0 ? bcd_flag_exp_sign : 0));
    r.exponent[0] = bin_to_bcd_table[m / 100];
    r.exponent[1] = bin_to_bcd_table[m % 100];
}

}  // namespace

bool bcd_is_finite_number(const BcdReal* a)
{
    if (a->flags & ~(bcd_flag_sign | bcd_flag_exp_sign)) return false;
    for (const std::uint8_t b : a->exponent)
        if ((b >> 4) > 9 || (b & 15) > 9) return false;
    for (const std::uint8_t b : a->mantissa)
        if ((b >> 4) > 9 || (b & 15) > 9) return false;
    return is_zero(*a) || (a->mantissa[0] >> 4) != 0;
}

void bcd_next_away(const BcdReal* a, BcdReal* r)
{
    const bool negative = a->flags & bcd_flag_sign;
    if (!bcd_is_finite_number(a)) {
        *r = negative ? bcd_const_neg_max : bcd_const_max;
        return;
    }
    if (is_zero(*a)) {
        BcdReal t;
        t.mantissa[0] = 0x10;
        set_header(t, negative, -max_exponent);
        *r = t;
        return;
    }
    BcdReal t = *a;
    int i = mantissa_bytes - 1;
    // Bytes of 99 become 00 until one byte takes the unit; a carry out of d0 leaves 1.00...0.
    while (i >= 0 && t.mantissa[i] == 0x99) t.mantissa[i--] = 0;
    int e = signed_exponent(*a);
    if (i < 0) {
        t.mantissa[0] = 0x10;
        if (++e > max_exponent) {
            *r = negative ? bcd_const_neg_max : bcd_const_max;
            return;
        }
    } else {
        const std::uint8_t b = t.mantissa[i];
        t.mantissa[i] = static_cast<std::uint8_t>((b & 15) == 9 ? (b & 0xF0) + 0x10 : b + 1);
    }
    set_header(t, negative, e);
    *r = t;
}

void bcd_next_toward_zero(const BcdReal* a, BcdReal* r)
{
    if (!bcd_is_finite_number(a) || is_zero(*a)) {
        *r = bcd_const_zero;
        return;
    }
    const bool negative = a->flags & bcd_flag_sign;
    int e = signed_exponent(*a);
    BcdReal t = *a;
    bool power_of_ten = t.mantissa[0] == 0x10;
    for (int i = 1; i < mantissa_bytes && power_of_ten; ++i) power_of_ten = t.mantissa[i] == 0;
    if (power_of_ten) {
        // 1.0E+e less one unit of its 58th digit lies on the finer grid below: 58 nines at e - 1.
        if (--e < -max_exponent) {
            *r = bcd_const_zero;
            return;
        }
        for (std::uint8_t& b : t.mantissa) b = 0x99;
    } else {
        int i = mantissa_bytes - 1;
        while (t.mantissa[i] == 0) t.mantissa[i--] = 0x99;
        const std::uint8_t b = t.mantissa[i];
        t.mantissa[i] = static_cast<std::uint8_t>((b & 15) == 0 ? (b & 0xF0) - 0x10 + 9 : b - 1);
    }
    set_header(t, negative, e);
    *r = t;
}

bool bcd_scale_pow10(const BcdReal* a, int k, BcdReal* r)
{
    const bool negative = a->flags & bcd_flag_sign;
    if (!bcd_is_finite_number(a)) {
        *r = negative ? bcd_const_neg_max : bcd_const_max;
        return false;
    }
    if (is_zero(*a)) {
        *r = bcd_const_zero;
        return true;
    }
    const long e = static_cast<long>(signed_exponent(*a)) + k;
    if (e > max_exponent || e < -max_exponent) {
        *r = e > 0 ? (negative ? bcd_const_neg_max : bcd_const_max) : bcd_const_zero;
        return false;
    }
    BcdReal t = *a;
    set_header(t, negative, static_cast<int>(e));
    *r = t;
    return true;
}
