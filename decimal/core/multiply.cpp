// Multiplication of BcdReal values.
// Method: the product is defined by two decimal passes over the table of multiples 0 x m ... 9 x m
//   of A's mantissa m: B's high digits (even positions d0, d2, ... d56) are added row by row into
//   a 128-digit accumulator, the accumulator's first 70 digits are multiplied by ten, B's low
//   digits are added the same way, the product is normalised to its leading digit at position 8
//   (again shifting only the first 70 digits), 5 is added at position 66 and the 58 digits at
//   positions 8 ... 65 are taken. Digits past position 69 are never shifted: they only feed carries.
//   That procedure has a closed form, which is what is computed here, on base-10^8 integers.
//   With X = m x n (n being B's mantissa as an integer) and h = (m x e) mod 10^55, e being n with
//   its odd-position digits cleared, the accumulator holds 1000 Y after the passes, Y = 10X - 9h
//   (the first pass left 1000 m e, of which the low 58 digits, 1000 h, were not multiplied by ten).
//   With the units of Y at position 124: position 8 is nonzero iff Y >= 10^116; otherwise the
//   normalising shift makes Y ten times larger (the digits it leaves in place lie past position
//   69, and as nothing is added after it they cannot reach the rounding position); the result is
//   floor((Y + 5 10^58) / 10^59), and a result of 10^58 (the carry left the leading digit) becomes
//   10^57 with one more rise.
//   Here all of it is scaled by 10^5 (m taken as 10^6 m, eight whole limbs) so that the cut falls
//   on a limb boundary. The 9h term can only matter in a narrow window of the first limb below the
//   cut, so it is formed only there. The limbs come straight from the records' bytes (sixteen at
//   a time with SSE2), their column sums are formed two products at a time, split into limbs by
//   short carry chains run side by side, and go back to packed decimal through a table of
//   four-digit groups; records are read and written in 16-byte halves. The six lowest columns
//   can move the rounding limb by a few units only, so they are summed only when it lies that
//   close to a threshold.
// Accuracy: the exact product rounded half-up to 58 digits, except when the digits after the 58th
//   lie just above one half (within 0.9 h / 10^58 of a unit of the 58th digit, or ten times that
//   for products below 10): the unshifted tail then holds the result one unit lower.
// Special cases: a zero factor gives the canonical zero; exponents beyond +9999 give the largest
//   value of the product's sign, below -9999 zero; saturated and invalid are not carried over.
#include "decimal/core/multiply.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "decimal/core/limbs.h"
#include "decimal/core/multiplier.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/format/record_fields.h"

namespace {

using bcd_limbs::base;

constexpr int max_exponent = 9999;

// Big-endian words of a packed row, so that the first digit is the most significant nibble, and
// their sixteen-digit decimal sums.
using bcd_field::add_digits;
using bcd_field::load_word;
using bcd_field::store_word;
using bcd_field::word_exponent;

// Y' = 10^5 (10X - 9h) when the column sums x of 10^6 X are given, for A's and B's record words
// a and b: h' = 10^5 h is m' e mod 10^60, m' = 10^5 m being A's digits one place further on than
// in 10^6 m. The carry is kept biased by +10 and every step by 10 base - 10, so that all of it
// stays unsigned.
void corrected_product(const std::uint64_t* x, const std::uint64_t* a, const std::uint64_t* b, std::uint64_t* y)
{
    std::uint64_t m[8], e[8];
    bcd_limbs::from_bcd16((a[0] << 20 | a[1] >> 44) & 0x0FFFFFFFFFFFFFFF, m[7], m[6]);
    bcd_limbs::from_bcd16(a[1] << 20 | a[2] >> 44, m[5], m[4]);
    bcd_limbs::from_bcd16(a[2] << 20 | a[3] >> 44, m[3], m[2]);
    bcd_limbs::from_bcd16(a[3] << 20, m[1], m[0]);
    bcd_limbs::mantissa_limbs(b, e, 0xF0F0F0F0F0F0F0F0);
    std::uint64_t h[8] = {};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j + i < 8; ++j) h[i + j] += m[i] * e[j];
    std::uint64_t carry = 0;
    for (int k = 0; k < 8; ++k) {
        const std::uint64_t t = h[k] + carry;
        h[k] = t % base;
        carry = t / base;
    }
    h[7] %= 10000;  // the low 60 digits
    carry = 10;
    for (int k = 0; k < 16; ++k) {
        const std::uint64_t t = x[k] + (10 * base - 10) + carry - (k < 8 ? 9 * h[k] : 0);
        y[k] = t % base;
        carry = t / base;
    }
}

