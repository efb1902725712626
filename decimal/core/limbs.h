// Mantissas as base-10^8 integers: the binary form in which the arithmetic core multiplies and
// divides, the conversions to and from packed decimal, records as four big-endian words or held
// in registers, and the long division on limbs. Internal to the library (the core's routines and
// the square root).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "decimal/format/record.h"
#include "decimal/format/record_fields.h"

namespace bcd_limbs {

inline constexpr std::uint64_t base = 100000000;

// A record as a 256-bit big-endian number, most significant word first: the flags are the top
// byte of w[0], the exponent the next two, then the 58 mantissa nibbles. Whole-word loads and
// stores, so that a record just stored is read back from the same stores.
inline void load_record(const BcdReal& x, std::uint64_t* w)
{
    const auto* p = reinterpret_cast<const unsigned char*>(&x);
    for (int i = 0; i < 4; ++i) w[i] = bcd_field::load_word(p + 8 * i);
}

// A record held in registers, as multiplication and division form their results: with SSE2 its
// two 16-byte halves in memory order (stored whole, as the next routine reads it), else its four
// big-endian words.
#if defined(__SSE2__)
struct RecordValue {
    __m128i first, second;  // bytes 0 ... 15 and 16 ... 31
};

inline RecordValue load_value(const BcdReal& x)
{
    const auto* p = reinterpret_cast<const __m128i*>(&x);
    return {_mm_loadu_si128(p), _mm_loadu_si128(p + 1)};
}

inline void store_value(const RecordValue& v, BcdReal& x)
{
    auto* p = reinterpret_cast<__m128i*>(&x);
    _mm_storeu_si128(p, v.first);
    _mm_storeu_si128(p + 1, v.second);
}

// v with `head` (flags << 16 | four packed exponent digits) added to its zero bytes 0 ... 2.
inline RecordValue with_head(const RecordValue& v, std::uint32_t head)
{
    const std::uint32_t bytes = head >> 16 | (head >> 8 & 0xFF) << 8 | (head & 0xFF) << 16;
    return {_mm_or_si128(v.first, _mm_cvtsi32_si128(static_cast<int>(bytes))), v.second};
}

// The big-endian words w as a record: each half from two words with their bytes reversed.
inline RecordValue words_value(const std::uint64_t* w)
{
    auto half = [](std::uint64_t first, std::uint64_t second) {
        return _mm_set_epi64x(static_cast<long long>(__builtin_bswap64(second)),
                              static_cast<long long>(__builtin_bswap64(first)));
    };
    return {half(w[0], w[1]), half(w[2], w[3])};
}
#else
struct RecordValue {
    std::uint64_t w[4];
};

inline RecordValue load_value(const BcdReal& x)
{
    RecordValue v;
    load_record(x, v.w);
    return v;
}

inline void store_value(const RecordValue& v, BcdReal& x)
{
    auto* p = reinterpret_cast<unsigned char*>(&x);
    for (int i = 0; i < 4; ++i) bcd_field::store_word(v.w[i], p + 8 * i);
}

inline RecordValue words_value(const std::uint64_t* w) { return {{w[0], w[1], w[2], w[3]}}; }

inline RecordValue with_head(RecordValue v, std::uint32_t head)
{
    v.w[0] |= std::uint64_t{head} << 40;
    return v;
}
#endif

// With SSE2 a record is written as two 16-byte halves, so that a routine reading it back by
// halves (or by words) takes it from those stores.
inline void store_record(BcdReal& x, const std::uint64_t* w) { store_value(words_value(w), x); }

// Nibbles above 9 (a record from outside the library) could push a limb past the base and break
// the invariants the long division's correction loops rely on; keep every limb a limb.
inline std::uint64_t clamped(std::uint64_t v) { return v < base ? v : base - 1; }

// Sixteen packed digits (the first in the top nibble) as two limbs: hi the first eight, lo the
// last eight. Pairs of digits, then of pairs, then of fours are combined in all lanes at once;
// no lane can carry into the next even for nibbles of 15.
inline void from_bcd16(std::uint64_t v, std::uint64_t& hi, std::uint64_t& lo)
{
    v = (v >> 4 & 0x0F0F0F0F0F0F0F0F) * 10 + (v & 0x0F0F0F0F0F0F0F0F);
    v = (v >> 8 & 0x00FF00FF00FF00FF) * 100 + (v & 0x00FF00FF00FF00FF);
    v = (v >> 16 & 0x0000FFFF0000FFFF) * 10000 + (v & 0x0000FFFF0000FFFF);
    hi = clamped(v >> 32);
    lo = clamped(v & 0xFFFFFFFF);
}

// A record's mantissa (record words w) read as the integer d0 d1 ... d57: limb 7 holds d0 d1,
// limb 6 d2 ... d9, and so on down to limb 0 with d50 ... d57. `mask` is applied to every word
// (0xF0F0... keeps only the first digit of each byte).
inline void mantissa_limbs(const std::uint64_t* w, std::uint64_t* limb, std::uint64_t mask = ~std::uint64_t{0})
{
    std::uint64_t lead;
    from_bcd16(w[0] & 0xFFFFFFFFFF & mask, lead, limb[6]);
    from_bcd16(w[1] & mask, limb[5], limb[4]);
    from_bcd16(w[2] & mask, limb[3], limb[2]);
    from_bcd16(w[3] & mask, limb[1], limb[0]);
    limb[7] = lead < 100 ? lead : 99;
}

// The mantissa times 10^6, filling eight whole limbs: limb 7 holds d0 ... d7, limb 0 d56 d57 and
// six zeros.
inline void scaled_mantissa_limbs(const std::uint64_t* w, std::uint64_t* limb)
{
    from_bcd16(w[0] << 24 | w[1] >> 40, limb[7], limb[6]);
    from_bcd16(w[1] << 24 | w[2] >> 40, limb[5], limb[4]);
    from_bcd16(w[2] << 24 | w[3] >> 40, limb[3], limb[2]);
    from_bcd16(w[3] << 24, limb[1], limb[0]);
}

// The limbs of two records as multiplication and division take them, limb k weighing 10^(8k):
// m = 10^6 a's mantissa in eight whole limbs (m[7] = d0 ... d7, m[0] = d56 d57 and six zeros)
// and n = b's mantissa (n[7] = d0 d1, n[0] = d50 ... d57), each limb what scaled_mantissa_limbs
// and mantissa_limbs give, clamps included; flags and exponents play no part. record_limbs
// stores them as arrays, record_limb_vectors (SSE2) leaves them in vectors.
#if defined(__SSE2__)
// With SSE2 (every x86-64) the records' bytes are turned sixteen at once, straight from memory:
// the nibbles of each byte into a pair (the byte less six times its high nibble, 10 h + l, below
// 166; the 16-bit multiply by 6 stays within each byte), pairs into groups of four digits (the
// first pair times 100), groups into limbs (multiply-add by 10^4 and 1), each step the same sums
// as the word-wide lanes give; then every limb is clamped as they clamp. Each vector holds four
// limbs as 32-bit lanes, the least significant first.
struct LimbVectors {
    __m128i m_low, m_high;  // m[0] ... m[3], m[4] ... m[7]
    __m128i n_low, n_high;
};

// Sixteen bytes, the first the most significant, as four limbs (unclamped).
inline __m128i byte_limbs(__m128i v)
{
    const __m128i nibble = _mm_set1_epi8(0x0F);
    // The empty asm hides the factors, so that each product stays one pmullw (the compiler
    // would otherwise form it from shifts and additions, five instructions for 100).
    __m128i six = _mm_set1_epi16(6), hundred = _mm_set1_epi16(100);
    asm("" : "+x"(six), "+x"(hundred));
    const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), nibble);
    const __m128i pairs = _mm_sub_epi8(v, _mm_mullo_epi16(high, six));
    const __m128i fours =
        _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(pairs, _mm_set1_epi16(0xFF)), hundred), _mm_srli_epi16(pairs, 8));
    return _mm_madd_epi16(fours, _mm_set1_epi32(1 << 16 | 10000));
}

