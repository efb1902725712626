// Unsigned fixed-point numbers as packed BCD digit strings, the working form of the logarithm's
// pseudo-division and the exponential's pseudo-multiplication. A string of `bytes` bytes holds
// nibble 0 (high nibble of byte 0) to nibble 2 bytes - 1; lower nibble numbers weigh more.
#pragma once

#include <cstdint>
#include <cstring>

namespace bcd_fixed {

// dst += src over `bytes` bytes; returns true on a carry out of byte 0.
inline bool add(std::uint8_t* dst, const std::uint8_t* src, int bytes)
{
    unsigned carry = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        unsigned low = (dst[i] & 15u) + (src[i] & 15u) + carry;
        unsigned high = (dst[i] >> 4) + (src[i] >> 4);
        if (low > 9) {
            low -= 10;
            ++high;
        }
        carry = high > 9 ? 1 : 0;
        if (carry) high -= 10;
        dst[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return carry != 0;
}

// dst -= src over `bytes` bytes; returns true on a borrow out of byte 0.
inline bool sub(std::uint8_t* dst, const std::uint8_t* src, int bytes)
{
    int borrow = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        int low = (dst[i] & 15) - (src[i] & 15) - borrow;
        int high = (dst[i] >> 4) - (src[i] >> 4);
        if (low < 0) {
            low += 10;
            --high;
        }
        borrow = high < 0 ? 1 : 0;
        if (borrow) high += 10;
        dst[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return borrow != 0;
}

// dst = src moved `count` nibbles towards the end: zeros enter at nibble 0 and the nibbles pushed
// past the end of the `bytes` bytes are dropped. dst and src must not overlap.
inline void shift_right(std::uint8_t* dst, const std::uint8_t* src, int bytes, int count)
{
    const int skip = count / 2;
    std::memset(dst, 0, static_cast<std::size_t>(skip < bytes ? skip : bytes));
    if (skip >= bytes) return;
    if (count % 2 == 0) {
        std::memcpy(dst + skip, src, static_cast<std::size_t>(bytes - skip));
        return;
    }
    dst[skip] = src[0] >> 4;
    for (int i = skip + 1; i < bytes; ++i)
        dst[i] = static_cast<std::uint8_t>(src[i - skip - 1] << 4 | src[i - skip] >> 4);
}

// The string times ten: every nibble moves one place towards nibble 0, a zero enters at the end
// and nibble 0 is lost.
inline void shift_left_one(std::uint8_t* s, int bytes)
{
    for (int i = 0; i < bytes - 1; ++i) s[i] = static_cast<std::uint8_t>(s[i] << 4 | s[i + 1] >> 4);
    s[bytes - 1] = static_cast<std::uint8_t>(s[bytes - 1] << 4);
}

// Nibble n of a string.
inline unsigned nibble(const std::uint8_t* s, int n)
{
    return n % 2 == 0 ? s[n / 2] >> 4 : s[n / 2] & 15u;
}

// The 58 digits from nibble `first` on, packed into a record's 29 mantissa bytes.
inline void take_digits(const std::uint8_t* s, int first, std::uint8_t* mantissa)
{
    for (int i = 0; i < 29; ++i)
        mantissa[i] = static_cast<std::uint8_t>(nibble(s, first + 2 * i) << 4 | nibble(s, first + 2 * i + 1));
}

// A zero string of `bytes` bytes with the 58 digits of a record's mantissa laid from nibble
// `first` on; digits that fall past the end are dropped.
inline void place_digits(std::uint8_t* s, int bytes, const std::uint8_t* mantissa, int first)
{
    std::memset(s, 0, static_cast<std::size_t>(bytes));
    for (int d = 0; d < 58; ++d) {
        const int n = first + d;
        if (n >= 2 * bytes) break;
        const unsigned digit = d % 2 == 0 ? mantissa[d / 2] >> 4 : mantissa[d / 2] & 15u;
        s[n / 2] |= static_cast<std::uint8_t>(n % 2 == 0 ? digit << 4 : digit);
    }
}

}  // namespace bcd_fixed
