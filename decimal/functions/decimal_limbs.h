// Decimal fixed-point numbers as binary limbs, the working form of the exponential's
// pseudo-multiplication and the logarithm's pseudo-division: five limbs of sixteen digits, limb j
// the binary value of word j of the packed strings of fixed_point.h, or limbs of eighteen digits
// for an integer; the arithmetic is exact, so the same digits come out as on the strings.
#pragma once

#include <cstdint>

#include "decimal/functions/fixed_point.h"
#include "decimal/functions/function_tables.h"

namespace bcd_limbs {

// Limb 0 weighs most; a limb is below 10^16 between the operations.
inline constexpr int count = 5;
inline constexpr std::uint64_t base = 10000000000000000ull;

inline constexpr std::uint64_t power_of_ten(int n)
{
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// dst = floor(src / 10^Places) over N limbs of Digits digits: the strings' shift by `Places`
// nibbles towards the end when Digits is 16, the digits pushed past limb N - 1 dropped. dst and
// src must not overlap. With the shift known when compiled, every division is by a constant.
template <int Places, int N, int Digits = 16>
inline void shift_right(std::uint64_t* dst, const std::uint64_t* src)
{
    constexpr int skip = Places / Digits;
    constexpr std::uint64_t divisor = power_of_ten(Places % Digits);
    constexpr std::uint64_t low_weight = power_of_ten(Digits) / divisor;
    for (int j = N - 1; j >= 0; --j) {
        const std::uint64_t high = j - skip >= 0 ? src[j - skip] : 0;
        const std::uint64_t low = j - skip - 1 >= 0 ? src[j - skip - 1] : 0;
        dst[j] = high / divisor + low % divisor * low_weight;
    }
}

// The number times ten: every digit moves one place up, digit 0 of limb 0 (the strings'
// nibble 0) is lost.
inline void times_ten(std::uint64_t* x, int n)
{
    constexpr std::uint64_t top = base / 10;
    for (int j = 0; j < n - 1; ++j) x[j] = x[j] % top * 10 + x[j + 1] / top;
    x[n - 1] = x[n - 1] % top * 10;
}

// dst += src and dst -= src over n limbs (of Digits digits for the sum), modulo the limbs'
// range as the strings' sums and differences.
template <int Digits = 16>
inline void add(std::uint64_t* dst, const std::uint64_t* src, int n)
{
    constexpr std::uint64_t limb_base = power_of_ten(Digits);
    std::uint64_t carry = 0;
    for (int j = n - 1; j >= 0; --j) {
        const std::uint64_t sum = dst[j] + src[j] + carry;
        carry = sum >= limb_base;
        dst[j] = carry ? sum - limb_base : sum;
    }
}

inline void sub(std::uint64_t* dst, const std::uint64_t* src, int n)
{
    std::uint64_t borrow = 0;
    for (int j = n - 1; j >= 0; --j) {
        const std::uint64_t taken = src[j] + borrow;
        borrow = dst[j] < taken;
        dst[j] = borrow ? dst[j] + base - taken : dst[j] - taken;
    }
}

// Passes on the carries of limbs that have grown past the base (limb 0 keeps its excess).
template <int Digits = 16>
inline void carry(std::uint64_t* x, int n)
{
    constexpr std::uint64_t limb_base = power_of_ten(Digits);
    for (int j = n - 1; j > 0; --j) {
        x[j - 1] += x[j] / limb_base;
        x[j] %= limb_base;
    }
}

inline bool at_least(const std::uint64_t* a, const std::uint64_t* b, int n)
{
    for (int j = 0; j < n; ++j)
        if (a[j] != b[j]) return a[j] > b[j];
    return true;
}

// Subtracts y from x, n >= 2 limbs, as often as it fits but at most `limit` times (below 128),
// and returns the count: the result of the repeated subtraction in one multiple. y[0] must be
// nonzero. The count is estimated in floating point from the two leading limbs of each (exact or
// one off, the limbs after them weighing below 10^-16 of those), x - count y is formed with
// borrows worth whole limbs, and the count is moved by single additions or subtractions of y
// until 0 <= x < y or the count is the limit.
inline int subtract_multiple(std::uint64_t* x, const std::uint64_t* y, int n, int limit)
{
    const double ratio = (static_cast<double>(x[0]) * static_cast<double>(base) + static_cast<double>(x[1])) /
                         (static_cast<double>(y[0]) * static_cast<double>(base) + static_cast<double>(y[1]));
    int count = ratio < limit ? static_cast<int>(ratio) : limit;
    // x - count y modulo base^n; `owed` limbs of base^n were borrowed past limb 0.
    std::uint64_t owed = 0;
    for (int j = n - 1; j >= 0; --j) {
        const std::uint64_t taken = y[j] * static_cast<std::uint64_t>(count) + owed;
        owed = taken <= x[j] ? 0 : (taken - x[j] + base - 1) / base;
        x[j] = x[j] + owed * base - taken;
    }
    while (owed != 0) {
        std::uint64_t carry = 0;
        for (int j = n - 1; j >= 0; --j) {
            const std::uint64_t sum = x[j] + y[j] + carry;
            carry = sum >= base;
            x[j] = carry ? sum - base : sum;
        }
        owed -= carry;
        --count;
    }
    while (count < limit && at_least(x, y, n)) {
        sub(x, y, n);
        ++count;
    }
    return count;
}

// Limbs from the packed words of a string of decimal digits, and back.
inline void from_words(const std::uint64_t* words, std::uint64_t* limbs, int n)
{
    for (int j = 0; j < n; ++j) limbs[j] = bcd_fixed::word_to_binary(words[j]);
}

// The sixteen digits of x < 10^16 as a packed word: halves, quarters and pairs of digits by
// division by constants, each pair packed by a table.
inline std::uint64_t limb_to_word(std::uint64_t x)
{
    static constexpr struct Pairs {
        std::uint8_t packed[100];
    } pairs = [] {
        Pairs t{};
        for (int n = 0; n < 100; ++n) t.packed[n] = static_cast<std::uint8_t>((n / 10) << 4 | n % 10);
        return t;
    }();
    auto quarter = [&](std::uint32_t q) {
        return static_cast<std::uint32_t>(pairs.packed[q / 100]) << 8 | pairs.packed[q % 100];
    };
    auto half = [&](std::uint32_t h) { return quarter(h / 10000) << 16 | quarter(h % 10000); };
    const auto high = static_cast<std::uint32_t>(x / 100000000);
    const auto low = static_cast<std::uint32_t>(x % 100000000);
    return static_cast<std::uint64_t>(half(high)) << 32 | half(low);
}

inline void store(const std::uint64_t* limbs, int n, std::uint8_t* bytes)
{
    for (int j = 0; j < n; ++j) bcd_fixed::store_word(limb_to_word(limbs[j]), bytes + 8 * j);
}

}  // namespace bcd_limbs

// bcd_ln1p_table[k] laid like the strings (its first digit at nibble 2) as limbs; generated by
// tools/gen_constants.py limbs.
extern const std::uint64_t bcd_ln1p_limbs[bcd_ln1p_entries][bcd_limbs::count];