// The column sums x[k] = sum of m[i] n[k - i] of the limbs of 10^6 a's and b's mantissas for the
// columns from 2 first_pair on (x[15] = 0); the columns below are left unset. With SSE2 two
// products at a time: column pairs (2p, 2p + 1) are accumulated in vector p, a limb of m of even
// index times the limb pairs (n[2q], n[2q + 1]) of n, one of odd index times the pairs
// (n[2q - 1], n[2q]), so that each product lands in the pair of its column. The 64-bit lanes hold
// exact sums (below 8 10^16). Either side can be formed once for a factor that many products
// share: b's, the nine vectors of n's pairs (BcdMultiplier), or a's, the eight vectors of m's
// limbs (BcdMultiplicand).
#if defined(__SSE2__)
struct FactorColumns {
    __m128i even[4], odd[5];
};

// The products take the low half of each 64-bit lane: a shuffle puts limb k there.
[[gnu::always_inline]] inline FactorColumns factor_columns(__m128i n_low, __m128i n_high)
{
    return {{_mm_shuffle_epi32(n_low, 0x10), _mm_shuffle_epi32(n_low, 0x32), _mm_shuffle_epi32(n_high, 0x10),
             _mm_shuffle_epi32(n_high, 0x32)},
            {_mm_slli_si128(_mm_unpacklo_epi32(n_low, _mm_setzero_si128()), 8), _mm_shuffle_epi32(n_low, 0x21),
             _mm_unpacklo_epi64(_mm_srli_si128(n_low, 12), n_high), _mm_shuffle_epi32(n_high, 0x21),
             _mm_srli_si128(n_high, 12)}};
}

// The same nine vectors as a prepared factor stores them (even first), read where each product
// takes them.
struct StoredColumns {
    const __m128i* column;
};

__m128i even_column(const FactorColumns& n, int q) { return n.even[q]; }
__m128i odd_column(const FactorColumns& n, int q) { return n.odd[q]; }
__m128i even_column(StoredColumns n, int q) { return _mm_load_si128(n.column + q); }
__m128i odd_column(StoredColumns n, int q) { return _mm_load_si128(n.column + 4 + q); }

// a's side: limb i of m in the low half of both 64-bit lanes, shuffled out of the two vectors of
// m's limbs, or read as a prepared factor stores it.
struct FactorRows {
    __m128i m_low, m_high;
};

struct StoredRows {
    const __m128i* row;
};

__m128i row_vector(const FactorRows& m, int i)
{
    const __m128i v = i < 4 ? m.m_low : m.m_high;
    switch (i % 4) {
    case 0: return _mm_shuffle_epi32(v, 0x00);
    case 1: return _mm_shuffle_epi32(v, 0x11);
    case 2: return _mm_shuffle_epi32(v, 0x22);
    default: return _mm_shuffle_epi32(v, 0x33);
    }
}
__m128i row_vector(StoredRows m, int i) { return _mm_load_si128(m.row + i); }

template <int first_pair, class Rows, class Columns>
[[gnu::always_inline]] inline void column_sums(const Rows& m, const Columns& n, std::uint64_t* x)
{
    __m128i acc[8];
    for (auto& c : acc) c = _mm_setzero_si128();
    auto row = [&](int i) {
        const __m128i m_i = row_vector(m, i);
        if (i % 2 == 0) {
            for (int q = 0; q < 4; ++q)
                if (i / 2 + q >= first_pair)
                    acc[i / 2 + q] = _mm_add_epi64(acc[i / 2 + q], _mm_mul_epu32(m_i, even_column(n, q)));
        } else {
            for (int q = 0; q < 5; ++q)
                if (i / 2 + q >= first_pair)
                    acc[i / 2 + q] = _mm_add_epi64(acc[i / 2 + q], _mm_mul_epu32(m_i, odd_column(n, q)));
        }
    };
    // From the highest row down, each row needs fewer of n's vectors than the one before, which
    // keeps them in registers.
    row(7);
    row(6);
    row(5);
    row(4);
    row(3);
    row(2);
    row(1);
    row(0);
    for (int p = first_pair; p < 8; ++p) _mm_store_si128(reinterpret_cast<__m128i*>(x + 2 * p), acc[p]);
}