// The unclamped limbs of 10^6 a's mantissa (scaled_byte_limbs) and of b's (mantissa_byte_limbs),
// from the record's two halves: v[0] limbs 0 ... 3, v[1] limbs 4 ... 7, each vector's first lane
// its most significant limb.
inline void scaled_byte_limbs(const BcdReal& a, __m128i* v)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pa));
    const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pa + 16));
    // a's mantissa starts at byte 3: its 29 bytes moved to the front, three zero bytes after.
    v[0] = byte_limbs(_mm_srli_si128(a1, 3));
    v[1] = byte_limbs(_mm_or_si128(_mm_srli_si128(a0, 3), _mm_slli_si128(a1, 13)));
}

inline void mantissa_byte_limbs(const BcdReal& b, __m128i* v)
{
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb + 16));
    // b's first limb is the byte d0 d1 alone, at most 99.
    v[0] = byte_limbs(b1);
    v[1] = byte_limbs(_mm_and_si128(b0, _mm_set_epi32(-1, -1, -1, static_cast<int>(0xFF000000))));
}

// The largest value of each limb: base - 1, and 99 for the top limb of an unscaled mantissa.
inline __m128i largest_limbs(bool top)
{
    constexpr int limb_max = static_cast<int>(base - 1);
    return _mm_set_epi32(limb_max, limb_max, limb_max, top ? 99 : limb_max);
}

