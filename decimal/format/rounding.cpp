// Rounding to n significant digits and the two rounded text forms.
// Method: the 58 mantissa digits go into a zeroed wide buffer behind one spare digit pair; 5 is
//   added to the first digit not kept and the carry runs towards d0 and into the spare pair. A
//   carry out of d0 leaves 1 followed by zeros: the digits move one place right and the exponent
//   rises by one (a negative exponent shrinks, reaching +0000; from +9999 the result is the
//   largest value that is not saturated). The digits after the kept ones are then cleared.
// Accuracy: exact; half-up in magnitude, the sign carried apart.
// Special cases: saturated values pass unchanged; n is taken into 1 ... 58.
#include "decimal/format/rounding.h"

#include <cstdint>
#include <cstring>

#include "decimal/core/registers.h"

namespace {

constexpr int mantissa_digits = 58;

// Digit j of the wide buffer's number: nibble 0 and 1 are the spare pair, d0 is nibble 2.
int wide_digit(int q) { return q & 1 ? bcd_wide1[q / 2] & 15 : bcd_wide1[q / 2] >> 4; }

void set_wide_digit(int q, int v)
{
    std::uint8_t& byte = bcd_wide1[q / 2];
    byte = static_cast<std::uint8_t>(q & 1 ? (byte & 0xF0) | v : (byte & 0x0F) | v << 4);
}

// The exponent magnitude from its four digits (nibbles above 9 weigh as they are).
int exponent_magnitude(const BcdReal& x)
{
    return (x.exponent[0] >> 4) * 1000 + (x.exponent[0] & 15) * 100 + (x.exponent[1] >> 4) * 10 + (x.exponent[1] & 15);
}

void set_exponent_magnitude(BcdReal& x, int m)
{
    x.exponent[0] = static_cast<std::uint8_t>((m / 1000) << 4 | (m / 100 % 10));
    x.exponent[1] = static_cast<std::uint8_t>((m / 10 % 10) << 4 | (m % 10));
}

int signed_exponent(const BcdReal& x)
{
    const int m = exponent_magnitude(x);
    return x.flags & bcd_flag_exp_sign ? -m : m;
}

int clamp_digits(int n) { return n < 1 ? 1 : n > mantissa_digits ? mantissa_digits : n; }

}  // namespace

void bcd_round(const BcdReal* x, int n, BcdReal* r)
{
    if (x->flags & bcd_flag_saturated) {
        bcd_copy(x, r);
        return;
    }
    n = clamp_digits(n);
    bcd_copy(x, &bcd_reg_a);
    std::memset(bcd_wide1, 0, sizeof bcd_wide1);
    std::memcpy(bcd_wide1 + 1, bcd_reg_a.mantissa, sizeof bcd_reg_a.mantissa);

    // Digit dn sits at nibble n + 2; with n = 58 that is the zero after the mantissa.
    int carry = 5;
    for (int q = n + 2; q >= 1 && carry != 0; --q) {
        int v = wide_digit(q) + carry;
        carry = v > 9 ? 1 : 0;
        if (carry) v -= 10;
        set_wide_digit(q, v);
    }
    bcd_shift_count = 0;
    if (wide_digit(1) != 0) {
        // Only the 1 of the carry is left among the kept digits: it becomes d0.
        set_wide_digit(1, 0);
        set_wide_digit(2, 1);
        bcd_shift_count = 1;
    }
    for (int q = n + 2; q < 2 + mantissa_digits; ++q) set_wide_digit(q, 0);

    bcd_reg_r.flags = bcd_reg_a.flags;
    bcd_reg_r.exponent[0] = bcd_reg_a.exponent[0];
    bcd_reg_r.exponent[1] = bcd_reg_a.exponent[1];
    std::memcpy(bcd_reg_r.mantissa, bcd_wide1 + 1, sizeof bcd_reg_r.mantissa);

    if (bcd_shift_count != 0) {
        const int m = exponent_magnitude(bcd_reg_a);
        if ((bcd_reg_a.flags & bcd_flag_exp_sign) && m > 0) {
            const int lower = m - 1 > 9999 ? 9999 : m - 1;
            set_exponent_magnitude(bcd_reg_r, lower);
            if (lower == 0) bcd_reg_r.flags &= static_cast<std::uint8_t>(~bcd_flag_exp_sign);
        } else if (m >= 9999) {
            bcd_reg_r.flags = bcd_reg_a.flags & bcd_flag_sign;
            set_exponent_magnitude(bcd_reg_r, 9999);
            std::memset(bcd_reg_r.mantissa, 0x99, sizeof bcd_reg_r.mantissa);
        } else {
            set_exponent_magnitude(bcd_reg_r, m + 1);
            bcd_reg_r.flags &= static_cast<std::uint8_t>(~bcd_flag_exp_sign);
        }
    }
    bcd_copy(&bcd_reg_r, r);
}

void bcd_to_short_text(const BcdReal* x, int n, BcdText* out)
{
    n = clamp_digits(n);
    BcdReal rounded;
    bcd_round(x, n, &rounded);
    BcdText full;
    bcd_to_text(&rounded, &full);
    char* t = out->chars;
    int k = 0;
    t[k++] = full.chars[0];
    t[k++] = full.chars[1];
    t[k++] = '.';
    for (int j = 1; j < n; ++j) t[k++] = full.chars[j + 2];
    for (int i = 60; i <= 65; ++i) t[k++] = full.chars[i];
    t[k] = '\0';
}

void bcd_to_fixed_text(const BcdReal* x, int a, BcdText* out)
{
    const int e = signed_exponent(*x);
    const long long n = static_cast<long long>(a) + e + 1;
    if (a < 0 || a > bcd_fixed_fraction_max || n < 2 || n > mantissa_digits) {
        bcd_to_text(x, out);
        return;
    }
    BcdReal rounded;
    bcd_round(x, static_cast<int>(n), &rounded);
    BcdText full;
    bcd_to_text(&rounded, &full);
    const int point = signed_exponent(rounded);  // the point follows digit d(point)
    // Digit j of the rounded value; places beyond the 58 digits are zeros.
    auto digit = [&](int j) { return j >= 0 && j < mantissa_digits ? full.chars[j == 0 ? 1 : j + 2] : '0'; };

    char* t = out->chars;
    int k = 0;
    t[k++] = full.chars[0];
    if (point < 0) {
        t[k++] = '0';
    } else {
        for (int j = 0; j <= point; ++j) t[k++] = digit(j);
    }
    if (a > 0) {
        t[k++] = '.';
        for (int j = 1; j <= a; ++j) t[k++] = digit(point + j);
    }
    t[k] = '\0';
}
