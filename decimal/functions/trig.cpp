// Sine, cosine and tangent of a BcdReal angle in radians.
// Method: reduce to [0, pi/2] by the 58-digit 2 pi (sine) or pi (tangent), keeping the result's
//   sign in bcd_trig_sign. Then, by the size of the reduced angle a:
//   - tiny a (below 10^-99 for the sine, 10^-29 for the tangent) is its own sine and tangent;
//   - a below 10^-3: a Taylor series of 2-7 terms, the count read from a's exponent;
//   - pi/2 - a below 10^-3: the cosine (or cotangent) series of the distance d = pi/2 - a;
//   - otherwise decimal pseudo-division of a by arctan(10^-k), k = 0 ... 58, turning the vector
//     (x, y) = (1, 0) by (1 + i 10^-k) for every arc taken, so tan a = y / x and
//     sin a = t / sqrt(1 + t^2).
//   The cosine is the sine of a + pi/2; csc, sec and cot divide 1 by sin, cos and tan.
// Accuracy: about 57 digits on the pseudo-division path, 46 at the top of the series ranges;
//   the reduction keeps about 57 - log10|x| digits absolute for large x.
// Special cases: a zero argument, and one whose reduced angle is zero, gives the canonical zero;
//   arguments from 2 pi 10^58 (pi 10^58 for the tangent) up reduce to zero. csc 0 and cot 0
//   give bcd_const_max.
#include "decimal/functions/trig.h"

#include <cstdint>
#include <cstring>

#include "decimal/core/add.h"
#include "decimal/core/compare.h"
#include "decimal/core/divide.h"
#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/functions/fixed_point.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/function_tables.h"
#include "decimal/functions/sqrt.h"
#include "decimal/functions/trig_series.h"

