// Exact companions of the decimal arithmetic.
// Method: the neighbours step the packed mantissa by one unit of its last digit with a decimal
//   carry or borrow, moving the exponent when the carry leaves d0 or the borrow empties it. The
//   exact errors, comparisons and limb values work on mantissas as base-10^8 integers of up to
//   128 digits; each family's comment below says why its result is exact.
// Special cases: see the contracts in exact.h. The only library routine called is bcd_add (for
//   the sum whose error bcd_two_sum gives); everything else is local.
#include "decimal/core/exact.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "decimal/core/add.h"
#include "decimal/core/limbs.h"
#include "decimal/format/constants.h"
#include "decimal/format/record_fields.h"

namespace {

constexpr int max_exponent = 9999;
constexpr int mantissa_bytes = 29;

using bcd_field::is_zero;
using bcd_field::signed_exponent;

// Writes the sign and the signed exponent e (|e| <= 9999) into r's first three bytes.
void set_header(BcdReal& r, bool negative, int e)
{
    const int m = e < 0 ? -e : e;
    r.flags = static_cast<std::uint8_t>((negative ? bcd_flag_sign : 0) | (e < 0 ? bcd_flag_exp_sign : 0));
    r.exponent[0] = bin_to_bcd_table[m / 100];
    r.exponent[1] = bin_to_bcd_table[m % 100];
}

// Exact integers of up to 128 decimal digits as sixteen base-10^8 limbs, least significant first,
// with a sign and the power of ten of their units: value = (-1)^negative x sum limb[i] 10^(8i)
// x 10^unit. Every limb stays below 10^8.
constexpr int limb_count = 16;
constexpr std::uint64_t base = bcd_limbs::base;

struct Exact {
    bool negative = false;
    int unit = 0;
    std::uint64_t limb[limb_count] = {};
};

constexpr std::uint64_t pow10_small[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// A finite nonzero record as its mantissa integer d0 d1 ... d57 at unit 10^(e - 57).
Exact exact_of(const BcdReal& x)
{
    Exact r;
    std::uint64_t w[4];
    bcd_limbs::load_record(x, w);
    bcd_limbs::mantissa_limbs(w, r.limb);
    r.negative = x.flags & bcd_flag_sign;
    r.unit = signed_exponent(x) - 57;
    return r;
}

// Decimal digits of the magnitude (0 for zero).
int digit_count(const Exact& x)
{
    int top = limb_count - 1;
    while (top >= 0 && x.limb[top] == 0) --top;
    if (top < 0) return 0;
    int d = 1;
    while (d < 8 && x.limb[top] >= pow10_small[d]) ++d;
    return 8 * top + d;
}

// x times 10^k (k >= 0), the units kept; the caller ensures the result fits in 128 digits.
void multiply_pow10(Exact& x, int k)
{
    const int limbs = k / 8;
    if (limbs > 0) {
        for (int i = limb_count - 1; i >= 0; --i) x.limb[i] = i >= limbs ? x.limb[i - limbs] : 0;
    }
    const std::uint64_t m = pow10_small[k % 8];
    if (m == 1) return;
    std::uint64_t carry = 0;
    for (std::uint64_t& l : x.limb) {
        const std::uint64_t t = l * m + carry;
        carry = t / base;
        l = t - carry * base;
    }
}

// |x| >= |y| for magnitudes at the same unit.
bool not_below(const Exact& x, const Exact& y)
{
    for (int i = limb_count - 1; i >= 0; --i)
        if (x.limb[i] != y.limb[i]) return x.limb[i] > y.limb[i];
    return true;
}

// x += y (signed, both at the same unit).
void accumulate(Exact& x, const Exact& y)
{
    if (x.negative == y.negative) {
        std::uint64_t carry = 0;
        for (int i = 0; i < limb_count; ++i) {
            const std::uint64_t t = x.limb[i] + y.limb[i] + carry;
            carry = t >= base;
            x.limb[i] = carry ? t - base : t;
        }
        return;
    }
    const bool x_larger = not_below(x, y);
    const Exact& big = x_larger ? x : y;
    const Exact& small = x_larger ? y : x;
    Exact r;
    r.negative = big.negative;
    r.unit = x.unit;
    std::uint64_t borrow = 0;
    for (int i = 0; i < limb_count; ++i) {
        const std::uint64_t sub = small.limb[i] + borrow;
        borrow = big.limb[i] < sub;
        r.limb[i] = borrow ? big.limb[i] + base - sub : big.limb[i] - sub;
    }
    x = r;
}

// The record of x when it has at most 58 significant digits and its exponent lies within the
// range; false otherwise (r then zero). Zero gives the canonical zero.
bool record_of(Exact x, BcdReal& r)
{
    const int n = digit_count(x);
    r = bcd_const_zero;
    if (n == 0) return true;
    const int e = x.unit + n - 1;
    if (n > 58 || e < -max_exponent || e > max_exponent) return false;
    multiply_pow10(x, 58 - n);
    std::uint64_t w[4];
    bcd_limbs::mantissa_words(x.limb, w);
    bcd_limbs::store_record(r, w);
    set_header(r, x.negative, e);
    return true;
}

}  // namespace

// A nibble above 9 has its eights bit and its fours or twos bit set. The record is read as two
// vectors of two native words each (the order of the nibbles does not matter to the test), and the
// mask leaves out the two nibbles of the flags byte, the first byte in memory.
bool bcd_is_finite_number(const BcdReal* a)
{
    if (a->flags & ~(bcd_flag_sign | bcd_flag_exp_sign)) return false;
    using Words = std::uint64_t __attribute__((vector_size(16)));
    constexpr std::uint64_t nibbles = 0x1111111111111111;
    constexpr std::uint64_t past_flags =
        std::endian::native == std::endian::little ? nibbles & ~0xFFULL : nibbles & ~(0xFFULL << 56);
    constexpr Words first_mask = {past_flags, nibbles}, second_mask = {nibbles, nibbles};
    Words first, second;
    std::memcpy(&first, a, sizeof first);
    std::memcpy(&second, reinterpret_cast<const unsigned char*>(a) + sizeof first, sizeof second);
    const Words bad = (first >> 3 & (first >> 2 | first >> 1) & first_mask) |
                      (second >> 3 & (second >> 2 | second >> 1) & second_mask);
    return (bad[0] | bad[1]) == 0 && (is_zero(*a) || (a->mantissa[0] >> 4) != 0);
}

void bcd_next_away(const BcdReal* a, BcdReal* r)
{
    const bool negative = a->flags & bcd_flag_sign;
    if (!bcd_is_finite_number(a)) {
        *r = negative ? bcd_const_neg_max : bcd_const_max;
        return;
    }
    if (is_zero(*a)) {
        BcdReal t;
        t.mantissa[0] = 0x10;
        set_header(t, negative, -max_exponent);
        *r = t;
        return;
    }
    BcdReal t = *a;
    int i = mantissa_bytes - 1;
    // Bytes of 99 become 00 until one byte takes the unit; a carry out of d0 leaves 1.00...0.
    while (i >= 0 && t.mantissa[i] == 0x99) t.mantissa[i--] = 0;
    int e = signed_exponent(*a);
    if (i < 0) {
        t.mantissa[0] = 0x10;
        if (++e > max_exponent) {
            *r = negative ? bcd_const_neg_max : bcd_const_max;
            return;
        }
    } else {
        const std::uint8_t b = t.mantissa[i];
        t.mantissa[i] = static_cast<std::uint8_t>((b & 15) == 9 ? (b & 0xF0) + 0x10 : b + 1);
    }
    set_header(t, negative, e);
    *r = t;
}

void bcd_next_toward_zero(const BcdReal* a, BcdReal* r)
{
    if (!bcd_is_finite_number(a) || is_zero(*a)) {
        *r = bcd_const_zero;
        return;
    }
    const bool negative = a->flags & bcd_flag_sign;
    int e = signed_exponent(*a);
    BcdReal t = *a;
    bool power_of_ten = t.mantissa[0] == 0x10;
    for (int i = 1; i < mantissa_bytes && power_of_ten; ++i) power_of_ten = t.mantissa[i] == 0;
    if (power_of_ten) {
        // 1.0E+e less one unit of its 58th digit lies on the finer grid below: 58 nines at e - 1.
        if (--e < -max_exponent) {
            *r = bcd_const_zero;
            return;
        }
        for (std::uint8_t& b : t.mantissa) b = 0x99;
    } else {
        int i = mantissa_bytes - 1;
        while (t.mantissa[i] == 0) t.mantissa[i--] = 0x99;
        const std::uint8_t b = t.mantissa[i];
        t.mantissa[i] = static_cast<std::uint8_t>((b & 15) == 0 ? (b & 0xF0) - 0x10 + 9 : b - 1);
    }
    set_header(t, negative, e);
    *r = t;
}

bool bcd_scale_pow10(const BcdReal* a, int k, BcdReal* r)
{
    const bool negative = a->flags & bcd_flag_sign;
    if (!bcd_is_finite_number(a)) {
        *r = negative ? bcd_const_neg_max : bcd_const_max;
        return false;
    }
    if (is_zero(*a)) {
        *r = bcd_const_zero;
        return true;
    }
    const long e = static_cast<long>(signed_exponent(*a)) + k;
    if (e > max_exponent || e < -max_exponent) {
        *r = e > 0 ? (negative ? bcd_const_neg_max : bcd_const_max) : bcd_const_zero;
        return false;
    }
    BcdReal t = *a;
    set_header(t, negative, static_cast<int>(e));
    *r = t;
    return true;
}

bool bcd_from_scaled_integer(std::uint64_t k, int e, bool negative, BcdReal* r)
{
    Exact x;
    x.negative = negative;
    x.unit = e;
    for (int i = 0; i < 3; ++i, k /= base) x.limb[i] = k % base;
    if (record_of(x, *r)) return true;
    // Out of range: above it the saturated maximum of the sign, below it zero.
    const int lead = e + digit_count(x) - 1;
    *r = lead > 0 ? (negative ? bcd_const_neg_max : bcd_const_max) : bcd_const_zero;
    return false;
}

// Method: the sum is bcd_add's. Why its error is a 58-digit record: let A be the operand of the
//   larger exponent ea (B's is eb = ea - d), S = a + b exactly, s the library's sum. For d >= 58
//   s = A and the error is B. Otherwise S is a multiple of B's unit 10^(eb-57), and so is s.
//   Equal signs: s is S truncated at its own last digit, 10^(es-57) with es = ea or ea + 1 (B's
//   digits past the 62-digit window are below A's last digit and cannot change the truncation),
//   so 0 <= S - s < 10^(es-57) = 10^(es-eb) units of B: at most d + 1 <= 58 digits. Unequal signs:
//   s is A - B' truncated, B' being B cut to the window, with A - B' - (A - B) below 10^(ea-61) and
//   s within one unit 10^(es-57) of A - B', es <= ea; the error is then less than 10^(ea-57) in
//   magnitude, at most d <= 57 digits of B's unit (with no cut at all when d <= 4, where es may
//   fall further but the difference is exact down to B's unit). In every case the error has at
//   most 58 digits and its last digit weighs at least 10^(eb-57): it is a record unless that
//   lies below 10^-9999, which needs eb < -9942. The routine does not rely on the argument: it
//   forms a + b - s exactly on 128-digit integers and converts it only when it fits.
bool bcd_two_sum(const BcdReal* a, const BcdReal* b, BcdReal* sum, BcdReal* err)
{
    const BcdReal x = *a, y = *b;
    bcd_add(&x, &y, sum);
    *err = bcd_const_zero;
    if (!bcd_is_finite_number(&x) || !bcd_is_finite_number(&y) || !bcd_is_finite_number(sum)) return false;
    if (is_zero(x) || is_zero(y)) return true;
    const BcdReal s = *sum;
    const int ex = signed_exponent(x), ey = signed_exponent(y);
    if (ex - ey >= 58 || ey - ex >= 58) {
        // The library returns the larger operand whole; the smaller one is the error.
        *err = ex > ey ? y : x;
        return true;
    }
    // a + b - s on the finest of the three units; every term then spans at most 116 digits (s
    // lies within 57 places below A's leading digit when it is finer than both operands).
    Exact ax = exact_of(x), ay = exact_of(y), as = exact_of(s);
    as.negative = !as.negative;
    int unit = ax.unit < ay.unit ? ax.unit : ay.unit;
    if (!is_zero(s) && as.unit < unit) unit = as.unit;
    if (ax.unit - unit > 128 - 58 || ay.unit - unit > 128 - 58) return false;
    multiply_pow10(ax, ax.unit - unit);
    multiply_pow10(ay, ay.unit - unit);
    accumulate(ax, ay);
    if (!is_zero(s)) {
        multiply_pow10(as, as.unit - unit);
        accumulate(ax, as);
    }
    ax.unit = unit;
    return record_of(ax, *err);
}

// Method: the 116-digit product of the two mantissa integers on base-10^8 limbs (64 limb
//   products, each column below 8 10^16), its n = 115 or 116 digits cut after the first 58 and
//   rounded half-up by the first cut digit. The remainder lo = P - H 10^(n-58) is at most half a
//   unit of H's last digit, 10^(n-58) / 2 units of the product, so it has at most n - 58 <= 58
//   digits and its last digit weighs 10^(ea+eb-114): a record unless that falls below 10^-9999.
bool bcd_two_product(const BcdReal* a, const BcdReal* b, BcdReal* hi, BcdReal* lo)
{
    const BcdReal x = *a, y = *b;
    const bool negative = (x.flags ^ y.flags) & bcd_flag_sign;
    *lo = bcd_const_zero;
    if (!bcd_is_finite_number(&x) || !bcd_is_finite_number(&y)) {
        *hi = negative ? bcd_const_neg_max : bcd_const_max;
        return false;
    }
    if (is_zero(x) || is_zero(y)) {
        *hi = bcd_const_zero;
        return true;
    }
    const Exact ax = exact_of(x), ay = exact_of(y);
    std::uint64_t column[limb_count] = {};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) column[i + j] += ax.limb[i] * ay.limb[j];
    Exact p;
    std::uint64_t carry = 0;
    for (int k = 0; k < limb_count; ++k) {
        const std::uint64_t t = column[k] + carry;
        carry = t / base;
        p.limb[k] = t - carry * base;
    }
    // P < 10^116: limbs 14 and 15 hold its first 4 + 8 digits; n = 116 when limb 14 holds four.
    const bool long_product = p.limb[14] >= 1000;
    // H = P div 10^cut, cut = n - 58 (58 or 57) digits after the first 58: the limbs above
    // 10^56 divided by 10^(cut - 56).
    const std::uint64_t divisor = long_product ? 100 : 10;
    Exact h;
    std::uint64_t rest = 0;
    for (int k = limb_count - 1; k >= 7; --k) {
        const std::uint64_t t = rest * base + p.limb[k];
        h.limb[k - 7] = t / divisor;
        rest = t - h.limb[k - 7] * divisor;
    }
    // rest holds the cut digits above 10^56; half a unit of H is 5 10^(cut - 1).
    const bool up = rest >= divisor / 2;
    Exact r;  // the cut part: rest 10^56 + limbs 0 ... 6
    for (int k = 0; k < 7; ++k) r.limb[k] = p.limb[k];
    r.limb[7] = rest;
    int e = signed_exponent(x) + signed_exponent(y) + (long_product ? 1 : 0);
    if (up) {
        // lo = -(10^cut - cut part); H + 1, and 10^58 becomes 10^57 one place higher.
        Exact unit;
        unit.limb[7] = divisor;
        unit.negative = true;
        r.negative = false;
        accumulate(r, unit);  // cut part - 10^cut, negative
        int k = 0;
        while (++h.limb[k] == base) h.limb[k++] = 0;
        if (h.limb[7] == 100) {
            h.limb[7] = 10;
            ++e;
        }
    }
    if (e > max_exponent || e < -max_exponent) {
        *hi = e > 0 ? (negative ? bcd_const_neg_max : bcd_const_max) : bcd_const_zero;
        return false;
    }
    BcdReal high;
    std::uint64_t w[4];
    bcd_limbs::mantissa_words(h.limb, w);
    bcd_limbs::store_record(high, w);
    set_header(high, negative, e);
    r.negative = r.negative != negative;
    r.unit = ax.unit + ay.unit;
    BcdReal low;
    const bool exact = record_of(r, low);
    *hi = high;
    *lo = low;
    return exact;
}

