// Rows 21-47 of the tangent's pseudo-division on binary words: y and x split at 10^(2k), so
// that the shifted copy is a part of y and a turn is a few sums of aligned words. Internal to
// the library; bcd_tan_pseudo (trig_pseudo.cpp) is its only user, beside trig_pseudo.h.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#if defined(__x86_64__) && defined(__SSE2__)
#include <x86intrin.h>
#endif

#include "decimal/functions/trig_pseudo.h"

namespace bcd_trig_pseudo {
namespace {

// In rows binary_from ... binary_to - 1, while the vector stays in the range the reductions
// hand over, y and x are held split at S = 10^(2k) in row k as binary integers (64-bit words,
// least significant first):
//   y = ys S + yr,  x = xs S + xr,  0 <= yr, xr < S,
// y in its scale of row k (times 10^(62 + k)), x in its own (times 10^62). The copy
// floor(y / S) is ys, and a turn is
//   c = ys;  yr += xr, ys += xs and the carry of yr at S;  xr -= c, xs -= the borrow at S.
// That is the turn of the digit strings exactly while
//   x stays in [0, 10^64): no difference wraps, and x equals the 64 digits a turn adds;
//   y stays below 10^(2k + copy_digits(k)): the copy's window holds the whole quotient, and y
//   is far from the 124 digits a turn reaches and the 126 that times ten keeps.
// x falls and y rises during a row, so x < 10^64 on entering, xs (or, with xs = 0 from row 32
// on, xr) never borrowing below zero, and ys below 10^copy_digits(k) at the row's end prove
// them for every turn of it. A row that fails them is taken again from its start by the limbs.
// The row's end multiplies y by ten: with S' = 100 S, ys' = floor(ys / 10) and
// yr' = 10 (yr + (ys mod 10) S); x is split again as xs' = floor(xs / 100),
// xr' = xr + (xs mod 100) S.
using Word = std::uint64_t;
using WideWord = unsigned __int128;
// Rows binary_from ... binary_to - 1. Before them the copy spans more than S; after them the
// limbs' one-copy turns (trig_pseudo.h) cost less than the split form's row end, and leaving at
// 10^96 converts fewer words (both measured in instructions over the peers' operand set).
inline constexpr int binary_from = 21;
inline constexpr int binary_to = 48;

// Up to eight words: 10^133 at most.
struct Words {
    Word w[8] = {};
};

constexpr Words ten_to(int n)
{
    Words r;
    r.w[0] = 1;
    for (int i = 0; i < n; ++i) {
        Word carry = 0;
        for (Word& word : r.w) {
            const WideWord p = static_cast<WideWord>(word) * 10 + carry;
            word = static_cast<Word>(p);
            carry = static_cast<Word>(p >> 64);
        }
    }
    return r;
}

// Words that hold every number below 10^n (n >= 1).
constexpr int words_below(int n)
{
    Words p = ten_to(n);
    for (Word& word : p.w)  // p - 1
        if (word-- != 0) break;
    int top = 7;
    while (top > 0 && p.w[top] == 0) --top;
    return top + 1;
}

// The sizes and constants of row k in split form.
template <int K>
struct BinaryRow {
    static constexpr Words s = ten_to(2 * K);
    static constexpr int s_words = words_below(2 * K);  // yr < S
    static constexpr int xr_words = words_below(2 * K < 64 ? 2 * K : 64);
    static constexpr int xs_words = 2 * K >= 64 ? 0 : words_below(64 - 2 * K);
    // ys: below 10^(copy_digits + 1) on entering a row (a tenth of the last row's bound, which
    // is at most two digits more), below 10^(copy_digits + 2) after at most 16 turns.
    static constexpr int ys_words = words_below(copy_digits(K) + 2);
    static constexpr Words ys_bound = ten_to(copy_digits(K));
    static_assert(s_words <= 7 && xr_words <= 4 && xs_words <= 2 && ys_words <= 3 && ys_words <= xr_words);
};

struct BinarySplit {
    Word yr[7] = {};
    Word ys[3] = {};
    Word xr[4] = {};
    Word xs[2] = {};
    Word copy[3] = {};   // the last row's last copy
    int copy_limbs = 0;  // its limbs in the digit strings; 0 while no row in split form turned
};

// One word's sum and difference with carry: x86-64's carry instructions where they are at hand
// (the compiler keeps whole chains of them in registers), else comparisons.
inline Word add_carry(Word a, Word b, Word& carry)
{
#if defined(__x86_64__) && defined(__SSE2__)
    unsigned long long sum;
    carry = _addcarry_u64(static_cast<unsigned char>(carry), a, b, &sum);
    return sum;
#else
    const Word partial = a + b;
    const Word sum = partial + carry;
    carry = static_cast<Word>(partial < a) | static_cast<Word>(sum < partial);
    return sum;
#endif
}

inline Word subtract_borrow(Word a, Word b, Word& borrow)
{
#if defined(__x86_64__) && defined(__SSE2__)
    unsigned long long difference;
    borrow = _subborrow_u64(static_cast<unsigned char>(borrow), a, b, &difference);
    return difference;
#else
    const Word partial = a - b;
    const Word difference = partial - borrow;
    borrow = static_cast<Word>(a < b) | static_cast<Word>(partial < borrow);
    return difference;
#endif
}

// a += b (its first b_words words) + carry over N words; returns the carry out.
template <int N>
inline Word add_words(Word* a, const Word* b, int b_words, Word carry)
{
    for (int j = 0; j < N; ++j) a[j] = add_carry(a[j], j < b_words ? b[j] : 0, carry);
    return carry;
}

// a -= b (its first b_words words) + borrow over N words; returns the borrow out.
template <int N>
inline Word subtract_words(Word* a, const Word* b, int b_words, Word borrow)
{
    for (int j = 0; j < N; ++j) a[j] = subtract_borrow(a[j], j < b_words ? b[j] : 0, borrow);
    return borrow;
}

// a < b over N words.
template <int N>
inline bool words_below_value(const Word* a, const Word* b)
{
    for (int j = N - 1; j >= 0; --j)
        if (a[j] != b[j]) return a[j] < b[j];
    return false;
}

// a /= D over N words (D below 2^32), the remainder returned. With 2^64 = M D + R (R < D), a
// remainder r < D and the next word w make r 2^64 + w = rM D + (rR + w), rR < D^2 <= 2^64;
// should rR + w pass 2^64, it is M D + R + t with t < rR, and R + t < D R stays in a word.
template <int N, Word D>
inline Word divide_words(Word* a)
{
    constexpr Word m = ~Word{0} / D;  // D is no power of two, so this is floor(2^64 / D)
    constexpr Word rest = ~Word{0} - m * D + 1;
    Word r = 0;
    for (int j = N - 1; j >= 0; --j) {
        const Word t = a[j] + r * rest;
        const Word passed = static_cast<Word>(t < a[j]);
        const Word u = t + (rest & (0 - passed));
        const Word q = u / D;
        a[j] = (r + passed) * m + q;
        r = u - q * D;
    }
    return r;
}

// The turns of row k in split form; false, with b as it was, when the range fails.
template <int K>
bool binary_turns(BinarySplit& b, int turns)
{
    using Row = BinaryRow<K>;
    constexpr int WS = Row::s_words;
    constexpr int WX = Row::xr_words;
    constexpr int WXS = Row::xs_words;
    constexpr int WY = Row::ys_words;
    Word yr[WS], xr[WX], ys[WY], xs[WXS > 0 ? WXS : 1] = {}, c[WY] = {};
    for (int j = 0; j < WS; ++j) yr[j] = b.yr[j];
    for (int j = 0; j < WX; ++j) xr[j] = b.xr[j];
    for (int j = 0; j < WY; ++j) ys[j] = b.ys[j];
    for (int j = 0; j < WXS; ++j) xs[j] = b.xs[j];
    Word wrapped = 0;
    for (int t = 0; t < turns; ++t) {
        for (int j = 0; j < WY; ++j) c[j] = ys[j];
        // yr += xr, and S taken off should the sum (below 2 S) reach it.
        Word carry = add_words<WS>(yr, xr, WX, 0);
        if (carry != 0 || yr[WS - 1] >= Row::s.w[WS - 1]) {
            Word less_s[WS];
            for (int j = 0; j < WS; ++j) less_s[j] = yr[j];
            const Word borrow = subtract_words<WS>(less_s, Row::s.w, WS, 0);
            if (carry != 0 || borrow == 0) {
                for (int j = 0; j < WS; ++j) yr[j] = less_s[j];
                carry = 1;
            }
        }
        add_words<WY>(ys, xs, WXS, carry);
        // xr -= c, borrowing S from xs.
        Word borrow = subtract_words<WX>(xr, c, WY, 0);
        if constexpr (WXS > 0) {
            if (borrow != 0) {
                add_words<WX>(xr, Row::s.w, WX, 0);
                borrow = subtract_words<WXS>(xs, nullptr, 0, 1);
            }
        }
        wrapped |= borrow;
    }
    if (wrapped != 0 || !words_below_value<WY>(ys, Row::ys_bound.w)) return false;
    for (int j = 0; j < WS; ++j) b.yr[j] = yr[j];
    for (int j = 0; j < WX; ++j) b.xr[j] = xr[j];
    for (int j = 0; j < WY; ++j) b.ys[j] = ys[j];
    for (int j = 0; j < WXS; ++j) b.xs[j] = xs[j];
    for (int j = 0; j < 3; ++j) b.copy[j] = j < WY ? c[j] : 0;
    b.copy_limbs = copy_limbs(K);
    return true;
}

// The end of row k in split form: y times ten, y and x split again at 100 S.
template <int K>
void binary_next_row(BinarySplit& b)
{
    using Row = BinaryRow<K>;
    using Next = BinaryRow<K + 1>;
    constexpr int WN = Next::s_words;
    const Word tens = divide_words<Row::ys_words, 10>(b.ys) * 10;
    Word carry = 0;
    for (int j = 0; j < WN; ++j) {  // yr = 10 yr + 10 (ys mod 10) S, below 100 S
        const WideWord s = static_cast<WideWord>(b.yr[j]) * 10 + static_cast<WideWord>(Row::s.w[j]) * tens + carry;
        b.yr[j] = static_cast<Word>(s);
        carry = static_cast<Word>(s >> 64);
    }
    if constexpr (Row::xs_words > 0) {
        const Word hundreds = divide_words<Row::xs_words, 100>(b.xs);
        carry = 0;
        for (int j = 0; j < Next::xr_words; ++j) {  // xr += (xs mod 100) S, below 100 S
            const WideWord s = static_cast<WideWord>(Row::s.w[j]) * hundreds + b.xr[j] + carry;
            b.xr[j] = static_cast<Word>(s);
            carry = static_cast<Word>(s >> 64);
        }
    }
}

// y (digit strings' limbs) below 10^digits.
inline bool y_below(const Limb* y, int digits)
{
    for (int j = digits / 18 + 1; j < 7; ++j)
        if (y[j] != 0) return false;
    return y[digits / 18] < powers_of_ten[digits % 18];
}

// N limbs of 18 digits (most significant last) as W words.
template <int N, int W>
inline void limbs_to_words(const Limb* limbs, Word* words)
{
    for (int j = 0; j < W; ++j) words[j] = 0;
    for (int i = N - 1; i >= 0; --i) {
        Word carry = limbs[i];
        for (int j = 0; j < W; ++j) {
            const WideWord s = static_cast<WideWord>(words[j]) * limb_base + carry;
            words[j] = static_cast<Word>(s);
            carry = static_cast<Word>(s >> 64);
        }
    }
}

// W words as N limbs of 18 digits, two divisions by 10^9 a limb.
template <int W, int N>
inline void words_to_limbs(const Word* words, Limb* limbs)
{
    constexpr Word nine_digits = 1000000000;
    Word t[W];
    for (int j = 0; j < W; ++j) t[j] = words[j];
    for (int i = 0; i < N; ++i) {
        const Word low = divide_words<W, nine_digits>(t);
        limbs[i] = divide_words<W, nine_digits>(t) * nine_digits + low;
    }
}

// The digit strings' layout of the split at S = 10^(2k): the low parts are limbs 0 ... top, the
// last of them below 10^moved; the high parts shifted copies in whole limbs.
template <int K>
struct LimbSplit {
    static constexpr RowShift shift = row_shift(K);
    static constexpr int moved = 2 * K % 18 == 0 ? 18 : 2 * K % 18;
    static constexpr int top = shift.first - 1;
    static constexpr Limb top_base = power_of_ten(moved);
    static constexpr int ys_limbs = (copy_digits(K) + 2 + 17) / 18;  // as BinaryRow's ys_words
    static constexpr int xr_limbs = top + 1 < 4 ? top + 1 : 4;
    static constexpr int xs_limbs = BinaryRow<K>::xs_words > 0 ? (64 - 2 * K + 17) / 18 : 0;
};

// out = high S + low over `limbs` limbs; high has H limbs, low top + 1 (the last below 10^moved).
template <int K, int H>
void join_limbs(const Limb* high, const Limb* low, Limb* out, int limbs)
{
    using L = LimbSplit<K>;
    for (int j = 0; j < L::top && j < limbs; ++j) out[j] = low[j];
    Limb carried = L::top < limbs ? low[L::top] : 0;
    for (int i = 0; i <= H && L::top + i < limbs; ++i) {
        const Limb h = i < H ? high[i] : 0;
        if constexpr (L::moved == 18) {
            out[L::top + i] = carried;
            carried = h;
        } else {
            constexpr LimbDivisor rest = limb_divisor(18 - L::moved);
            const Limb up = divide(h, rest);
            out[L::top + i] = carried + (h - up * rest.divisor) * L::top_base;
            carried = up;
        }
    }
    for (int j = L::top + H + 1; j < limbs; ++j) out[j] = 0;
}

// From the limbs into split form at the start of row k; false when the vector is out of the
// split form's range.
template <int K>
bool enter_binary(const PseudoState& v, BinarySplit& b)
{
    using L = LimbSplit<K>;
    using Row = BinaryRow<K>;
    const Limb* y = v.y_limbs + 1;
    if (v.x[3] >= x_added_top || !y_below(y, 2 * K + copy_digits(K))) return false;
    const Limb x[8] = {v.x[0], v.x[1], v.x[2], v.x[3], 0, 0, 0, 0};
    Limb yr[L::top + 1], xr[L::top + 1], ys[L::ys_limbs], xs[L::ys_limbs];
    for (int j = 0; j <= L::top; ++j) {
        yr[j] = y[j];
        xr[j] = x[j];
    }
    yr[L::top] %= L::top_base;
    xr[L::top] %= L::top_base;
    shifted_copy<L::ys_limbs>(y + L::top, L::shift.down, L::shift.up, ys);
    shifted_copy<L::ys_limbs>(x + L::top, L::shift.down, L::shift.up, xs);
    limbs_to_words<L::top + 1, Row::s_words>(yr, b.yr);
    limbs_to_words<L::xr_limbs, Row::xr_words>(xr, b.xr);
    limbs_to_words<L::ys_limbs, Row::ys_words>(ys, b.ys);
    if constexpr (Row::xs_words > 0) limbs_to_words<L::xs_limbs, Row::xs_words>(xs, b.xs);
    return true;
}

// From split form at the start of row k back into the limbs, with the last copy taken.
template <int K>
void leave_binary(const BinarySplit& b, PseudoState& v)
{
    using L = LimbSplit<K>;
    using Row = BinaryRow<K>;
    Limb yr[L::top + 1], xr[L::top + 1] = {}, ys[L::ys_limbs], xs[L::xs_limbs > 0 ? L::xs_limbs : 1] = {};
    words_to_limbs<Row::s_words, L::top + 1>(b.yr, yr);
    words_to_limbs<Row::xr_words, L::xr_limbs>(b.xr, xr);
    words_to_limbs<Row::ys_words, L::ys_limbs>(b.ys, ys);
    if constexpr (L::xs_limbs > 0) words_to_limbs<Row::xs_words, L::xs_limbs>(b.xs, xs);
    join_limbs<K, L::ys_limbs>(ys, yr, v.y_limbs + 1, 7);
    join_limbs<K, (L::xs_limbs > 0 ? L::xs_limbs : 1)>(xs, xr, v.x, 4);
    if (b.copy_limbs > 0) {
        words_to_limbs<3, 3>(b.copy, v.copy);
        v.copy[3] = 0;
        v.copy_used = b.copy_limbs;
    }
}

template <int... K>
constexpr auto make_binary_rows(std::integer_sequence<int, K...>)
{
    struct Entry {
        bool (*turns)(BinarySplit&, int);
        void (*next)(BinarySplit&);
        void (*leave)(const BinarySplit&, PseudoState&);
    };
    return std::array<Entry, sizeof...(K)>{
        Entry{&binary_turns<binary_from + K>, &binary_next_row<binary_from + K>, &leave_binary<binary_from + K>}...};
}

inline constexpr auto binary_rows = make_binary_rows(std::make_integer_sequence<int, binary_to - binary_from>{});

// Rows binary_from ... binary_to - 1 in split form, as far as the range holds; returns the row
// from which the limbs go on.
inline int turn_rows_binary(PseudoState& v)
{
    BinarySplit b;
    if (!enter_binary<binary_from>(v, b)) return binary_from;
    for (int k = binary_from; k < binary_to; ++k) {
        const auto& row = binary_rows[k - binary_from];
        const int turns = take_arcs(v, k);
        if (turns > 0 && !row.turns(b, turns)) {
            row.leave(b, v);
            turn_limbs(v, k, turns);
            drop_arc_tail(v, k);
            y_times_ten(v);
            return k + 1;
        }
        drop_arc_tail(v, k);
        row.next(b);
    }
    leave_binary<binary_to>(b, v);
    return binary_to;
}

}  // namespace
}  // namespace bcd_trig_pseudo
