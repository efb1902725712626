// The fields of a record as the layers above read and write them: the zero test, the sign, the
// signed exponent, big-endian words of packed digits and sixteen-digit decimal sums of them.
// Internal to the library (not installed); every helper is inline so that it costs what a copy
// written in place would.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "decimal/format/constants.h"
#include "decimal/format/record.h"

namespace bcd_field {

// A normalised record is zero exactly when its first mantissa byte is.
inline bool is_zero(const BcdReal& v) { return v.mantissa[0] == 0; }

inline bool is_negative(const BcdReal& v) { return (v.flags & bcd_flag_sign) != 0; }

// -v; zero stays unsigned.
inline BcdReal negated(BcdReal v)
{
    if (!is_zero(v)) v.flags ^= bcd_flag_sign;
    return v;
}

// The value of each byte as two digits, a nibble above 9 weighing as it is (0xAB is 10 x 10 + 11),
// made at compile time.
inline constexpr auto digit_pair_value = [] {
    std::array<std::uint8_t, 256> t{};
    for (unsigned b = 0; b < 256; ++b) t[b] = static_cast<std::uint8_t>((b >> 4) * 10 + (b & 15));
    return t;
}();

// The exponent's magnitude from its four digits e (the two exponent bytes, high byte first),
// a nibble above 9 weighing as it is.
inline int exponent_digits_magnitude(unsigned e)
{
    return 100 * digit_pair_value[e >> 8 & 0xFF] + digit_pair_value[e & 0xFF];
}

inline int exponent_magnitude(const BcdReal& v)
{
    return exponent_digits_magnitude(static_cast<unsigned>(v.exponent[0]) << 8 | v.exponent[1]);
}

inline int signed_exponent(const BcdReal& v)
{
    const int m = exponent_magnitude(v);
    return (v.flags & bcd_flag_exp_sign) ? -m : m;
}

// The same from a record's first word (flags in the top byte, the exponent in the next two).
inline int word_exponent_magnitude(std::uint64_t w0)
{
    return exponent_digits_magnitude(static_cast<unsigned>(w0 >> 40 & 0xFFFF));
}

inline int word_exponent(std::uint64_t w0)
{
    const int m = word_exponent_magnitude(w0);
    return w0 >> 56 & bcd_flag_exp_sign ? -m : m;
}

// The exponent read through the bounded byte table (bcd_byte_to_bin): a byte outside the table
// reads as 0. The function layer reads exponents this way.
inline int table_exponent_magnitude(const BcdReal& v)
{
    return 100 * bcd_byte_to_bin(v.exponent[0]) + bcd_byte_to_bin(v.exponent[1]);
}

inline int table_signed_exponent(const BcdReal& v)
{
    const int m = table_exponent_magnitude(v);
    return (v.flags & bcd_flag_exp_sign) ? -m : m;
}

// The two-digit value of the exponent's low byte, through the table.
inline int low_exponent(const BcdReal& v) { return bcd_byte_to_bin(v.exponent[1]); }

// Writes the magnitude m (0 ... 9999) into the exponent's four digits; the sign flag is the
// caller's.
inline void set_exponent_magnitude(BcdReal& v, int m)
{
    v.exponent[0] = static_cast<std::uint8_t>((m / 1000) << 4 | (m / 100 % 10));
    v.exponent[1] = static_cast<std::uint8_t>((m / 10 % 10) << 4 | (m % 10));
}

// A big-endian 64-bit word from eight bytes, and back: the first byte's high nibble is the word's
// top nibble, so that the first digit weighs most.
inline std::uint64_t load_word(const std::uint8_t* bytes)
{
    std::uint64_t w;
    std::memcpy(&w, bytes, sizeof w);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    return w;
}

inline void store_word(std::uint64_t w, std::uint8_t* bytes)
{
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    std::memcpy(bytes, &w, sizeof w);
}

// Sixteen packed digits x + y + carry: each digit is offset by six so that a decimal carry shows
// as a binary one, and the six is taken back from every digit that did not carry. `carry` (0 or
// 1) becomes the carry out of the word.
[[gnu::always_inline]] inline std::uint64_t add_digits(std::uint64_t x, std::uint64_t y, unsigned& carry)
{
    constexpr std::uint64_t low_nibbles = 0x0111111111111111;  // the units bit of nibbles 0 ... 14
    constexpr std::uint64_t top_nibble = 0x1000000000000000;   // the units bit of nibble 15
    const std::uint64_t offset = x + 0x6666666666666666;
    const std::uint64_t partial = offset + y;
    const std::uint64_t sum = partial + carry;
    const bool out = (partial < offset) | (sum < partial);  // no short circuit: a branch here would be unpredictable
    const std::uint64_t carries = sum ^ offset ^ y;         // bit 4i: a carry entered digit i
    const std::uint64_t kept = (~carries >> 4 & low_nibbles) | (out ? 0 : top_nibble);
    carry = out;
    return sum - kept * 6;
}

// Sixteen packed digits x - y - borrow: a digit that borrowed holds its value plus sixteen; six
// more comes off to make it plus ten. `borrow` (0 or 1) becomes the borrow out of the word.
[[gnu::always_inline]] inline std::uint64_t sub_digits(std::uint64_t x, std::uint64_t y, unsigned& borrow)
{
    constexpr std::uint64_t low_nibbles = 0x0111111111111111;
    constexpr std::uint64_t top_nibble = 0x1000000000000000;
    const std::uint64_t partial = x - y;
    const std::uint64_t diff = partial - borrow;
    const bool out = (x < y) | (partial < borrow);
    const std::uint64_t borrows = diff ^ x ^ y;  // bit 4i: a borrow left digit i - 1
    const std::uint64_t taken = (borrows >> 4 & low_nibbles) | (out ? top_nibble : 0);
    borrow = out;
    return diff - taken * 6;
}

}  // namespace bcd_field
