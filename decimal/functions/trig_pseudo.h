// The word-level engine of the tangent's pseudo-division: the vector (x, y) and the angle theta
// as big-endian 64-bit words of sixteen packed digits, turned row by row. Internal to the
// library; bcd_tan_pseudo (trig_pseudo.cpp) is its only user.
#pragma once

#include <cstdint>

#include "decimal/functions/fixed_point.h"

// Internal linkage: the one including file is the only user, so the compiler may inline and
// specialise the rows as it would for its own helpers.
namespace bcd_trig_pseudo {
namespace {

// Pseudo-division: rows 0 ... 58 of bcd_atan_table.
inline constexpr int pseudo_steps = 59;
// Theta occupies bcd_wide1 bytes 2-34; entry byte i lines up with byte 2 + i.
inline constexpr int theta_first = 2;
inline constexpr int theta_bytes = 33;
// x (bcd_wide3) keeps its units digit at position 3, the stored y (bcd_wide2) at position 63.
inline constexpr int x_last = 32;     // x -= y 10^-k over bytes 0-32
inline constexpr int read_last = 32;  // reading x and y shifts bytes 0-32
// A vector component has at most this many leading zeros before its first digit; the bound only
// keeps the normalising loop finite.
inline constexpr int read_max_shifts = 62;

// The pseudo-division runs on its buffers as big-endian 64-bit words of sixteen packed digits
// (word j holds bytes 8j ... 8j + 7, as in decimal/functions/fixed_point.h), which gives the same
// digits as a byte-by-byte pass.
using Word = std::uint64_t;

inline constexpr int theta_words = 5;  // bcd_wide1 bytes 2-41 (bytes 35-41 stay zero)
inline constexpr int x_words = 5;      // bcd_wide3 bytes 0-39 (bytes 33-39 stay zero)
inline constexpr int y_words = 8;      // bcd_wide2 bytes 0-63

using bcd_fixed::add;
using bcd_fixed::load_word;
using bcd_fixed::store_word;
using bcd_fixed::sub;

// Keeps bytes first ... last of word j (counted over the whole string) and clears the others.
inline Word keep_bytes(Word w, int j, int first, int last)
{
    const int lo = first - 8 * j > 0 ? first - 8 * j : 0;
    const int hi = last - 8 * j < 7 ? last - 8 * j : 7;
    if (lo > hi) return 0;
    const Word from_lo = ~Word{0} >> (8 * lo);
    const Word to_hi = ~Word{0} << (8 * (7 - hi));
    return w & from_lo & to_hi;
}

// Each row takes at most ten arcs after row 0 and row 0 at most twelve (theta stays below the
// previous row's arc, and below 10 at the start); the bound only keeps the loop finite for
// digits above 9.
inline constexpr int max_turns_per_row = 16;

// The vector and the angle while the pseudo-division runs.
struct PseudoState {
    Word theta[theta_words];
    Word x[x_words];
    Word y[y_words];
    Word shifted[x_words];  // y 10^-k in x's alignment, bytes 0-32 (the part of bcd_wide4 used)
    bool rotated = false;
};

// Word i of the stored y, zero outside it.
template <int I>
Word y_word(const PseudoState& v)
{
    if constexpr (I >= 0 && I < y_words)
        return v.y[I];
    else
        return 0;
}

// Word i of x, zero outside it.
template <int I>
Word x_word(const PseudoState& v)
{
    if constexpr (I >= 0 && I < x_words)
        return v.x[I];
    else
        return 0;
}

// Turns the vector by (1 + i 10^-k), every part from the old values: stored y += x and
// x -= y 10^-k. The shifted y is bytes (s/2 ...) of the stored y placed from byte (66 - s)/2,
// that is byte j of it is byte j + 30 - k of y, for (3 + k)/2 <= j <= 32 (`keep` masks the
// words to those bytes, all of them in words F ... 4). With 30 - k = 8 Q + bits / 8, word j of
// it is y's bytes from word j + Q on, moved up by bits.
template <int Q, int F, int J = F>
void shift_y(PseudoState& v, int bits, const Word (&keep)[x_words])
{
    if constexpr (J < x_words) {
        // (low >> 1) >> (63 - bits) is low >> (64 - bits), and zero for bits = 0.
        const Word high = y_word<J + Q>(v);
        const Word low = y_word<J + Q + 1>(v);
        v.shifted[J] = (high << bits | (low >> 1) >> (63 - bits)) & keep[J];
        shift_y<Q, F, J + 1>(v, bits, keep);
    }
}

template <int Q, int F>
void rotate(PseudoState& v, int bits, const Word (&keep)[x_words])
{
    for (int j = 0; j < F; ++j) v.shifted[j] = 0;
    shift_y<Q, F>(v, bits, keep);
    v.rotated = true;

    // x bytes 1-33 go onto y bytes 31-63, that is x moved 30 bytes towards the end: y's words
    // 0-2 take no digit, only a carry. A carry never leaves byte 1 (y stays below 10), and byte
    // 0 keeps its value as in a carry chain that stops at byte 1.
    const Word addend[5] = {x_word<0>(v) >> 48 & 0xFF, x_word<0>(v) << 16 | x_word<1>(v) >> 48,
                            x_word<1>(v) << 16 | x_word<2>(v) >> 48, x_word<2>(v) << 16 | x_word<3>(v) >> 48,
                            x_word<3>(v) << 16 | x_word<4>(v) >> 48};
    const Word top = v.y[0] & 0xFF00000000000000u;
    bool carry = add(v.y + 3, addend, 5);
    for (int j = 2; carry && j >= 0; --j) {
        const Word unit = 1;
        carry = add(v.y + j, &unit, 1);
    }
    v.y[0] = (v.y[0] & 0x00FFFFFFFFFFFFFFu) | top;

    // The shifted y has no digit before word F: those words of x take at most a borrow.
    bool borrow = sub(v.x + F, v.shifted + F, x_words - F);
    for (int j = F - 1; borrow && j >= 0; --j) {
        const Word unit = 1;
        borrow = sub(v.x + j, &unit, 1);
    }
}

// theta runs as five binary numbers below 10^16, the values of its five words: the same
// comparisons and differences as on the digits, with a borrow that is a plain binary one.
inline constexpr Word word_base = 10000000000000000ull;  // 10^16

// theta < entry.
inline bool below(const Word* theta, const Word* entry)
{
    for (int j = 0; j < theta_words; ++j)
        if (theta[j] != entry[j]) return theta[j] < entry[j];
    return false;
}

// theta -= entry; true on a borrow out of the first word.
inline bool subtract_binary(Word* theta, const Word* entry)
{
    bool borrow = false;
    for (int j = theta_words - 1; j >= 0; --j) {
        const Word taken = entry[j] + borrow;
        borrow = theta[j] < taken;
        theta[j] = theta[j] - taken + (borrow ? word_base : 0);
    }
    return borrow;
}

// Row k: as long as theta >= the 33-byte arc, theta -= arc and the vector turns. The row then
// ends as a subtraction that borrowed and an add-back of only the arc's bytes 0-30 would leave
// it: theta less the arc's two lowest bytes, or zero should that be below zero.
template <int Q, int F>
void turn_row(PseudoState& v, int k, const Word (&entry)[theta_words])
{
    const int bits = 8 * (30 - k - 8 * Q);
    Word keep[x_words];
    for (int j = 0; j < x_words; ++j) keep[j] = keep_bytes(~Word{0}, j, (3 + k) / 2, x_last);
    Word arc[theta_words];
    for (int j = 0; j < theta_words; ++j) arc[j] = bcd_fixed::word_to_binary(entry[j]);
    for (int turns = 0; turns < max_turns_per_row && !below(v.theta, arc); ++turns) {
        subtract_binary(v.theta, arc);
        rotate<Q, F>(v, bits, keep);
    }
    // The arc's bytes 31 and 32 are the last two digits of its word 3 and the first two of word 4.
    const Word low_part[theta_words] = {0, 0, 0, bcd_fixed::word_to_binary(entry[3] & 0xFF),
                                        bcd_fixed::word_to_binary(entry[4] & 0xFF00000000000000u)};
    if (subtract_binary(v.theta, low_part))
        for (Word& w : v.theta) w = 0;
}

}  // namespace
}  // namespace bcd_trig_pseudo