int bcd_product_compare(const BcdReal* a, const BcdReal* b, const BcdReal* c)
{
    if (!bcd_is_finite_number(a) || !bcd_is_finite_number(b) || !bcd_is_finite_number(c)) return 0;
    const int product_sign = is_zero(*a) || is_zero(*b) ? 0 : ((a->flags ^ b->flags) & bcd_flag_sign ? -1 : 1);
    const int c_sign = is_zero(*c) ? 0 : (c->flags & bcd_flag_sign ? -1 : 1);
    if (product_sign != c_sign || product_sign == 0)
        return product_sign > c_sign ? 1 : (product_sign < c_sign ? -1 : 0);
    // Same sign, both nonzero: compare magnitudes, then orient by the sign.
    const Exact ax = exact_of(*a), ay = exact_of(*b);
    Exact p;
    std::uint64_t column[limb_count] = {};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) column[i + j] += ax.limb[i] * ay.limb[j];
    std::uint64_t carry = 0;
    for (int k = 0; k < limb_count; ++k) {
        const std::uint64_t t = column[k] + carry;
        carry = t / base;
        p.limb[k] = t - carry * base;
    }
    const int lead_p = ax.unit + ay.unit + digit_count(p) - 1;
    const int lead_c = signed_exponent(*c);
    int order;
    if (lead_p != lead_c) {
        order = lead_p > lead_c ? 1 : -1;
    } else {
        Exact ac = exact_of(*c);
        multiply_pow10(ac, ac.unit - (ax.unit + ay.unit));  // n - 58 <= 58 places
        order = not_below(p, ac) ? (not_below(ac, p) ? 0 : 1) : -1;
    }
    return product_sign * order;
}