namespace {

// Pseudo-division: rows 0 ... 58 of bcd_atan_table.
constexpr int pseudo_steps = 59;
// Theta occupies bcd_wide1 bytes 2-34; entry byte i lines up with byte 2 + i.
constexpr int theta_first = 2;
constexpr int theta_bytes = 33;
// x (bcd_wide3) keeps its units digit at position 3, the stored y (bcd_wide2) at position 63.
constexpr int x_last = 32;     // x -= y 10^-k over bytes 0-32
constexpr int read_last = 32;  // reading x and y shifts bytes 0-32
// A vector component has at most this many leading zeros before its first digit; the bound only
// keeps the normalising loop finite.
constexpr int read_max_shifts = 62;

bool is_zero(const BcdReal& v) { return v.mantissa[0] == 0; }

// Two-digit value of the low exponent byte.
int low_exponent(const BcdReal& v) { return bcd_byte_to_bin(v.exponent[1]); }

// Exponent magnitude when it is negative, else -1.
int negative_exponent(const BcdReal& v)
{
    if (!(v.flags & bcd_flag_exp_sign)) return -1;
    return 100 * bcd_byte_to_bin(v.exponent[0]) + bcd_byte_to_bin(v.exponent[1]);
}

BcdReal negated(const BcdReal& v)
{
    BcdReal n = v;
    if (!is_zero(n)) n.flags ^= bcd_flag_sign;
    return n;
}

// Term counts of the series, chosen from an exponent magnitude by fixed thresholds: the first
// row whose lower bound the magnitude reaches gives the count.
struct TermRow {
    int from;
    int terms;
};

template <std::size_t N>
int terms_for(const TermRow (&rows)[N], int magnitude)
{
    for (const TermRow& row : rows)
        if (magnitude >= row.from) return row.terms;
    return rows[N - 1].terms;
}

constexpr TermRow sin_terms[] = {{20, 2}, {16, 3}, {10, 4}, {7, 5}, {4, 6}};
constexpr TermRow sin_near_half_pi_terms[] = {{15, 2}, {10, 3}, {8, 4}, {6, 5}, {4, 6}};
constexpr TermRow tan_terms[] = {{15, 2}, {10, 3}, {8, 4}, {6, 5}, {5, 6}, {4, 7}};
constexpr TermRow tan_near_half_pi_terms[] = {{20, 2}, {15, 3}, {10, 4}, {6, 5}, {4, 6}};

// The pseudo-division runs on its buffers as big-endian 64-bit words of sixteen packed digits
// (word j holds bytes 8j ... 8j + 7, as in decimal/functions/fixed_point.h), which gives the same
// digits as a byte-by-byte pass.
using Word = std::uint64_t;

constexpr int theta_words = 5;  // bcd_wide1 bytes 2-41 (bytes 35-41 stay zero)
constexpr int x_words = 5;      // bcd_wide3 bytes 0-39 (bytes 33-39 stay zero)
constexpr int y_words = 8;      // bcd_wide2 bytes 0-63

using bcd_fixed::add;
using bcd_fixed::load_word;
using bcd_fixed::store_word;
using bcd_fixed::sub;

// Keeps bytes first ... last of word j (counted over the whole string) and clears the others.
Word keep_bytes(Word w, int j, int first, int last)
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
constexpr int max_turns_per_row = 16;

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
constexpr Word word_base = 10000000000000000ull;  // 10^16

// theta < entry.
bool below(const Word* theta, const Word* entry)
{
    for (int j = 0; j < theta_words; ++j)
        if (theta[j] != entry[j]) return theta[j] < entry[j];
    return false;
}

// theta -= entry; true on a borrow out of the first word.
bool subtract_binary(Word* theta, const Word* entry)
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

// Takes the digits of a vector component from position 4 on as a mantissa: shifts bytes 0-32
// left while position 4 is 0 and returns the number of shifts (read_max_shifts + 1 when the
// component is zero).
int normalise_component(std::uint8_t* buffer)
{
    int count = 0;
    while ((buffer[2] >> 4) == 0) {
        if (count > read_max_shifts) return count;
        bcd_shift_left_digit(buffer, read_last);
        ++count;
    }
    return count;
}

// A positive record with mantissa bytes 2-30 of `buffer` and exponent -(base + count); zero when
// the component had no digit.
void component_record(const std::uint8_t* buffer, int base, int count, BcdReal* out)
{
    *out = bcd_const_zero;
    if (count > read_max_shifts) return;
    std::memcpy(out->mantissa, buffer + 2, sizeof out->mantissa);
    const int e = base + count;
    if (e > 0) {
        out->flags = bcd_flag_exp_sign;
        out->exponent[0] = bcd_bin_to_byte(e / 100);
        out->exponent[1] = bcd_bin_to_byte(e % 100);
    }
}

// u = c_(n-1) z^2, then u = (c_k + u) z^2 for k = n-2 down to 1, with z^2 in T2; u in R.
void horner(const BcdReal* table, int n)
{
    bcd_term_count = static_cast<std::uint8_t>(n - 1);
    bcd_reg_a = table[bcd_term_count];
    bcd_reg_b = bcd_reg_t2;
    bcd_mul_core();
    while (--bcd_term_count >= 1) {
        bcd_reg_a = table[bcd_term_count];
        bcd_reg_b = bcd_reg_r;
        bcd_add_core();
        bcd_reg_a = bcd_reg_r;
        bcd_reg_b = bcd_reg_t2;
        bcd_mul_core();
    }
}

// T1 <- z (from A), T2 <- z^2.
void keep_argument_and_square()
{
    bcd_reg_t1 = bcd_reg_a;
    bcd_reg_b = bcd_reg_a;
    bcd_mul_core();
    bcd_reg_t2 = bcd_reg_r;
}

// z (1 + u) over an odd series table.
void odd_series(const BcdReal* table, int n)
{
    keep_argument_and_square();
    horner(table, n);
    bcd_reg_a = bcd_const_one;
    bcd_reg_b = bcd_reg_r;
    bcd_add_core();
    bcd_reg_a = bcd_reg_t1;
    bcd_reg_b = bcd_reg_r;
    bcd_mul_core();
}

// R = pi/2 - A.
void distance_to_half_pi()
{
    bcd_reg_b = negated(bcd_reg_a);
    bcd_reg_a = bcd_const_half_pi;
    bcd_add_core();
}

// Pseudo-division of the angle in A; leaves x in T1 and y in T2.
void pseudo_divide()
{
    bcd_tan_pseudo_setup();
    bcd_tan_pseudo();
    bcd_tan_pseudo_result(&bcd_reg_t1, &bcd_reg_t2);
}

// R = T2 / T1 (y / x).
void pseudo_tangent()
{
    bcd_reg_a = bcd_reg_t1;
    bcd_reg_b = bcd_reg_t2;
    bcd_div_core();
}

// R = 1 / R; a zero R gives the division-by-zero result.
void reciprocal_of_result()
{
    bcd_reg_a = bcd_reg_r;
    bcd_reg_b = bcd_const_one;
    bcd_div_core();
}

}  // namespace

void bcd_sin(const BcdReal* a, BcdReal* r)
{
    bcd_reg_a = *a;
    bcd_sin_core();
    *r = bcd_reg_r;
}

