// Fixed-point decimal strings on plain byte buffers for the reference forms of the exponential
// and the logarithm: nibble 0 is the high nibble of byte 0, lower nibble numbers weigh more; sums
// and differences carry digit by digit, shifts move one nibble at a time. Slow and plain on purpose.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tests/decimal/core/reference_bytes.h"

namespace reference_fixed {

template <std::size_t N>
using Fixed = std::array<std::uint8_t, N>;

template <std::size_t N>
unsigned nibble(const Fixed<N>& s, int n)
{
    return n % 2 == 0 ? s[n / 2] >> 4 : s[n / 2] & 15u;
}

template <std::size_t N>
void set_nibble(Fixed<N>& s, int n, unsigned v)
{
    std::uint8_t& b = s[n / 2];
    b = static_cast<std::uint8_t>(n % 2 == 0 ? (b & 0x0F) | v << 4 : (b & 0xF0) | v);
}

// dst += src, dst -= src over every byte; the carry or borrow out of byte 0 is dropped.
template <std::size_t N>
void add(Fixed<N>& dst, const Fixed<N>& src)
{
    int carry = 0;
    for (int i = static_cast<int>(N) - 1; i >= 0; --i) dst[i] = reference_bytes::add_byte(dst[i], src[i], carry);
}

template <std::size_t N>
void sub(Fixed<N>& dst, const Fixed<N>& src)
{
    int borrow = 0;
    for (int i = static_cast<int>(N) - 1; i >= 0; --i) dst[i] = reference_bytes::sub_byte(dst[i], src[i], borrow);
}

// s moved `count` nibbles towards the end; nibbles pushed past the end are lost.
template <std::size_t N>
Fixed<N> shifted_right(const Fixed<N>& s, int count)
{
    Fixed<N> out{};
    for (int n = count; n < static_cast<int>(2 * N); ++n) set_nibble(out, n, nibble(s, n - count));
    return out;
}

// Nibbles from `first` on set to zero.
template <std::size_t N>
void clear_from(Fixed<N>& s, int first)
{
    for (int n = first; n < static_cast<int>(2 * N); ++n) set_nibble(s, n, 0);
}

// The 58 digits of a mantissa laid from nibble `first` on, digits at or past nibble `end` dropped.
template <std::size_t N>
Fixed<N> placed(const std::uint8_t* mantissa, int first, int end)
{
    Fixed<N> out{};
    for (int d = 0; d < 58 && first + d < end; ++d)
        set_nibble(out, first + d, d % 2 == 0 ? mantissa[d / 2] >> 4 : mantissa[d / 2] & 15u);
    return out;
}

// The 58 digits from nibble `first` on as a mantissa.
template <std::size_t N>
void take(const Fixed<N>& s, int first, std::uint8_t* mantissa)
{
    for (int d = 0; d < 58; ++d) {
        std::uint8_t& b = mantissa[d / 2];
        const unsigned v = nibble(s, first + d);
        b = static_cast<std::uint8_t>(d % 2 == 0 ? v << 4 : (b & 0xF0) | v);
    }
}

// Row i of the ln(1 + 10^-i) table with its first digit at nibble 2.
template <std::size_t N>
Fixed<N> ln1p_row(const std::uint8_t* row)
{
    Fixed<N> out{};
    std::memcpy(&out[1], row, 32);
    return out;
}

}  // namespace reference_fixed