// x with every lane above `most` lowered to it.
inline __m128i clamp_limbs(__m128i x, __m128i most)
{
    const __m128i above = _mm_cmpgt_epi32(x, most);
    return _mm_or_si128(_mm_andnot_si128(above, x), _mm_and_si128(above, most));
}

// Four limbs in the order of their weight, the least significant lane first.
inline __m128i weight_order(__m128i v) { return _mm_shuffle_epi32(v, 0x1B); }

inline LimbVectors record_limb_vectors(const BcdReal& a, const BcdReal& b)
{
    __m128i v[4];
    scaled_byte_limbs(a, v);
    mantissa_byte_limbs(b, v + 2);
    const __m128i largest = largest_limbs(false), top_largest = largest_limbs(true);
    // Only nibbles above 9 take a limb past its largest value: one test for all of them.
    const __m128i over = _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi32(v[0], largest), _mm_cmpgt_epi32(v[1], largest)),
                                      _mm_or_si128(_mm_cmpgt_epi32(v[2], largest), _mm_cmpgt_epi32(v[3], top_largest)));
    if (_mm_movemask_epi8(over) != 0) [[unlikely]] {
        v[0] = clamp_limbs(v[0], largest);
        v[1] = clamp_limbs(v[1], largest);
        v[2] = clamp_limbs(v[2], largest);
        v[3] = clamp_limbs(v[3], top_largest);
    }
    return {weight_order(v[0]), weight_order(v[1]), weight_order(v[2]), weight_order(v[3])};
}

// One record's half of record_limb_vectors: low and high are m_low and m_high for a first
// operand (scaled), n_low and n_high for a second one.
inline void single_limb_vectors(const BcdReal& x, bool scaled, __m128i& low, __m128i& high)
{
    __m128i v[2];
    if (scaled)
        scaled_byte_limbs(x, v);
    else
        mantissa_byte_limbs(x, v);
    const __m128i largest = largest_limbs(false), top_largest = largest_limbs(!scaled);
    const __m128i over = _mm_or_si128(_mm_cmpgt_epi32(v[0], largest), _mm_cmpgt_epi32(v[1], top_largest));
    if (_mm_movemask_epi8(over) != 0) [[unlikely]] {
        v[0] = clamp_limbs(v[0], largest);
        v[1] = clamp_limbs(v[1], top_largest);
    }
    low = weight_order(v[0]);
    high = weight_order(v[1]);
}
#endif

inline void record_limbs(const BcdReal& a, const BcdReal& b, std::uint32_t* m, std::uint32_t* n)
{
#if defined(__SSE2__)
    const LimbVectors v = record_limb_vectors(a, b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m), v.m_low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m + 4), v.m_high);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(n), v.n_low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(n + 4), v.n_high);
#else
    std::uint64_t wa[4], wb[4], lm[8], ln[8];
    load_record(a, wa);
    load_record(b, wb);
    scaled_mantissa_limbs(wa, lm);
    mantissa_limbs(wb, ln);
    for (int k = 0; k < 8; ++k) {
        m[k] = static_cast<std::uint32_t>(lm[k]);
        n[k] = static_cast<std::uint32_t>(ln[k]);
    }
#endif
}

// 0 ... 9999 as four packed digits, made at compile time.
inline constexpr auto packed4 = [] {
    std::array<std::uint16_t, 10000> t{};
    for (unsigned v = 0; v < 10000; ++v)
        t[v] = static_cast<std::uint16_t>((v / 1000) << 12 | (v / 100 % 10) << 8 | (v / 10 % 10) << 4 | v % 10);
    return t;
}();

// v < 10^8 as eight packed digits in the low 32 bits: its two halves below 10^4 from the table.
inline std::uint64_t to_bcd8(std::uint64_t v)
{
    const std::uint32_t low32 = static_cast<std::uint32_t>(v), high = low32 / 10000;  // a 32-bit division is cheaper
    return std::uint64_t{packed4[high]} << 16 | packed4[low32 - high * 10000];
}

// Two limbs below 10^8 as sixteen packed digits, hi first.
inline std::uint64_t to_bcd16(std::uint64_t hi, std::uint64_t lo) { return to_bcd8(hi) << 32 | to_bcd8(lo); }