// Limb values.
// Method: a record's mantissa integer M at unit 10^u becomes M 10^(u mod 8) at limb scale
//   floor(u / 8): at most 65 digits, nine limbs. A sum aligns the two values at whole limbs
//   (exact), adds or subtracts magnitudes over at most 19 limbs, and cuts after the first nine
//   nonzero limbs: the rest, at most k + 1 <= 9 limbs for an offset of k <= 8 limbs, is the
//   error; at larger offsets the values do not overlap and the smaller one is the error. A product
//   of nine by nine limbs has at most 18, cut the same way: its columns are sums of at most nine
//   limb products below 10^16, so below 2^64 without carries, and one carry pass makes them limbs;
//   with both top limbs nonzero it lies in [10^128, 10^144), so its top limb is limb 16 or 17.
//   Rounding to a record takes the first 58 of the 65 ... 72 digits and rounds half-up on the
//   rest, which is kept exactly.
namespace {

constexpr int value_limbs = 9;

// The index of the top nonzero limb of limbs[0 .. count - 1]; -1 when all are zero.
int top_limb(const std::uint64_t* limbs, int count)
{
    while (count > 0 && limbs[count - 1] == 0) --count;
    return count - 1;
}

// *head = the nine limbs of `limbs` (at limb scale `scale`) from the nonzero limb `top` down, with
// zero limbs under it when top < 8.
void head_limbs(const std::uint64_t* limbs, int top, int scale, bool negative, BcdLimbValue* head)
{
    const int low = top - (value_limbs - 1);
    if (low >= 0)
        std::memcpy(head->limb, limbs + low, sizeof head->limb);
    else
        for (int i = 0; i < value_limbs; ++i) head->limb[i] = low + i >= 0 ? limbs[low + i] : 0;
    head->scale = scale + low;
    head->negative = negative;
}

// The value of `count` limbs (least significant first, at limb scale `scale`) with the sign
// `negative` and its top nonzero limb `top` (-1 for zero), cut after its first nine limbs; the
// cut-off part, cut the same way, goes to *rest.
void split_limbs(const std::uint64_t* limbs, int top, int scale, bool negative, BcdLimbValue* head, BcdLimbValue* rest)
{
    if (top < 0) {
        *head = *rest = BcdLimbValue{};
        return;
    }
    head_limbs(limbs, top, scale, negative, head);
    const int below = top_limb(limbs, top - (value_limbs - 1));
    if (below < 0)
        *rest = BcdLimbValue{};
    else
        head_limbs(limbs, below, scale, negative, rest);
}

bool limb_zero(const BcdLimbValue& x) { return x.limb[value_limbs - 1] == 0; }

// column[k] = sum over i + j = k of x[i] y[j], each of the nine-limb operands below 10^8 a limb.
// With SSE2 two limb products at a time (limbs lie below 2^32): rows of even i add into pairs of
// columns (2m, 2m + 1), rows of odd i into pairs (2m + 1, 2m + 2), so that every pair a row
// touches is one whole 16-byte lane pair of its own accumulator.
void column_products(const std::uint64_t* x, const std::uint64_t* y, std::uint64_t* column)
{
#if defined(__SSE2__)
    __m128i pair[5];
    for (int m = 0; m < 4; ++m) pair[m] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + 2 * m));
    pair[4] = _mm_set_epi64x(0, static_cast<long long>(y[8]));
    __m128i even[value_limbs] = {}, odd[value_limbs - 1] = {};
    for (int i = 0; i < value_limbs; ++i) {
        const __m128i xi = _mm_set1_epi64x(static_cast<long long>(x[i]));
        __m128i* row = i % 2 == 0 ? even + i / 2 : odd + i / 2;
        for (int m = 0; m < 5; ++m) row[m] = _mm_add_epi64(row[m], _mm_mul_epu32(xi, pair[m]));
    }
    std::uint64_t e[2 * value_limbs], o[2 * value_limbs];
    for (int m = 0; m < value_limbs; ++m) _mm_storeu_si128(reinterpret_cast<__m128i*>(e + 2 * m), even[m]);
    for (int m = 0; m < value_limbs - 1; ++m) _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 2 * m), odd[m]);
    column[0] = e[0];
    for (int k = 1; k < 2 * value_limbs - 1; ++k) column[k] = e[k] + o[k - 1];
    column[2 * value_limbs - 1] = e[2 * value_limbs - 1];
