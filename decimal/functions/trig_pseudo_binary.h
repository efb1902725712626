// Rows 13-47 of the tangent's pseudo-division on binary words: y and x split at S = 10^(2k) (in
// three parts of S in rows 13-20, two from row 21 on), so that the shifted copy is made of parts
// of y and a turn is a few sums of aligned words. Internal to the library; bcd_tan_pseudo
// (trig_pseudo.cpp) is its only user.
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
// Rows binary_from ... binary_to - 1. Before them the copy reaches past S; after them the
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

// a = a + b + carry for a and b below S = Row::s (b + carry at most S): the sum, below 2 S,
// less S should it reach S; returns 1 then. S from the row's type, so that its words are
// constants of the code.
template <typename Row, int W>
inline Word add_below(Word* a, const Word* b, int b_words, Word carry)
{
    constexpr const Word* s = Row::s.w;
    Word out = add_words<W>(a, b, b_words, carry);
    if (out != 0 || a[W - 1] >= s[W - 1]) {
        Word less[W];
        for (int j = 0; j < W; ++j) less[j] = a[j];
        const Word borrow = subtract_words<W>(less, s, W, 0);
        if (out != 0 || borrow == 0) {
            for (int j = 0; j < W; ++j) a[j] = less[j];
            out = 1;
        }
    }
    return out;
}

// a = a - b - borrow for a below S = Row::s and b + borrow at most S: the difference, plus S
// should it fall below zero; returns 1 then.
template <typename Row, int W>
inline Word subtract_below(Word* a, const Word* b, int b_words, Word borrow)
{
    if (subtract_words<W>(a, b, b_words, borrow) == 0) return 0;
    add_words<W>(a, Row::s.w, W, 0);
    return 1;
}