// 0 ... 99 as one packed byte.
inline std::uint64_t to_bcd2(std::uint64_t v) { return v + 6 * ((v * 103) >> 10); }

// The inverse of mantissa_limbs: the record words of a mantissa with flags and exponent zero;
// limb 7 must be below 100.
inline void mantissa_words(const std::uint64_t* limb, std::uint64_t* w)
{
    w[0] = to_bcd2(limb[7]) << 32 | to_bcd8(limb[6]);
    w[1] = to_bcd16(limb[5], limb[4]);
    w[2] = to_bcd16(limb[3], limb[2]);
    w[3] = to_bcd16(limb[1], limb[0]);
}

#if defined(__SSE2__)
// Eight limbs below the base (limb 0 the least significant) as 64 packed digits P, a 256-bit
// number in two vectors of 64-bit lanes, the least significant first.
// Method: each limb v splits into two groups below 10^4, q = floor(v 109951163 / 2^40) (exact for
// v < 10^8) and v - 10^4 q, which go to one 32-bit lane as q 2^16 + r; every group x becomes
// x + 6 f1 + 96 f2 + 1536 f3 = its packed digits, f1, f2, f3 being floor(x / 10), floor(x / 100)
// and floor(x / 1000) as the multiply-highs floor(x 6554 / 2^16), floor(x 5243 / 2^19) and
// floor(x 8389 / 2^23), side by side (each exact for x < 10^4; checked over all of them).
// Limbs just stored one by one are loaded one by one: a vector load of two word stores would wait
// for both to reach memory.
struct PackedLimbs {
    __m128i low, high;  // the digits of limbs 0 ... 3, of limbs 4 ... 7
};

inline PackedLimbs packed_limbs(const std::uint64_t* limb)
{
    const __m128i magic = _mm_set1_epi64x(109951163), group = _mm_set1_epi64x(10000);
    auto groups = [&](const std::uint64_t* two) {
        const __m128i v =
            _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(two))),
                                          reinterpret_cast<const double*>(two + 1)));
        const __m128i q = _mm_srli_epi64(_mm_mul_epu32(v, magic), 40);
        return _mm_or_si128(_mm_slli_epi64(q, 16), _mm_sub_epi64(v, _mm_mul_epu32(q, group)));
    };
    auto digits = [](__m128i two, __m128i next_two) {
        const __m128i x = _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(two), _mm_castsi128_ps(next_two), 0x88));
        // The empty asm keeps the product by 6 one pmullw (see record_limb_vectors).
        __m128i six = _mm_set1_epi16(6);
        asm("" : "+x"(six));
        const __m128i f1 = _mm_mulhi_epu16(x, _mm_set1_epi16(6554));
        const __m128i f2 = _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(5243)), 3);
        const __m128i f3 = _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(8389)), 7);
        const __m128i f = _mm_add_epi16(_mm_add_epi16(f1, _mm_slli_epi16(f2, 4)), _mm_slli_epi16(f3, 8));
        return _mm_add_epi16(x, _mm_mullo_epi16(f, six));
    };
    return {digits(groups(limb), groups(limb + 2)), digits(groups(limb + 4), groups(limb + 6))};
}

// P as a record's bytes, the most significant first: every byte of the 256-bit number reversed.
inline RecordValue record_value(const PackedLimbs& p)
{
    auto reversed = [](__m128i v) {
        v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
        return _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x1B), 0x1B), 0x4E);
    };
    return {reversed(p.high), reversed(p.low)};
}
#endif

// x < y for two numbers of L limbs; decided by the leading limbs almost always.
template <int L>
inline bool below(const std::uint64_t* x, const std::uint64_t* y)
{
    for (int i = L - 1; i >= 0; --i)
        if (x[i] != y[i]) return x[i] < y[i];
    return false;
}

// floor(t / base) for |t| < 4 10^17, through an unsigned division.
inline std::int64_t floor_limb(std::int64_t t)
{
    constexpr std::int64_t offset = 4000000000;  // in units of the base
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(t + offset * static_cast<std::int64_t>(base)) / base) -
           offset;
}