template <int first_pair>
void column_sums(const BcdReal& a, const BcdReal& b, std::uint64_t* x)
{
    const bcd_limbs::LimbVectors v = bcd_limbs::record_limb_vectors(a, b);
    column_sums<first_pair>(FactorRows{v.m_low, v.m_high}, factor_columns(v.n_low, v.n_high), x);
}

template <int first_pair>
void column_sums(const BcdReal& a, const BcdMultiplier& b, std::uint64_t* x)
{
    __m128i m_low, m_high;
    bcd_limbs::single_limb_vectors(a, true, m_low, m_high);
    column_sums<first_pair>(FactorRows{m_low, m_high}, StoredColumns{reinterpret_cast<const __m128i*>(b.columns)}, x);
}

template <int first_pair>
void column_sums(const BcdMultiplicand& a, const BcdReal& b, std::uint64_t* x)
{
    __m128i n_low, n_high;
    bcd_limbs::single_limb_vectors(b, false, n_low, n_high);
    column_sums<first_pair>(StoredRows{reinterpret_cast<const __m128i*>(a.rows)}, factor_columns(n_low, n_high), x);
}
#else
template <int first_pair>
void column_sums(const std::uint32_t* m, const std::uint32_t* n, std::uint64_t* x)
{
    for (int k = 2 * first_pair; k < 16; ++k) x[k] = 0;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            if (i + j >= 2 * first_pair) x[i + j] += std::uint64_t{m[i]} * n[j];
}

template <int first_pair>
void column_sums(const BcdReal& a, const BcdReal& b, std::uint64_t* x)
{
    std::uint32_t m[8], n[8];
    bcd_limbs::record_limbs(a, b, m, n);
    column_sums<first_pair>(m, n, x);
}

// One record's limbs as record_limbs gives them: 10^6 its mantissa (scaled, a first operand's)
// or the mantissa itself (a second operand's).
void single_limbs(const BcdReal& x, bool scaled, std::uint32_t* limbs)
{
    std::uint64_t w[4], limb[8];
    bcd_limbs::load_record(x, w);
    if (scaled)
        bcd_limbs::scaled_mantissa_limbs(w, limb);
    else
        bcd_limbs::mantissa_limbs(w, limb);
    for (int k = 0; k < 8; ++k) limbs[k] = static_cast<std::uint32_t>(limb[k]);
}

template <int first_pair>
void column_sums(const BcdReal& a, const BcdMultiplier& b, std::uint64_t* x)
{
    std::uint32_t m[8];
    single_limbs(a, true, m);
    column_sums<first_pair>(m, b.columns, x);
}

template <int first_pair>
void column_sums(const BcdMultiplicand& a, const BcdReal& b, std::uint64_t* x)
{
    std::uint32_t n[8];
    single_limbs(b, false, n);
    column_sums<first_pair>(a.rows, n, x);
}
#endif