// acc (N words) += a (A words) times b (B words); the callers' sums fit in N words.
template <int N, int A, int B>
inline void multiply_add_words(Word* acc, const Word* a, const Word* b)
{
    for (int i = 0; i < A; ++i) {
        Word carry = 0;
        for (int j = 0; i + j < N; ++j) {
            const WideWord s = static_cast<WideWord>(a[i]) * (j < B ? b[j] : 0) + acc[i + j] + carry;
            acc[i + j] = static_cast<Word>(s);
            carry = static_cast<Word>(s >> 64);
        }
    }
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
        add_words<WY>(ys, xs, WXS, add_below<Row, WS>(yr, xr, WX, 0));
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

// Rows tri_from ... binary_from - 1: the copy floor(y / S) reaches past S but stays below S^2
// (copy_digits(k) < 4k from row 13 on), so y and x are held in three parts of S:
//   y = y2 S^2 + y1 S + y0,  x = x2 S^2 + x1 S + x0,  the low parts below S,
// the copy is y2 S + y1, and a turn is
//   y0 += x0, y1 += x1, y2 += x2 with the carries at S;  x0 -= y1, x1 -= y2 with the borrows
//   at S, x2 -= the borrow,
// from the old parts. The range is the split form's: x in [0, 10^64) on entering and x2 (or x1
// where x2 is zero) never borrowing below zero, and the copy below 10^copy_digits(k) at the
// row's end, which is y2 below 10^(copy_digits(k) - 2k) since S divides 10^copy_digits(k).
// The row's end: with S' = 100 S and 10 y,
//   y2' = floor(y2 / 1000);  e = y2 mod 1000, y1' = floor((e S + y1) / 10);
//   f = (e S + y1) mod 10, y0' = 10 (f S + y0);
//   x2' = floor(x2 / 10^4);  g = x2 mod 10^4, x1' = floor((g S + x1) / 100);
//   h = (g S + x1) mod 100, x0' = h S + x0.
inline constexpr int tri_from = 13;

template <int K>
struct TriRow {
    static constexpr Words s = ten_to(2 * K);
    static constexpr int s_words = words_below(2 * K);  // y0, y1, x0, x1
    // y2 as ys in the split form: two digits of room over its bound
    static constexpr int y2_words = words_below(copy_digits(K) - 2 * K + 2);
    static constexpr Words y2_bound = ten_to(copy_digits(K) - 2 * K);
    static constexpr int x2_words = 4 * K >= 64 ? 0 : words_below(64 - 4 * K);
    static_assert(copy_digits(K) + 2 <= 4 * K && copy_digits(K) >= 2 * K);
    static_assert(s_words <= 3 && y2_words <= 2 && x2_words <= 1);
};

struct TriSplit {
    Word y0[3] = {};
    Word y1[3] = {};
    Word y2[2] = {};
    Word x0[3] = {};
    Word x1[3] = {};
    Word x2[1] = {};
    Word copy[3] = {};   // the last row's last copy
    int copy_limbs = 0;  // its limbs in the digit strings; 0 while no row in three parts turned
};

// The turns of row k in three parts; false, with p as it was, when the range fails.
template <int K>
bool tri_turns(TriSplit& p, int turns)
{
    using Row = TriRow<K>;
    constexpr int W = Row::s_words;
    constexpr int W2 = Row::y2_words;
    constexpr int WX2 = Row::x2_words;
    Word y0[W], y1[W], y2[W2], x0[W], x1[W], x2[WX2 > 0 ? WX2 : 1] = {}, c1[W] = {}, c2[W2] = {};
    for (int j = 0; j < W; ++j) {
        y0[j] = p.y0[j];
        y1[j] = p.y1[j];
        x0[j] = p.x0[j];
        x1[j] = p.x1[j];
    }
    for (int j = 0; j < W2; ++j) y2[j] = p.y2[j];
    for (int j = 0; j < WX2; ++j) x2[j] = p.x2[j];
    Word wrapped = 0;
    for (int t = 0; t < turns; ++t) {
        for (int j = 0; j < W; ++j) c1[j] = y1[j];
        for (int j = 0; j < W2; ++j) c2[j] = y2[j];
        const Word carry = add_below<Row, W>(y0, x0, W, 0);
        add_words<W2>(y2, x2, WX2, add_below<Row, W>(y1, x1, W, carry));
        Word borrow = subtract_below<Row, W>(x1, c2, W2, subtract_below<Row, W>(x0, c1, W, 0));
        if constexpr (WX2 > 0) borrow = subtract_words<WX2>(x2, nullptr, 0, borrow);
        wrapped |= borrow;
    }
    if (wrapped != 0 || !words_below_value<W2>(y2, Row::y2_bound.w)) return false;
    for (int j = 0; j < W; ++j) {
        p.y0[j] = y0[j];
        p.y1[j] = y1[j];
        p.x0[j] = x0[j];
        p.x1[j] = x1[j];
    }
    for (int j = 0; j < W2; ++j) p.y2[j] = y2[j];
    for (int j = 0; j < WX2; ++j) p.x2[j] = x2[j];
    Word copy[3] = {};
    for (int j = 0; j < W; ++j) copy[j] = c1[j];
    multiply_add_words<3, W2, W>(copy, c2, Row::s.w);  // below 10^copy_digits < 2^192
    for (int j = 0; j < 3; ++j) p.copy[j] = copy[j];
    p.copy_limbs = copy_limbs(K);
    return true;
}

// The end of row k in three parts: y times ten, y and x in three parts of 100 S.
template <int K>
void tri_next_row(TriSplit& p)
{
    using Row = TriRow<K>;
    constexpr int W = Row::s_words;
    constexpr int WN = TriRow<K + 1>::s_words;
    const Word e = divide_words<Row::y2_words, 1000>(p.y2);
    Word t[W + 1] = {};  // e S + y1, below 1000 S
    for (int j = 0; j < W; ++j) t[j] = p.y1[j];
    multiply_add_words<W + 1, 1, W>(t, &e, Row::s.w);
    const Word tens = divide_words<W + 1, 10>(t) * 10;
    for (int j = 0; j < WN; ++j) p.y1[j] = t[j];
    Word carry = 0;
    for (int j = 0; j < WN; ++j) {  // y0 = 10 y0 + 10 f S, below 100 S
        const WideWord s = static_cast<WideWord>(p.y0[j]) * 10 + static_cast<WideWord>(Row::s.w[j]) * tens + carry;
        p.y0[j] = static_cast<Word>(s);
        carry = static_cast<Word>(s >> 64);
    }
    Word g = 0;
    if constexpr (Row::x2_words > 0) g = divide_words<Row::x2_words, 10000>(p.x2);
    Word u[W + 1] = {};  // g S + x1, below 10^4 S
    for (int j = 0; j < W; ++j) u[j] = p.x1[j];
    multiply_add_words<W + 1, 1, W>(u, &g, Row::s.w);
    const Word h = divide_words<W + 1, 100>(u);
    for (int j = 0; j < WN; ++j) p.x1[j] = u[j];
    multiply_add_words<WN, 1, W>(p.x0, &h, Row::s.w);  // x0 + h S, below 100 S
}

// From the limbs into three parts at the start of row k; false when out of range.
template <int K>
bool enter_tri(const PseudoState& v, TriSplit& p)
{
    using L = LimbSplit<K>;
    using Row = TriRow<K>;
    constexpr int y2_limbs = (copy_digits(K) - 2 * K + 17) / 18;
    constexpr int x2_limbs = Row::x2_words > 0 ? (64 - 4 * K + 17) / 18 : 0;
    const Limb* y = v.y_limbs + 1;
    if (v.x[3] >= x_added_top || !y_below(y, 2 * K + copy_digits(K))) return false;
    const Limb x[8] = {v.x[0], v.x[1], v.x[2], v.x[3], 0, 0, 0, 0};
    Limb ys[8] = {}, xs[8] = {};
    shifted_copy<L::ys_limbs>(y + L::top, L::shift.down, L::shift.up, ys);
    shifted_copy<L::ys_limbs>(x + L::top, L::shift.down, L::shift.up, xs);
    // The low part of each: limbs 0 ... top, the last modulo 10^moved.
    auto low = [](const Limb* n, Word* words) {
        Limb part[L::top + 1];
        for (int j = 0; j <= L::top; ++j) part[j] = n[j];
        part[L::top] %= L::top_base;
        limbs_to_words<L::top + 1, Row::s_words>(part, words);
    };
    low(y, p.y0);
    low(ys, p.y1);
    low(x, p.x0);
    low(xs, p.x1);
    Limb high[4] = {};
    shifted_copy<y2_limbs>(ys + L::top, L::shift.down, L::shift.up, high);
    limbs_to_words<y2_limbs, Row::y2_words>(high, p.y2);
    if constexpr (x2_limbs > 0) {
        shifted_copy<x2_limbs>(xs + L::top, L::shift.down, L::shift.up, high);
        limbs_to_words<x2_limbs, Row::x2_words>(high, p.x2);
    }
    return true;
}

// From three parts at the start of row k back into the limbs, with the last copy taken.
template <int K>
void leave_tri(const TriSplit& p, PseudoState& v)
{
    using L = LimbSplit<K>;
    using Row = TriRow<K>;
    constexpr int R = L::top + 1;
    constexpr int y2_limbs = (copy_digits(K) - 2 * K + 2 + 17) / 18;
    constexpr int x2_limbs = Row::x2_words > 0 ? (64 - 4 * K + 17) / 18 : 1;
    constexpr int xs_limbs = (64 - 2 * K + 17) / 18;
    Limb y0[R], y1[R], x0[R], x1[R], y2[y2_limbs], x2[x2_limbs] = {}, ys[L::ys_limbs], xs[xs_limbs];
    words_to_limbs<Row::s_words, R>(p.y0, y0);
    words_to_limbs<Row::s_words, R>(p.y1, y1);
    words_to_limbs<Row::s_words, R>(p.x0, x0);
    words_to_limbs<Row::s_words, R>(p.x1, x1);
    words_to_limbs<Row::y2_words, y2_limbs>(p.y2, y2);
    if constexpr (Row::x2_words > 0) words_to_limbs<Row::x2_words, x2_limbs>(p.x2, x2);
    join_limbs<K, y2_limbs>(y2, y1, ys, L::ys_limbs);
    join_limbs<K, L::ys_limbs>(ys, y0, v.y_limbs + 1, 7);
    join_limbs<K, x2_limbs>(x2, x1, xs, xs_limbs);
    join_limbs<K, xs_limbs>(xs, x0, v.x, 4);
    if (p.copy_limbs > 0) {
        words_to_limbs<3, 3>(p.copy, v.copy);
        v.copy[3] = 0;
        v.copy_used = p.copy_limbs;
    }
}

// Three parts at the start of row binary_from as its split form: ys = y2 S + y1, xs = x1 (x2
// is zero there).
inline void tri_to_binary(const TriSplit& p, BinarySplit& b)
{
    using Row = TriRow<binary_from>;
    static_assert(Row::x2_words == 0 && BinaryRow<binary_from>::s_words == Row::s_words);
    for (int j = 0; j < Row::s_words; ++j) {
        b.yr[j] = p.y0[j];
        b.xr[j] = p.x0[j];
        b.ys[j] = p.y1[j];
    }
    multiply_add_words<BinaryRow<binary_from>::ys_words, Row::y2_words, Row::s_words>(b.ys, p.y2, Row::s.w);
    for (int j = 0; j < BinaryRow<binary_from>::xs_words; ++j) b.xs[j] = p.x1[j];
    for (int j = 0; j < 3; ++j) b.copy[j] = p.copy[j];
    b.copy_limbs = p.copy_limbs;
}

template <int... K>
constexpr auto make_tri_rows(std::integer_sequence<int, K...>)
{
    struct Entry {
        bool (*turns)(TriSplit&, int);
        void (*next)(TriSplit&);
        void (*leave)(const TriSplit&, PseudoState&);
    };
    return std::array<Entry, sizeof...(K)>{
        Entry{&tri_turns<tri_from + K>, &tri_next_row<tri_from + K>, &leave_tri<tri_from + K>}...};
}

inline constexpr auto tri_rows = make_tri_rows(std::make_integer_sequence<int, binary_from - tri_from>{});

// Rows tri_from ... binary_from - 1 in three parts from row k = tri_from on, as far as the range
// holds; k is left at the row from which the limbs go on, and true returned when b holds the
// split form for row binary_from.
inline bool turn_rows_tri(PseudoState& v, BinarySplit& b, int& k)
{
    TriSplit p;
    if (!enter_tri<tri_from>(v, p)) return false;
    for (; k < binary_from; ++k) {
        const auto& row = tri_rows[k - tri_from];
        const int turns = take_arcs(v, k);
        if (turns > 0 && !row.turns(p, turns)) {
            row.leave(p, v);
            turn_limbs(v, k, turns);
            drop_arc_tail(v, k);
            y_times_ten(v);
            ++k;
            return false;
        }
        drop_arc_tail(v, k);
        row.next(p);
    }
    tri_to_binary(p, b);
    return true;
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

// Rows binary_from ... binary_to - 1 in split form from b, as far as the range holds; returns
// the row from which the limbs go on.
inline int turn_rows_binary(PseudoState& v, BinarySplit& b)
{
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