void bcd_cos(const BcdReal* a, BcdReal* r)
{
    bcd_reg_a = *a;
    bcd_cos_core();
    *r = bcd_reg_r;
}

void bcd_tan(const BcdReal* a, BcdReal* r)
{
    bcd_reg_a = *a;
    bcd_tan_core();
    *r = bcd_reg_r;
}

void bcd_sin_reduce()
{
    // x' = frac(x / 2 pi) x 2 pi, in (-2 pi, 2 pi).
    bcd_reg_b = bcd_reg_a;
    bcd_reg_a = bcd_const_two_pi;
    bcd_div_core();
    bcd_reg_a = bcd_reg_r;
    bcd_frac_core();
    bcd_reg_a = bcd_reg_r;
    bcd_reg_b = bcd_const_two_pi;
    bcd_mul_core();

    bcd_trig_sign = bcd_reg_r.flags & bcd_flag_sign;
    bcd_reg_r.flags &= static_cast<std::uint8_t>(~bcd_flag_sign);
    bcd_reg_t1 = bcd_reg_r;

    // sin(x' - pi) = -sin x'.
    bcd_reg_a = bcd_reg_t1;
    bcd_reg_b = negated(bcd_const_pi);
    bcd_add_core();
    if (!(bcd_reg_r.flags & bcd_flag_sign)) {
        bcd_reg_t1 = bcd_reg_r;
        bcd_trig_sign ^= bcd_flag_sign;
    }

    // sin(pi - x') = sin x'.
    bcd_reg_a = bcd_reg_t1;
    bcd_reg_b = bcd_const_half_pi;
    if (bcd_cmp_core() >= 0) {
        bcd_reg_a = bcd_const_pi;
        bcd_reg_b = negated(bcd_reg_t1);
        bcd_add_core();
        bcd_reg_t1 = bcd_reg_r;
    }
    bcd_reg_a = bcd_reg_t1;
}

void bcd_tan_reduce()
{
    // x' = pi x frac(x / pi), in (-pi, pi).
    bcd_reg_b = bcd_reg_a;
    bcd_reg_a = bcd_const_pi;
    bcd_div_core();
    bcd_reg_a = bcd_reg_r;
    bcd_frac_core();
    bcd_reg_a = bcd_const_pi;
    bcd_reg_b = bcd_reg_r;
    bcd_mul_core();
    bcd_reg_t1 = bcd_reg_r;

    // tan(x' + pi) = tan x'.
    if (bcd_reg_t1.flags & bcd_flag_sign) {
        bcd_reg_a = bcd_reg_t1;
        bcd_reg_b = bcd_const_pi;
        bcd_add_core();
        bcd_reg_r.flags &= static_cast<std::uint8_t>(~bcd_flag_sign);
        bcd_reg_t1 = bcd_reg_r;
    }

    // tan(pi - x') = -tan x'.
    bcd_reg_a = bcd_reg_t1;
    bcd_reg_b = bcd_const_half_pi;
    if (bcd_cmp_core() >= 0) {
        bcd_trig_sign = bcd_flag_sign;
        bcd_reg_a = bcd_const_pi;
        bcd_reg_b = negated(bcd_reg_t1);
        bcd_add_core();
        bcd_reg_t1 = bcd_reg_r;
    } else {
        bcd_trig_sign = 0;
    }
    bcd_reg_a = bcd_reg_t1;
}

void bcd_sin_core()
{
    if (is_zero(bcd_reg_a)) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    bcd_sin_reduce();
    if (is_zero(bcd_reg_a)) {
        bcd_reg_r = bcd_const_zero;
        return;
    }

    const int tiny = negative_exponent(bcd_reg_a);
    if (tiny >= 100) {
        bcd_reg_r = bcd_reg_a;
        bcd_reg_r.flags |= bcd_trig_sign;
        return;
    }
    if (tiny >= 4) {
        bcd_reg_a.flags |= bcd_trig_sign;
        bcd_sin_series_eval(terms_for(sin_terms, tiny));
        return;
    }

    bcd_reg_t1 = bcd_reg_a;
    distance_to_half_pi();
    if (low_exponent(bcd_reg_r) >= 4) {
        const int n = terms_for(sin_near_half_pi_terms, low_exponent(bcd_reg_r));
        bcd_reg_a = bcd_reg_r;
        bcd_cos_series_eval(n);
        bcd_reg_r.flags |= bcd_trig_sign;
        return;
    }

    // sin a = t / sqrt(1 + t^2), t = tan a = y / x.
    bcd_reg_a = bcd_reg_t1;
    pseudo_divide();
    pseudo_tangent();
    bcd_reg_t1 = bcd_reg_r;
    bcd_reg_a = bcd_reg_t1;
    bcd_reg_b = bcd_reg_t1;
    bcd_mul_core();
    bcd_reg_a = bcd_const_one;
    bcd_reg_b = bcd_reg_r;
    bcd_add_core();
    bcd_reg_a = bcd_reg_r;
    bcd_sqrt_core();
    bcd_reg_a = bcd_reg_r;
    bcd_reg_b = bcd_reg_t1;
    bcd_div_core();
    bcd_reg_r.flags |= bcd_trig_sign;
}