// The limbs y[first ... 15] of the column sums x[first ... 14] (each below 8 10^16) with nothing
// carried into column `first`: carry chains of `length` columns run side by side; each chain's
// carry (below 8 10^8) then goes into the next chain's first limb, which passes on at most 8. A
// limb that this takes to the base needs a carry chain over the limbs above, which products
// rarely give. Column 15 is empty and X' < 10^122, so limb 15 is the carry out of column 14.
template <int first, int length>
[[gnu::always_inline]] inline void split_columns(const std::uint64_t* x, std::uint64_t* y)
{
    constexpr int chains = (15 - first + length - 1) / length;
    std::uint64_t out[chains];
    for (int c = 0; c < chains; ++c) {
        std::uint64_t carry = 0;
        for (int k = first + c * length; k < first + (c + 1) * length && k < 15; ++k) {
            const std::uint64_t t = x[k] + carry;
            carry = t / base;
            y[k] = t - carry * base;
        }
        out[c] = carry;
    }
    y[15] = out[chains - 1];
    bool reached = false;
    for (int c = 0; c + 1 < chains; ++c) {
        const int k = first + (c + 1) * length;
        const std::uint32_t t = static_cast<std::uint32_t>(y[k] + out[c]);
        const std::uint32_t q = t / static_cast<std::uint32_t>(base);
        y[k] = t - q * static_cast<std::uint32_t>(base);
        y[k + 1] += q;
        reached |= y[k + 1] >= base;
    }
    if (reached) {
        std::uint64_t carry = 0;
        for (int k = first + length + 1; k < 16; ++k) {
            const std::uint64_t t = y[k] + carry;
            carry = t >= base;
            y[k] = carry ? t - base : t;
        }
    }
}

// The limbs y of Y' = X' - 9 h' from all columns of a's and b's limbs. As 9 h' < 9 10^60 (below
// 90000 units of limb 7), it can only change the result when limb 7 of X' lies just at or above a
// rounding threshold; elsewhere X' gives the same bytes. (A borrow out of limb 7 is made good by
// the rounding; a product just above 10 that 9 h' takes below 10^121 is shifted once more and
// rounded up to the same 1.00...0 and the same rise.) Out of line, so that the usual path keeps
// its registers.
[[gnu::noinline]] void exact_limbs(const BcdReal& ra, const BcdReal& rb, std::uint64_t* y)
{
    alignas(16) std::uint64_t x[16];
    column_sums<0>(ra, rb, x);
    split_columns<0, 4>(x, y);
    const std::uint32_t limb7 = static_cast<std::uint32_t>(y[7]);  // below the base: 32-bit divisions
    const std::uint64_t threshold_offset = y[15] >= 10 ? y[7] - 50000000 : std::uint64_t{limb7 % 10000000} - 5000000;
    if (threshold_offset <= 100000) {
        std::uint64_t a[4], b[4];
        bcd_limbs::load_record(ra, a);
        bcd_limbs::load_record(rb, b);
        corrected_product(x, a, b, y);
    }
}

// The record of mantissa H 16^(s / 4) + digit (flags and exponent zero) for the eight limbs h of
// H (h[7] below 100, or below 10 when s is 4) and s 0 or 4: H's packed digits moved s bits up.
// Through the four-digit table, whose seven lookups run side by side, rather than division's
// vector form: a product is mostly the next operation's operand, and this is the shorter chain.
[[gnu::always_inline]] inline bcd_limbs::RecordValue mantissa_value(const std::uint64_t* h, int s, std::uint64_t digit)
{
    std::uint64_t w[4];
    bcd_limbs::mantissa_words(h, w);
    // (w >> 1) >> (63 - s) is w >> (64 - s), or 0
    const std::uint64_t r[4] = {w[0] << s | (w[1] >> 1) >> (63 - s), w[1] << s | (w[2] >> 1) >> (63 - s),
                                w[2] << s | (w[3] >> 1) >> (63 - s), w[3] << s | digit};
    return bcd_limbs::words_value(r);
}

// An operand's record, given as itself or as a prepared factor.
const BcdReal& record_of(const BcdReal& b) { return b; }
const BcdReal& record_of(const BcdMultiplier& b) { return b.record; }
const BcdReal& record_of(const BcdMultiplicand& a) { return a.record; }

