// Reference forms of multiplication and division for the tests: the byte-level procedures that
// the fast routines must reproduce exactly (two passes over the table of multiples, 59 quotient
// digits by 8-digit prefix tests), on buffers of their own, and the exact digit product that
// tells how far a product's tail lies from one half. Slow and plain on purpose.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "decimal/format/constants.h"
#include "decimal/format/record.h"
#include "tests/decimal/core/reference_bytes.h"

namespace reference {

using Buffer = std::array<std::uint8_t, 64>;
using Table = std::array<std::array<std::uint8_t, 32>, 10>;

using reference_bytes::add_byte;
using reference_bytes::sub_byte;

inline void shift_left(std::uint8_t* b, int last)
{
    for (int i = 0; i < last; ++i) b[i] = static_cast<std::uint8_t>(b[i] << 4 | b[i + 1] >> 4);
    b[last] = static_cast<std::uint8_t>(b[last] << 4);
}

inline void shift_right(std::uint8_t* b, int last)
{
    for (int i = last; i > 0; --i) b[i] = static_cast<std::uint8_t>(b[i - 1] << 4 | b[i] >> 4);
    b[0] = static_cast<std::uint8_t>(b[0] >> 4);
}

// Row k = k x m, m's 29 bytes in bytes 2-30 of each 32-byte row.
inline Table multiples(const BcdReal& a)
{
    Table t{};
    std::memcpy(&t[1][2], a.mantissa, 29);
    for (int k = 2; k <= 9; ++k) {
        int carry = 0;
        for (int c = 31; c >= 0; --c) t[k][c] = add_byte(t[1][c], t[k - 1][c], carry);
    }
    return t;
}

inline int signed_exponent(const BcdReal& x)
{
    const int m =
        (x.exponent[0] >> 4) * 1000 + (x.exponent[0] & 15) * 100 + (x.exponent[1] >> 4) * 10 + (x.exponent[1] & 15);
    return x.flags & bcd_flag_exp_sign ? -m : m;
}

// Flags and exponent from a signed exponent; beyond +-9999 the saturated maximum or zero.
inline BcdReal finish(BcdReal r, int e, std::uint8_t sign)
{
    if (e > 9999) return sign ? bcd_const_neg_max : bcd_const_max;
    if (e < -9999) return bcd_const_zero;
    const int m = e < 0 ? -e : e;
    r.flags = static_cast<std::uint8_t>(sign | (e < 0 ? bcd_flag_exp_sign : 0));
    r.exponent[0] = static_cast<std::uint8_t>((m / 1000) << 4 | (m / 100 % 10));
    r.exponent[1] = static_cast<std::uint8_t>((m / 10 % 10) << 4 | (m % 10));
    return r;
}

// a x b by the two byte-level passes.
inline BcdReal mul(const BcdReal& a, const BcdReal& b)
{
    if (a.mantissa[0] == 0 || b.mantissa[0] == 0) return bcd_const_zero;
    const Table rows = multiples(a);
    Buffer multiplier{}, acc{};
    std::memcpy(&multiplier[2], b.mantissa, 29);
    auto pass = [&](bool high) {
        for (int j = 28; j >= 0; --j) {
            const int d = high ? multiplier[2 + j] >> 4 : multiplier[2 + j] & 15;
            if (d == 0) continue;
            int carry = 0;
            for (int c = 31; c >= 0; --c) acc[j + 3 + c] = add_byte(acc[j + 3 + c], rows[d][c], carry);
            for (int k = j + 2; carry && k >= 0; --k) acc[k] = add_byte(acc[k], 0, carry);
        }
    };
    pass(true);
    shift_left(acc.data(), 34);
    pass(false);
    int rise = 0;
    if (acc[4] >> 4)
        rise = 1;
    else
        shift_left(acc.data(), 34);
    int carry = 0;
    acc[33] = add_byte(acc[33], 0x50, carry);
    for (int k = 32; carry && k >= 3; --k) acc[k] = add_byte(acc[k], 0, carry);
    if (acc[3] != 0) {
        shift_right(acc.data(), 34);
        ++rise;
    }
    BcdReal r;
    std::memcpy(r.mantissa, &acc[4], 29);
    return finish(r, signed_exponent(a) + signed_exponent(b) + rise, (a.flags ^ b.flags) & bcd_flag_sign);
}

// x / y by 59 prefix-tested quotient digits (y is the divisor, operand A).
inline BcdReal div(const BcdReal& x, const BcdReal& y)
{
    const std::uint8_t sign = (x.flags ^ y.flags) & bcd_flag_sign;
    if (y.mantissa[0] == 0) {
        BcdReal r = bcd_const_max;
        r.flags |= bcd_flag_invalid;
        return r;
    }
    if (x.mantissa[0] == 0) return bcd_const_zero;
    if (y.exponent[0] == 0x99 && y.exponent[1] == 0x99) {
        if (!(y.flags & bcd_flag_exp_sign)) return bcd_const_zero;
        if (sign) return bcd_const_neg_max;
        BcdReal r = bcd_const_max;
        r.flags |= bcd_flag_invalid;
        return r;
    }
    const Table rows = multiples(y);
    Buffer rem{}, quot{};
    std::memcpy(&rem[2], x.mantissa, 29);
    auto prefix = [](const std::uint8_t* p) {
        return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
    };
    for (int i = 0; i < 59; ++i) {
        int k = 9;
        while (k > 0 && prefix(rows[k].data()) > prefix(rem.data())) --k;
        if (k > 0) {
            int borrow = 0;
            for (int c = 31; c >= 0; --c) rem[c] = sub_byte(rem[c], rows[k][c], borrow);
            if (borrow) {
                int carry = 0;
                for (int c = 31; c >= 0; --c) rem[c] = add_byte(rem[c], rows[1][c], carry);
                --k;
            }
        }
        shift_left(rem.data(), 32);
        const int q = 6 + i;
        quot[q / 2] = static_cast<std::uint8_t>(q & 1 ? (quot[q / 2] & 0xF0) | k : (quot[q / 2] & 0x0F) | k << 4);
    }
    int decrement = 0;
    if ((quot[3] >> 4) == 0) {
        shift_left(quot.data(), 32);
        decrement = 1;
    }
    int carry = 0;
    quot[32] = add_byte(quot[32], 0x50, carry);
    for (int k = 31; carry && k >= 3; --k) quot[k] = add_byte(quot[k], 0, carry);
    BcdReal r;
    std::memcpy(r.mantissa, &quot[3], 29);
    return finish(r, signed_exponent(x) - signed_exponent(y) - decrement, sign);
}

// The 58 mantissa digits, d0 first.
inline std::array<int, 58> digits(const BcdReal& a)
{
    std::array<int, 58> d{};
    for (int i = 0; i < 58; ++i) d[i] = i & 1 ? a.mantissa[i / 2] & 15 : a.mantissa[i / 2] >> 4;
    return d;
}

// The exact product of the two mantissas read as integers, 116 digits, most significant first.
inline std::array<int, 116> exact_product(const BcdReal& a, const BcdReal& b)
{
    const auto x = digits(a), y = digits(b);
    std::array<int, 116> p{};
    for (int i = 57; i >= 0; --i)
        for (int j = 57; j >= 0; --j) p[i + j + 1] += x[i] * y[j];
    for (int k = 115; k > 0; --k) {
        p[k - 1] += p[k] / 10;
        p[k] %= 10;
    }
    return p;
}

// Unsigned integers as decimal digit vectors, most significant first, for exact checks.
using Digits = std::vector<int>;

inline Digits mantissa_digits(const BcdReal& a)
{
    const auto d = digits(a);
    return Digits(d.begin(), d.end());
}

inline Digits trimmed(Digits x)
{
    const auto first = std::find_if(x.begin(), x.end(), [](int d) { return d != 0; });
    x.erase(x.begin(), first);
    return x;
}

inline Digits times(const Digits& x, const Digits& y)
{
    Digits p(x.size() + y.size(), 0);
    for (std::size_t i = 0; i < x.size(); ++i)
        for (std::size_t j = 0; j < y.size(); ++j) p[i + j + 1] += x[i] * y[j];
    for (std::size_t k = p.size() - 1; k > 0; --k) {
        p[k - 1] += p[k] / 10;
        p[k] %= 10;
    }
    return trimmed(p);
}

inline Digits times_small(const Digits& x, int k) { return times(x, trimmed(Digits{k / 10, k % 10})); }

// x 10^n
inline Digits shifted(Digits x, int n)
{
    x.insert(x.end(), n, 0);
    return x;
}

// -1, 0, +1 as x <, =, > y.
inline int compare(const Digits& x, const Digits& y)
{
    const Digits a = trimmed(x), b = trimmed(y);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

// x + y and x - y (x >= y).
inline Digits plus(Digits x, Digits y)
{
    if (x.size() < y.size()) std::swap(x, y);
    x.insert(x.begin(), 0);
    int carry = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const std::size_t k = x.size() - 1 - i;
        const int t = x[k] + (i < y.size() ? y[y.size() - 1 - i] : 0) + carry;
        x[k] = t % 10;
        carry = t / 10;
    }
    return trimmed(x);
}

inline Digits minus(Digits x, const Digits& y)
{
    int borrow = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const std::size_t k = x.size() - 1 - i;
        int t = x[k] - (i < y.size() ? y[y.size() - 1 - i] : 0) - borrow;
        borrow = t < 0;
        x[k] = t + (borrow ? 10 : 0);
    }
    return trimmed(x);
}

}  // namespace reference