#else
    for (int k = 0; k < 2 * value_limbs; ++k) column[k] = 0;
    for (int i = 0; i < value_limbs; ++i)
        for (int j = 0; j < value_limbs; ++j) column[i + j] += x[i] * y[j];
#endif
}

// -1, 0, +1 as |x| <, =, > |y| for magnitudes of `count` limbs.
int compare_limbs(const std::uint64_t* x, const std::uint64_t* y, int count)
{
    for (int i = count - 1; i >= 0; --i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}

}  // namespace

BcdLimbValue bcd_limb_value(const BcdReal* a)
{
    BcdLimbValue r;
    if (is_zero(*a)) return r;
    std::uint64_t w[4], m[value_limbs];
    bcd_limbs::load_record(*a, w);
    bcd_limbs::mantissa_limbs(w, m);
    const int u = signed_exponent(*a) - 57;
    const int q = u >= 0 ? u / 8 : -((-u + 7) / 8);
    // M 10^(u - 8q) spreads the eight mantissa limbs over nine (each product below 10^16).
    const std::uint64_t shift = pow10_small[u - 8 * q];
    std::uint64_t carry = 0;
    for (int i = 0; i < value_limbs - 1; ++i) {
        const std::uint64_t t = m[i] * shift + carry;
        carry = t / base;
        m[i] = t - carry * base;
    }
    m[value_limbs - 1] = carry;
    head_limbs(m, top_limb(m, value_limbs), q, a->flags & bcd_flag_sign, &r);
    return r;
}