// R's mantissa for the operands a and b (both nonzero) into r, flags and
// exponent zero; returns the rise of the exponent (0, 1 or 2).
template <class First, class Second>
int multiply_mantissas(const First& ra, const Second& rb, bcd_limbs::RecordValue& r)
{
    // X' = 10^6 X as column sums (each below 8 10^16), then as limbs. Columns 0 ... 5 weigh less
    // than 6 b^7 in X' (b being the base; column k is below (k + 1) b^2), so the limbs of the
    // columns from 6 on give X''s limb 7 or up to 6 less, and its limbs above unless limb 7 is
    // within 6 of the base. Only when limb 7 + 6 reaches a rounding threshold's window (below, 9 h'
    // matters) or the base is Y' formed from all columns; outside it, X''s limbs from 7 on are
    // Y''s.
    alignas(16) std::uint64_t x[16];
    std::uint64_t y[16];
    column_sums<3>(ra, rb, x);
    split_columns<6, 3>(x, y);
    const std::uint32_t high7 = static_cast<std::uint32_t>(y[7]) + 6;  // at most the true limb 7 + 6
    const std::uint32_t window = y[15] >= 10 ? high7 - 50000000 : high7 % 10000000 - 5000000;
    if (window <= 100006 || high7 >= base) exact_limbs(record_of(ra), record_of(rb), y);

    // H = Y' div 10^64. With position 8 nonzero (H of 58 digits) the result is H rounded on limb
    // 7; below 10 it is 10 H + c, c being limb 7's leading digit rounded on the next (0 ... 10),
    // which is formed as 10 (H + 1) + 0 when c is 10. An H + 1 of 59 digits (57 below 10) is
    // 10^58: it becomes 10^57 with one more rise.
    const bool big = y[15] >= 10;
    const std::uint64_t c = (static_cast<std::uint32_t>(y[7]) + 5000000) / 10000000;
    const std::uint64_t carry = big ? y[7] >= 50000000 : c == 10;
    const std::uint64_t digit = big || c == 10 ? 0 : c;
    // The rounding's carry passes a limb only when it is base - 1, which products rarely give.
    if (carry & (y[8] == base - 1)) {
        int k = 8;
        for (; k < 15 && y[k] == base - 1; ++k) y[k] = 0;
        ++y[k];
    } else {
        y[8] += carry;
    }
    const bool over = y[15] >= (big ? 100 : 10);
    if (over) {
        r = bcd_limbs::load_value(bcd_const_one);  // flags and exponent zero
        return big + 1;
    }
    r = mantissa_value(y + 8, big ? 0 : 4, digit);
    return big;
}

// R from its mantissa m (flags and exponent zero) and the signed exponent e, or the saturated
// maximum / zero when e lies outside the four digits.
bcd_limbs::RecordValue finish(const bcd_limbs::RecordValue& m, int e, std::uint8_t sign)
{
    if (e > max_exponent) return bcd_limbs::load_value(sign ? bcd_const_neg_max : bcd_const_max);
    if (e < -max_exponent) return bcd_limbs::load_value(bcd_const_zero);
    const int magnitude = e < 0 ? -e : e;
    const std::uint32_t flags = sign | (e < 0 ? bcd_flag_exp_sign : 0);
    return bcd_limbs::with_head(m, flags << 16 | bcd_limbs::packed4[magnitude]);
}

// An operand's first word (flags, exponent, first mantissa bytes), whether its first mantissa
// byte is zero, and its signed exponent.
std::uint64_t first_word(const BcdReal& b) { return load_word(&b.flags); }
std::uint64_t first_word(const BcdMultiplier& b) { return load_word(&b.record.flags); }
std::uint64_t first_word(const BcdMultiplicand& a) { return load_word(&a.record.flags); }
bool zero_factor(const BcdReal&, std::uint64_t b0) { return (b0 >> 32 & 0xFF) == 0; }
bool zero_factor(const BcdMultiplier& b, std::uint64_t) { return b.zero; }
bool zero_factor(const BcdMultiplicand& a, std::uint64_t) { return a.zero; }
int factor_exponent(const BcdReal&, std::uint64_t b0) { return word_exponent(b0); }
int factor_exponent(const BcdMultiplier& b, std::uint64_t) { return b.exponent; }
int factor_exponent(const BcdMultiplicand& a, std::uint64_t) { return a.exponent; }