void bcd_cos_core()
{
    bcd_reg_b = bcd_const_half_pi;
    bcd_add_core();
    bcd_reg_a = bcd_reg_r;
    bcd_sin_core();
}

void bcd_tan_core()
{
    if (is_zero(bcd_reg_a)) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    bcd_tan_reduce();
    if (is_zero(bcd_reg_a)) {
        bcd_reg_r = bcd_const_zero;
        return;
    }

    const int tiny = negative_exponent(bcd_reg_a);
    if (tiny >= 30) {
        bcd_reg_r = bcd_reg_a;
        bcd_reg_r.flags |= bcd_trig_sign;
        return;
    }
    if (tiny >= 4) {
        bcd_tan_series_eval(terms_for(tan_terms, tiny));
        bcd_reg_r.flags |= bcd_trig_sign;
        return;
    }

    bcd_reg_t1 = bcd_reg_a;
    distance_to_half_pi();
    if (low_exponent(bcd_reg_r) >= 4) {
        const int n = terms_for(tan_near_half_pi_terms, low_exponent(bcd_reg_r));
        bcd_reg_a = bcd_reg_r;
        bcd_cot_series_eval(n);
        bcd_reg_r.flags |= bcd_trig_sign;
        return;
    }

    bcd_reg_a = bcd_reg_t1;
    pseudo_divide();
    pseudo_tangent();
    bcd_reg_r.flags |= bcd_trig_sign;
}

void bcd_sin_series_eval(int n) { odd_series(bcd_sin_series, n); }

void bcd_tan_series_eval(int n) { odd_series(bcd_tan_series, n); }

void bcd_cos_series_eval(int n)
{
    keep_argument_and_square();
    horner(bcd_cos_series, n);
    bcd_reg_a = bcd_const_one;
    bcd_reg_b = bcd_reg_r;
    bcd_add_core();
}

void bcd_cot_series_eval(int n)
{
    keep_argument_and_square();
    horner(bcd_cot_series, n);
    bcd_reg_a = bcd_cot_series[0];
    bcd_reg_b = bcd_reg_r;
    bcd_add_core();
    bcd_reg_a = bcd_reg_t1;
    bcd_reg_b = bcd_reg_r;
    bcd_mul_core();
    bcd_reg_t2 = bcd_reg_r;  // z^2 is no longer needed
    bcd_reg_a = bcd_reg_t1;
    bcd_reg_b = bcd_const_one;
    bcd_div_core();
    bcd_reg_a = bcd_reg_r;
    bcd_reg_b = negated(bcd_reg_t2);
    bcd_add_core();
}

void bcd_tan_pseudo_setup()
{
    std::memset(bcd_wide1, 0, bcd_wide_size);
    std::memset(bcd_wide2, 0, bcd_wide_size);
    std::memset(bcd_wide3, 0, bcd_wide_size);
    std::memset(bcd_wide4, 0, bcd_wide_size);
    const int e = low_exponent(bcd_reg_a);
    // The reductions hand over exponents 0 ... -3; an angle placed past the buffer's end (only a
    // caller outside them can ask for one) is left as the zero angle instead of written there.
    if (theta_first + e / 2 + static_cast<int>(sizeof bcd_reg_a.mantissa) <= bcd_wide_size) {
        std::memcpy(bcd_wide1 + theta_first + e / 2, bcd_reg_a.mantissa, sizeof bcd_reg_a.mantissa);
        if (e & 1) bcd_shift_right_digit(bcd_wide1 + theta_first, theta_bytes - 1);
    }
    bcd_wide3[1] = 0x01;
}

