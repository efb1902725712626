// Unsigned fixed-point numbers as packed BCD digit strings, the working form of the circular
// functions' pseudo-divisions and the form the logarithm and the exponential leave their working
// numbers in (decimal_limbs.h computes on them as binary limbs). A string of `bytes` bytes holds
// nibble 0 (high nibble of byte 0) to nibble 2 bytes - 1; lower nibble numbers weigh more.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "decimal/format/record_fields.h"
#include "decimal/functions/function_tables.h"

namespace bcd_fixed {

// The same strings as big-endian 64-bit words: word j holds nibbles 16 j ... 16 j + 15, nibble
// 16 j in its top four bits. Arithmetic on words handles sixteen digits at a time.

// A big-endian word from eight bytes, and back.
using bcd_field::load_word;
using bcd_field::store_word;

// Words from bytes (the missing bytes of the last word read as zero) and back.
inline void load_words(const std::uint8_t* bytes, int byte_count, std::uint64_t* words, int word_count)
{
    for (int j = 0; j < word_count; ++j) {
        if (8 * j + 8 <= byte_count) {
            words[j] = load_word(bytes + 8 * j);
            continue;
        }
        std::uint8_t tail[8] = {};
        if (8 * j < byte_count) std::memcpy(tail, bytes + 8 * j, static_cast<std::size_t>(byte_count - 8 * j));
        words[j] = load_word(tail);
    }
}

inline void store_words(const std::uint64_t* words, int word_count, std::uint8_t* bytes)
{
    for (int j = 0; j < word_count; ++j) store_word(words[j], bytes + 8 * j);
}

// dst += src over `count` words of sixteen digits; returns true on a carry out of word 0.
// The same digit rule as bcd_field::add_digits, written as one loop with the carry as a flag:
// built from add_digits, the short carry chains of the pseudo-divisions take more instructions
// (about 2 % of a sine).
// Every digit gets 6 added so that a decimal carry is a binary one; the 6 is taken back from the
// digits that did not carry.
inline bool add(std::uint64_t* dst, const std::uint64_t* src, int count)
{
    constexpr std::uint64_t sixes = 0x6666666666666666ull;
    constexpr std::uint64_t units = 0x1111111111111111ull;
    bool carry = false;
    for (int j = count - 1; j >= 0; --j) {
        const std::uint64_t biased = dst[j] + sixes;
        std::uint64_t sum;
        bool out = __builtin_add_overflow(biased, src[j], &sum);
        out |= __builtin_add_overflow(sum, static_cast<std::uint64_t>(carry), &sum);
        // Bit 4k of the carries word: the carry out of nibble k (counted from the low end).
        std::uint64_t carries = ((biased ^ src[j] ^ sum) >> 4) & (units >> 4);
        if (out) carries |= 1ull << 60;
        dst[j] = sum - (~carries & units) * 6;
        carry = out;
    }
    return carry;
}

// dst -= src over `count` words; returns true on a borrow out of word 0. A digit that borrowed
// holds its value plus 16 and is brought back to plus 10.
inline bool sub(std::uint64_t* dst, const std::uint64_t* src, int count)
{
    constexpr std::uint64_t units = 0x1111111111111111ull;
    bool borrow = false;
    for (int j = count - 1; j >= 0; --j) {
        std::uint64_t difference;
        bool out = __builtin_sub_overflow(dst[j], src[j], &difference);
        out |= __builtin_sub_overflow(difference, static_cast<std::uint64_t>(borrow), &difference);
        std::uint64_t borrows = ((dst[j] ^ src[j] ^ difference) >> 4) & (units >> 4);
        if (out) borrows |= 1ull << 60;
        dst[j] = difference - borrows * 6;
        borrow = out;
    }
    return borrow;
}

// dst = src moved `count` nibbles towards the end over `words` words: zeros enter at nibble 0
// and the nibbles pushed past the last word are dropped. dst and src must not overlap.
inline void shift_right(std::uint64_t* dst, const std::uint64_t* src, int words, int count)
{
    const int skip = count / 16;
    const int bits = 4 * (count % 16);
    for (int j = words - 1; j >= 0; --j) {
        const std::uint64_t high = j - skip >= 0 ? src[j - skip] : 0;
        const std::uint64_t low = j - skip - 1 >= 0 ? src[j - skip - 1] : 0;
        dst[j] = bits == 0 ? high : high >> bits | low << (64 - bits);
    }
}

// The string times ten: every nibble moves one place towards nibble 0, a zero enters at the end
// and nibble 0 is lost.
inline void shift_left_one(std::uint64_t* s, int words)
{
    for (int j = 0; j < words - 1; ++j) s[j] = s[j] << 4 | s[j + 1] >> 60;
    s[words - 1] <<= 4;
}

// The sixteen digits of a word as a binary number below 10^16, and back. Sums of such numbers
// need no decimal carry until they are turned back into digits.
inline std::uint64_t word_to_binary(std::uint64_t x)
{
    x = (x & 0x0F0F0F0F0F0F0F0Full) + ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) * 10;
    x = (x & 0x00FF00FF00FF00FFull) + ((x >> 8) & 0x00FF00FF00FF00FFull) * 100;
    x = (x & 0x0000FFFF0000FFFFull) + ((x >> 16) & 0x0000FFFF0000FFFFull) * 10000;
    return (x & 0xFFFFFFFFull) + (x >> 32) * 100000000;
}

inline std::uint64_t binary_to_word(std::uint64_t x)
{
    std::uint64_t w = 0;
    for (int shift = 0; shift < 64; shift += 4) {
        w |= (x % 10) << shift;
        x /= 10;
    }
    return w;
}

// Nibble n of a string.
inline unsigned nibble(const std::uint8_t* s, int n) { return n % 2 == 0 ? s[n / 2] >> 4 : s[n / 2] & 15u; }

// The 58 digits from nibble `first` on, packed into a record's 29 mantissa bytes: whole bytes
// when `first` is even, each byte joined from two neighbours when it is odd.
inline void take_digits(const std::uint8_t* s, int first, std::uint8_t* mantissa)
{
    const std::uint8_t* from = s + first / 2;
    if (first % 2 == 0) {
        std::memcpy(mantissa, from, 29);
        return;
    }
    for (int i = 0; i < 29; ++i) mantissa[i] = static_cast<std::uint8_t>(from[i] << 4 | from[i + 1] >> 4);
}

// A zero string of `bytes` bytes with the 58 digits of a record's mantissa laid from nibble
// `first` on; digits that fall past the end are dropped.
inline void place_digits(std::uint8_t* s, int bytes, const std::uint8_t* mantissa, int first)
{
    std::memset(s, 0, static_cast<std::size_t>(bytes));
    const int start = first / 2;  // the byte that takes the first digit
    if (start >= bytes) return;
    if (first % 2 == 0) {
        std::memcpy(s + start, mantissa, static_cast<std::size_t>(std::min(29, bytes - start)));
        return;
    }
    // Byte start + i holds the low digit of mantissa byte i - 1 and the high digit of byte i.
    const int count = std::min(30, bytes - start);
    for (int i = 0; i < count; ++i) {
        const unsigned high = i > 0 ? mantissa[i - 1] & 15u : 0;
        const unsigned low = i < 29 ? mantissa[i] >> 4 : 0;
        s[start + i] = static_cast<std::uint8_t>(high << 4 | low);
    }
}

}  // namespace bcd_fixed