// The core on the operands a and b, records or prepared factors: R, bcd_shift_count set for a
// nonzero product.
template <class First, class Second>
bcd_limbs::RecordValue multiply_records(const First& a, const Second& b)
{
    const std::uint64_t a0 = first_word(a), b0 = first_word(b);
    if (zero_factor(a, a0) || zero_factor(b, b0)) return bcd_limbs::load_value(bcd_const_zero);
    // The exponents' sum is formed before the product and held there by the empty asm: placed
    // after it, the sum would start only once the processor has read through the product's
    // instructions, and every chain of products would wait on it.
    int e = factor_exponent(a, a0) + factor_exponent(b, b0);
    asm volatile("" : "+r"(e));
    bcd_limbs::RecordValue r;
    const int rise = multiply_mantissas(a, b, r);
    bcd_shift_count = static_cast<std::uint8_t>(rise);
    const std::uint8_t sign = (a0 ^ b0) >> 56 & bcd_flag_sign;
    return finish(r, e + rise, sign);
}

// r = a x b for records or prepared factors: A and B the operands' records, R and r the product.
template <class First, class Second>
void multiply_into(const First& a, const Second& b, BcdReal* r)
{
    bcd_reg_a = record_of(a);
    bcd_reg_b = record_of(b);
    const bcd_limbs::RecordValue z = multiply_records(a, b);
    bcd_limbs::store_value(z, bcd_reg_r);
    bcd_limbs::store_value(z, *r);
}

// A prepared factor's signed exponent, and whether its first mantissa byte is zero.
void prepare_head(const BcdReal& x, std::int32_t& exponent, bool& zero)
{
    const std::uint64_t x0 = load_word(&x.flags);
    zero = (x0 >> 32 & 0xFF) == 0;
    exponent = word_exponent(x0);
}

}  // namespace

void bcd_build_multiples()
{
    std::uint64_t row1[4], row[4];
    std::memset(bcd_multiples[0], 0, bcd_multiple_size);
    std::memset(bcd_multiples[1], 0, bcd_multiple_size);
    std::memcpy(&bcd_multiples[1][2], bcd_reg_a.mantissa, sizeof bcd_reg_a.mantissa);
    for (int w = 0; w < 4; ++w) row[w] = row1[w] = load_word(&bcd_multiples[1][8 * w]);
    for (int k = 2; k <= 9; ++k) {
        unsigned carry = 0;
        for (int w = 3; w >= 0; --w) {
            row[w] = add_digits(row1[w], row[w], carry);
            store_word(row[w], &bcd_multiples[k][8 * w]);
        }
    }
}

void bcd_mul_core() { bcd_limbs::store_value(multiply_records(bcd_reg_a, bcd_reg_b), bcd_reg_r); }

void bcd_mul(const BcdReal* a, const BcdReal* b, BcdReal* r) { multiply_into(*a, *b, r); }

void bcd_mul_by(const BcdReal* a, const BcdMultiplier* m, BcdReal* r) { multiply_into(*a, *m, r); }

void bcd_mul_first(const BcdMultiplicand* m, const BcdReal* b, BcdReal* r) { multiply_into(*m, *b, r); }

BcdMultiplier::BcdMultiplier(const BcdReal& b) : record(b), columns{}
{
    prepare_head(b, exponent, zero);
#if defined(__SSE2__)
    __m128i n_low, n_high;
    bcd_limbs::single_limb_vectors(b, false, n_low, n_high);
    const FactorColumns n = factor_columns(n_low, n_high);
    auto* column = reinterpret_cast<__m128i*>(columns);
    for (int q = 0; q < 4; ++q) _mm_store_si128(column + q, n.even[q]);
    for (int q = 0; q < 5; ++q) _mm_store_si128(column + 4 + q, n.odd[q]);
#else
    single_limbs(b, false, columns);
#endif
}

BcdMultiplicand::BcdMultiplicand(const BcdReal& a) : record(a), rows{}
{
    prepare_head(a, exponent, zero);
#if defined(__SSE2__)
    __m128i m_low, m_high;
    bcd_limbs::single_limb_vectors(a, true, m_low, m_high);
    const FactorRows m{m_low, m_high};
    for (int i = 0; i < 8; ++i) _mm_store_si128(reinterpret_cast<__m128i*>(rows) + i, row_vector(m, i));
#else
    single_limbs(a, true, rows);
#endif
}