void bcd_tan_pseudo()
{
    PseudoState v;
    for (int j = 0; j < theta_words; ++j)
        v.theta[j] = bcd_fixed::word_to_binary(load_word(bcd_wide1 + theta_first + 8 * j));
    for (int j = 0; j < x_words; ++j) v.x[j] = load_word(bcd_wide3 + 8 * j);
    for (int j = 0; j < y_words; ++j) v.y[j] = load_word(bcd_wide2 + 8 * j);

    for (bcd_loop_count = 0; bcd_loop_count < pseudo_steps; ++bcd_loop_count) {
        const int k = bcd_loop_count;
        bcd_pseudo_shift = static_cast<std::uint8_t>(63 - k);
        // The 33-byte arc is the entry and the first byte of the next one (always 0).
        const std::uint8_t* row = bcd_atan_table[k];
        const Word entry[theta_words] = {load_word(row), load_word(row + 8), load_word(row + 16), load_word(row + 24),
                                         Word{bcd_atan_table[k + 1][0]} << 56};
        // 30 - k = 8 Q + r with 0 <= r < 8, and the shifted y starts in word F = (3 + k) / 16.
        if (k <= 6)
            turn_row<3, 0>(v, k, entry);
        else if (k <= 12)
            turn_row<2, 0>(v, k, entry);
        else if (k <= 14)
            turn_row<2, 1>(v, k, entry);
        else if (k <= 22)
            turn_row<1, 1>(v, k, entry);
        else if (k <= 28)
            turn_row<0, 1>(v, k, entry);
        else if (k <= 30)
            turn_row<0, 2>(v, k, entry);
        else if (k <= 38)
            turn_row<-1, 2>(v, k, entry);
        else if (k <= 44)
            turn_row<-2, 2>(v, k, entry);
        else if (k <= 46)
            turn_row<-2, 3>(v, k, entry);
        else if (k <= 54)
            turn_row<-3, 3>(v, k, entry);
        else
            turn_row<-4, 3>(v, k, entry);
        // Stored y times ten: all 64 bytes one digit towards the start.
        bcd_fixed::shift_left_one(v.y, y_words);
    }

    std::memset(bcd_wide1, 0, bcd_wide_size);
    for (int j = 0; j < theta_words; ++j)
        store_word(bcd_fixed::binary_to_word(v.theta[j]), bcd_wide1 + theta_first + 8 * j);
    for (int j = 0; j < x_words; ++j) store_word(v.x[j], bcd_wide3 + 8 * j);
    for (int j = 0; j < y_words; ++j) store_word(v.y[j], bcd_wide2 + 8 * j);
    if (v.rotated) {
        std::memset(bcd_wide4, 0, bcd_wide_size);
        for (int j = 0; j < x_words; ++j) store_word(v.shifted[j], bcd_wide4 + 8 * j);
    }
}

void bcd_tan_pseudo_result(BcdReal* x, BcdReal* y)
{
    const int y_count = normalise_component(bcd_wide2);
    component_record(bcd_wide2, 0, y_count, y);

    bool exactly_one = bcd_wide3[1] == 0x01;
    for (int i = 2; exactly_one && i <= x_last; ++i) exactly_one = bcd_wide3[i] == 0;
    if (exactly_one) {
        *x = bcd_const_one;
        return;
    }
    const int x_count = normalise_component(bcd_wide3);
    component_record(bcd_wide3, 1, x_count, x);
}

void bcd_csc(const BcdReal* a, BcdReal* r)
{
    if (is_zero(*a)) {
        *r = bcd_const_max;
        return;
    }
    bcd_reg_a = *a;
    bcd_sin_core();
    reciprocal_of_result();
    *r = bcd_reg_r;
}

void bcd_sec(const BcdReal* a, BcdReal* r)
{
    bcd_reg_a = *a;
    bcd_cos_core();
    if (is_zero(bcd_reg_r)) {
        *r = bcd_const_max;
        return;
    }
    reciprocal_of_result();
    *r = bcd_reg_r;
}

void bcd_cot(const BcdReal* a, BcdReal* r)
{
    if (is_zero(*a)) {
        *r = bcd_const_max;
        return;
    }
    bcd_reg_a = *a;
    bcd_tan_core();
    reciprocal_of_result();
    *r = bcd_reg_r;
}

void bcd_abs_sin(const BcdReal* a, BcdReal* r)
{
    bcd_reg_a = *a;
    bcd_tan_core();
    bcd_reg_t1 = bcd_reg_r;  // t
    reciprocal_of_result();
    bcd_reg_a = bcd_reg_r;
    bcd_reg_b = bcd_reg_t1;
    bcd_add_core();  // 1/t + t
    bcd_reg_a = bcd_reg_r;
    bcd_reg_b = bcd_reg_t1;
    bcd_div_core();  // t / (1/t + t)
    bcd_reg_a = bcd_reg_r;
    bcd_sqrt_core();
    *r = bcd_reg_r;
}