void bcd_limb_two_sum(const BcdLimbValue& a, const BcdLimbValue& b, BcdLimbValue* sum, BcdLimbValue* err)
{
    if (limb_zero(a) || limb_zero(b)) {
        *sum = limb_zero(a) ? b : a;
        *err = BcdLimbValue{};
        return;
    }
    const bool a_higher = a.scale >= b.scale;
    const BcdLimbValue& hi = a_higher ? a : b;
    const BcdLimbValue& lo = a_higher ? b : a;
    const int k = hi.scale - lo.scale;
    if (k >= value_limbs) {
        *sum = hi;
        *err = lo;
        return;
    }
    // Both on lo's scale: hi's limbs at positions k ... k + 8, lo's at 0 ... 8, the sum over
    // k + 10 limbs. hi is the larger magnitude unless k = 0, where the limbs decide.
    std::uint64_t r[2 * value_limbs + 1];
    bool negative = hi.negative;
    int top;
    if (hi.negative == lo.negative) {
        for (int i = 0; i < k; ++i) r[i] = lo.limb[i];
        std::uint64_t carry = 0;
        for (int i = k; i < value_limbs; ++i) {
            const std::uint64_t t = lo.limb[i] + hi.limb[i - k] + carry;
            carry = t >= base;
            r[i] = carry ? t - base : t;
        }
        for (int i = value_limbs; i < value_limbs + k; ++i) {
            const std::uint64_t t = hi.limb[i - k] + carry;
            carry = t >= base;
            r[i] = carry ? t - base : t;
        }
        // Without a carry out of position k + 8, that limb is at least hi's top limb: nonzero.
        r[value_limbs + k] = carry;
        top = carry ? value_limbs + k : value_limbs + k - 1;
    } else {
        const bool swap = k == 0 && compare_limbs(hi.limb, lo.limb, value_limbs) < 0;
        const BcdLimbValue& big = swap ? lo : hi;
        const BcdLimbValue& small = swap ? hi : lo;
        negative = big.negative;
        std::uint64_t borrow = 0;
        for (int i = 0; i < k; ++i) {
            const std::uint64_t s = small.limb[i] + borrow;
            borrow = s != 0;
            r[i] = borrow ? base - s : 0;
        }
        for (int i = k; i < value_limbs; ++i) {
            const std::uint64_t s = small.limb[i] + borrow;
            borrow = big.limb[i - k] < s;
            r[i] = borrow ? big.limb[i - k] + base - s : big.limb[i - k] - s;
        }
        for (int i = value_limbs; i < value_limbs + k; ++i) {
            const std::uint64_t s = borrow;
            borrow = big.limb[i - k] < s;
            r[i] = borrow ? big.limb[i - k] + base - s : big.limb[i - k] - s;
        }
        top = top_limb(r, value_limbs + k);
    }
    split_limbs(r, top, lo.scale, negative, sum, err);
}