// Q = floor(n b^K / D) into K limbs q (b being the base, Q < b^K) for a dividend n and a divisor D
// of L limbs each, D's leading limb at least 10^6 and n < 2 D. With L = K = 8, n a mantissa below
// 10^58 and D = 10^6 m for a mantissa m in [10^56, 10^58), Q = floor(n 10^58 / m): the 59 digits
// that the prefix-tested long division finds, since each of its steps yields the largest k with
// k m not above the remainder. Computed by long division in base 10^8 without carries between
// the steps: each quotient limb is estimated in double from the remainder's three leading limbs
// over the divisor's two, taken a little low, and subtracted times D limb by limb, and the limb
// above the step's reach is folded into the one below it.
// Why it stays exact: with the remainder R in [0, 2 D b^(j+1)) before step j, the estimate lies
// within 10^-3 of t = R / (D b^j) (D's limbs left out weigh below 10^-14 of it, R's below
// 4 10^-5 of a unit of t), so the truncation of the estimate less 0.002 (above -1) is floor(t) or
// floor(t) - 1 and never above t, or 0 when t < 0.0031: R stays in that range one limb lower and
// each quotient limb in [0, 2b). Every limb of the remainder then holds less than 4 10^17 in
// magnitude (at most eight products below 2.1 10^16, and a folded limb is R's leading part,
// below 2 10^9). At the end R lies in [0, 2D), is normalised unless its estimate puts R / D
// clearly inside (0, 1), and moves the quotient up by one when it is at least D; the quotient
// limbs are normalised once as well. The divisor's limbs below `first` are zero (the square
// root's divisor has one), and their products are left out.
template <int first = 0, int L = 8, int K = 8>
inline void long_quotient(const std::uint64_t* n, const std::uint64_t* d, std::uint64_t* q)
{
    static_assert(L >= 3 && L <= 8 && K <= 8 && first < L);
    std::int64_t r[K + L] = {}, digit[K];
    for (int i = 0; i < L; ++i) r[K + i] = static_cast<std::int64_t>(n[i]);
    // The estimate r[j+L] b^2 + r[j+L-1] b + r[j+L-2] over the divisor's leading limbs, as three
    // independent products; the leading limb, the last one the step forms, is added last.
    const double reciprocal = 1.0 / static_cast<double>(d[L - 1] * base + d[L - 2]);
    const double scale1 = 1e8 * reciprocal, scale2 = 1e16 * reciprocal;
    for (int j = K - 1; j >= 0; --j) {
        const double estimate =
            (static_cast<double>(r[j + L - 2]) * reciprocal + static_cast<double>(r[j + L - 1]) * scale1 - 0.002) +
            static_cast<double>(r[j + L]) * scale2;
        const std::int64_t g = static_cast<std::int64_t>(estimate);  // above -1: truncation floors it, or gives 0
        for (int i = first; i < L; ++i) r[j + i] -= g * static_cast<std::int64_t>(d[i]);
        r[j + L - 1] += r[j + L] * static_cast<std::int64_t>(base);
        r[j + L] = 0;
        digit[j] = g;
    }

    // R / D estimated the same way; only near 0 or 1 is R normalised to tell.
    const double fraction = static_cast<double>(r[L - 1]) * scale1 + static_cast<double>(r[L - 2]) * reciprocal +
                            static_cast<double>(r[L - 3]) * (1e-8 * reciprocal);
    if (!(fraction > 0.01 && fraction < 0.99)) {
        std::uint64_t rest[L];
        std::int64_t carry = 0;
        for (int i = 0; i < L; ++i) {
            const std::int64_t t = r[i] + carry;
            carry = floor_limb(t);
            rest[i] = static_cast<std::uint64_t>(t - carry * static_cast<std::int64_t>(base));
        }
        if (carry > 0 || !below<L>(rest, d)) ++digit[0];
    }
    // Each carry is floor(t / b) for t in [0, 2b + 1], below 2^32, where a 32-bit division by the
    // base is a multiply and a shift.
    constexpr auto b32 = static_cast<std::uint32_t>(base);
    auto carry_chain = [&] {
        std::uint32_t carry = 0;
        for (int i = 0; i < K; ++i) {
            const std::uint32_t t = static_cast<std::uint32_t>(digit[i]) + carry;
            carry = t / b32;
            q[i] = t - carry * b32;
        }
    };
    // The limbs lie in [0, 2b]. Side by side, each limb at or above the base gives up b and passes
    // 1 on; every limb is then below the base unless it was 2b, or b - 1 or 2b - 1 and took a
    // carry. Only then, rarely, is the quotient normalised by the chain, which would put the last
    // limb after K carries.
    std::uint32_t below = 0;
    bool reached = false;
    for (int i = 0; i < K; ++i) {
        const auto t = static_cast<std::uint32_t>(digit[i]);
        const std::uint32_t over = t >= b32;
        q[i] = t - over * b32 + below;
        reached |= q[i] >= b32;
        below = over;
    }
    if (reached) [[unlikely]]
        carry_chain();
}

}  // namespace bcd_limbs
