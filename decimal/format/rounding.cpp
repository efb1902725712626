// Rounding to n significant digits and the two rounded text forms.
// Method: the 58 mantissa digits go into a zeroed local buffer behind one spare digit pair; 5 is
//   added to the first digit not kept and the carry runs towards d0 and into the spare pair. A
//   carry out of d0 leaves 1 followed by zeros: the digits move one place right and the exponent
//   rises by one (a negative exponent shrinks, reaching +0000; from +9999 the result is the
//   largest value that is not saturated). The digits after the kept ones are then cleared.
// Accuracy: exact; half-up in magnitude, the sign carried apart.
// Special cases: saturated values pass unchanged; n is taken into 1 ... 58.
#include "decimal/format/rounding.h"

#include <cstdint>
#include <cstring>

#include "decimal/format/record_fields.h"
namespace {

constexpr int mantissa_digits = 58;

// The digits being rounded: the spare pair in byte 0, the mantissa in bytes 1-29, and a zero
// byte behind it for the digit after d57.
using DigitBuffer = std::uint8_t[32];

// Nibble q of the buffer: nibbles 0 and 1 are the spare pair, d0 is nibble 2.
int buffer_digit(const DigitBuffer& digits, int q) { return q & 1 ? digits[q / 2] & 15 : digits[q / 2] >> 4; }

void set_buffer_digit(DigitBuffer& digits, int q, int v)
{
    std::uint8_t& byte = digits[q / 2];
    byte = static_cast<std::uint8_t>(q & 1 ? (byte & 0xF0) | v : (byte & 0x0F) | v << 4);
}

using bcd_field::exponent_magnitude;
using bcd_field::set_exponent_magnitude;
using bcd_field::signed_exponent;

int clamp_digits(int n) { return n < 1 ? 1 : n > mantissa_digits ? mantissa_digits : n; }

}  // namespace

void bcd_round(const BcdReal* x, int n, BcdReal* r)
{
    if (x->flags & bcd_flag_saturated) {
        bcd_copy(x, r);
        return;
    }
    n = clamp_digits(n);
    const BcdReal a = *x;
    DigitBuffer digits = {};
    std::memcpy(digits + 1, a.mantissa, sizeof a.mantissa);

    // Digit dn sits at nibble n + 2; with n = 58 that is the zero after the mantissa.
    int carry = 5;
    for (int q = n + 2; q >= 1 && carry != 0; --q) {
        int v = buffer_digit(digits, q) + carry;
        carry = v > 9 ? 1 : 0;
        if (carry) v -= 10;
        set_buffer_digit(digits, q, v);
    }
    const bool carried_out = buffer_digit(digits, 1) != 0;
    if (carried_out) {
        // Only the 1 of the carry is left among the kept digits: it becomes d0.
        set_buffer_digit(digits, 1, 0);
        set_buffer_digit(digits, 2, 1);
    }
    for (int q = n + 2; q < 2 + mantissa_digits; ++q) set_buffer_digit(digits, q, 0);

    BcdReal result = a;
    std::memcpy(result.mantissa, digits + 1, sizeof result.mantissa);

    if (carried_out) {
        const int m = exponent_magnitude(a);
        if ((a.flags & bcd_flag_exp_sign) && m > 0) {
            const int lower = m - 1 > 9999 ? 9999 : m - 1;
            set_exponent_magnitude(result, lower);
            if (lower == 0) result.flags &= static_cast<std::uint8_t>(~bcd_flag_exp_sign);
        } else if (m >= 9999) {
            result.flags = a.flags & bcd_flag_sign;
            set_exponent_magnitude(result, 9999);
            std::memset(result.mantissa, 0x99, sizeof result.mantissa);
        } else {
            set_exponent_magnitude(result, m + 1);
            result.flags &= static_cast<std::uint8_t>(~bcd_flag_exp_sign);
        }
    }
    *r = result;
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