void bcd_limb_two_product(const BcdLimbValue& a, const BcdLimbValue& b, BcdLimbValue* hi, BcdLimbValue* lo)
{
    if (limb_zero(a) || limb_zero(b)) {
        *hi = *lo = BcdLimbValue{};
        return;
    }
    std::uint64_t column[2 * value_limbs];  // each below 9 10^16
    column_products(a.limb, b.limb, column);
    std::uint64_t carry = 0;
#pragma GCC unroll 18
    for (std::uint64_t& c : column) {
        const std::uint64_t t = c + carry;
        carry = t / base;
        c = t - carry * base;
    }
    // Both top limbs nonzero: the product lies in [10^128, 10^144), its top limb 16 or 17.
    const int top = column[2 * value_limbs - 1] != 0 ? 2 * value_limbs - 1 : 2 * value_limbs - 2;
    split_limbs(column, top, a.scale + b.scale, a.negative != b.negative, hi, lo);
}

bool bcd_limb_round(const BcdLimbValue& a, BcdReal* r, BcdLimbValue* rest)
{
    *rest = BcdLimbValue{};
    if (limb_zero(a)) {
        *r = bcd_const_zero;
        return true;
    }
    Exact x;
    for (int i = 0; i < value_limbs; ++i) x.limb[i] = a.limb[i];
    // 7 ... 14 digits after the first 58 (a value of fewer limbs is cut after all it has).
    const int digits = digit_count(x);
    const int cut = digits > 58 ? digits - 58 : 0;
    // H = x div 10^cut by whole limbs and then by 10^(cut mod 8); R = x mod 10^cut < 10^14.
    const int whole = cut / 8;
    const std::uint64_t divisor = pow10_small[cut % 8];
    Exact h;
    std::uint64_t rest_high = 0;
    for (int k = value_limbs - 1; k >= whole; --k) {
        const std::uint64_t t = rest_high * base + x.limb[k];
        h.limb[k - whole] = t / divisor;
        rest_high = t - h.limb[k - whole] * divisor;
    }
    std::uint64_t unit = divisor;
    for (int i = 0; i < whole; ++i) unit *= base;
    const std::uint64_t remainder = whole ? rest_high * base + x.limb[0] : rest_high;
    const bool up = 2 * remainder >= unit;
    int e = 8 * a.scale + cut + 57;
    // rest = R, or R - 10^cut (of the other sign) when rounded up.
    const std::uint64_t magnitude = up ? unit - remainder : remainder;
    const std::uint64_t rest_limbs[2] = {magnitude % base, magnitude / base};
    const bool rest_negative = up != a.negative;
    if (up) {
        int k = 0;
        while (++h.limb[k] == base) h.limb[k++] = 0;
        if (h.limb[7] == 100) {
            h.limb[7] = 10;
            ++e;
        }
    }
    if (e > max_exponent) {
        *r = a.negative ? bcd_const_neg_max : bcd_const_max;
        return false;
    }
    if (e < -max_exponent) {
        *r = bcd_const_zero;
        *rest = a;
        return false;
    }
    std::uint64_t w[4];
    bcd_limbs::mantissa_words(h.limb, w);
    bcd_limbs::store_record(*r, w);
    set_header(*r, a.negative, e);
    const int rest_top = top_limb(rest_limbs, 2);
    if (rest_top >= 0) head_limbs(rest_limbs, rest_top, a.scale, rest_negative, rest);
    return true;
}
