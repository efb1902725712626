// Natural logarithm of a BcdReal, and the decimal exponent of a record.
// Method: x = m 10^n splits as ln x = k ln 10 + ln t. For 1.1 <= m < 9.9, t = m/10 and k = n + 1,
//   and ln t comes from a pseudo-division: t is multiplied by factors 1 + 10^-i, i = 0 ... 58, for
//   as long as the product stays at or below 1, and the values ln(1 + 10^-i) of the accepted
//   factors add up to acc = -ln t. Next to a power of ten the pseudo-division would lose leading
//   digits, so there ln t = -2 atanh z, z = (1 - t)/(1 + t), by the odd series cut after z^33/33,
//   with t = m and k = n for m < 1.1 and t = m/10 and k = n + 1 for m >= 9.9. The pseudo-
//   division's fixed-point digits are worked on as binary limbs, each cut at the same decimal
//   place, and far down the table a row's passes are taken at once where a check shows that
//   gives the same digits.
// Accuracy: the pseudo-division is within about 1e-58 of ln t before -acc is cut to 58 digits; the
//   series loses its tail 2 z^35/35, about 3e-48 at t = 1.1 and far below the last digit near
//   t = 1 and t = 0.99; k ln 10 and the last addition add a rounding and a truncation.
// Special cases: ln 1 = 0 exactly; ln 0 = -max; x < 0 (a signed zero included) gives zero with
//   invalid; the saturated flag of an argument is not looked at, so ln(+max) is about 23025.85.
#include "decimal/functions/log.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "decimal/core/add.h"
#include "decimal/core/divide.h"
#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/format/record_fields.h"
#include "decimal/functions/core_steps.h"
#include "decimal/functions/decimal_limbs.h"
#include "decimal/functions/fixed_point.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/function_tables.h"

using bcd_field::is_zero;
using bcd_step::load_add;
using bcd_step::load_div;
using bcd_step::load_mul;

namespace {

// Pseudo-division strings (see fixed_point.h): the integer digit is nibble 1 and fractional place
// f is nibble f + 1. v and w carry 60 fractional places (31 bytes), acc 66 (34 bytes); they are
// worked on as limbs (decimal_limbs.h) and left as strings in wide buffers 3, 4 and 2.
constexpr int v_bytes = 31;
constexpr int v_words = 4;
constexpr int acc_words = 5;
constexpr int last_row = 58;

int digit_value(std::uint8_t packed) { return bcd_byte_to_bin(packed); }

// The integer k (|k| <= 10000) as a normalised record.
BcdReal integer_record(int k)
{
    BcdReal out;
    if (k == 0) return out;
    int magnitude = k < 0 ? -k : k;
    int digits[5];
    int count = 0;
    for (; magnitude > 0; magnitude /= 10) digits[count++] = magnitude % 10;
    for (int d = 0; d < count; ++d) {
        const int value = digits[count - 1 - d];
        out.mantissa[d / 2] |= static_cast<std::uint8_t>(d % 2 == 0 ? value << 4 : value);
    }
    out.exponent[1] = static_cast<std::uint8_t>(count - 1);
    out.flags = k < 0 ? bcd_flag_sign : 0;
    return out;
}

// R = ln t for t next to 1 (0.99 <= t < 1.1): -2 atanh((1 - t)/(1 + t)) by Horner over the odd
// reciprocals 1/3 ... 1/33 in z^2. Uses T1 (t, then z) and T2 (1 + t, then z^2).
void series_log(const BcdReal& t)
{
    bcd_reg_t1 = t;
    load_add(t, bcd_const_one);
    bcd_reg_t2 = bcd_reg_r;
    bcd_reg_a = t;
    bcd_reg_a.flags ^= bcd_flag_sign;
    bcd_reg_b = bcd_const_one;
    bcd_add_core();
    if (is_zero(bcd_reg_r)) {
        bcd_reg_r = bcd_const_zero;
        return;
    }

    load_div(bcd_reg_t2, bcd_reg_r);
    bcd_reg_t1 = bcd_reg_r;
    load_mul(bcd_reg_t1, bcd_reg_t1);
    bcd_reg_t2 = bcd_reg_r;

    load_mul(bcd_odd_reciprocals[16], bcd_reg_t2);
    for (int j = 15; j >= 1; --j) {
        load_add(bcd_odd_reciprocals[j], bcd_reg_r);
        load_mul(bcd_reg_r, bcd_reg_t2);
    }
    load_add(bcd_const_one, bcd_reg_r);
    load_mul(bcd_reg_t1, bcd_reg_r);
    load_add(bcd_reg_r, bcd_reg_r);
    bcd_reg_r.flags ^= bcd_flag_sign;  // z is never zero here, so neither is the sum
}

// ln t = -acc for t = m/10, 1.1 <= m < 9.9, by pseudo-division over bcd_ln1p_table; returns -acc
// as a record. Leaves acc, v and w in wide buffers 2, 3 and 4 after one core addition.
//
// v = (1 - T) 10^i for the running product T. A row is accepted while w = v + v 10^-i >= 1, and
// each acceptance lowers v by 1 - v 10^-i (a little more, the shifted copy being truncated). v is
// at most 0.89 in row 0, below 5 on entering row 1 and below 10 on entering any later row, so a
// pass takes at least 0.11, 1/2 or 0.9 off v and every row ends: in exact terms after at most 3
// passes for row 0 and 9 for the others.
// A row takes at most 9 passes for any record of decimal digits; digits outside 0-9 (a record
// from outside the library) break that argument, so the passes are capped far above it.
constexpr int pass_limit_per_row = 64;

// v, w and acc as limbs (decimal_limbs.h); acc is summed without carries, a limb at a time, and
// carried at the end.
struct PseudoQuotient {
    std::uint64_t v[v_words];
    std::uint64_t w[v_words];
    std::uint64_t acc[acc_words];
};

using bcd_limbs::power_of_ten;

constexpr std::uint64_t unit = bcd_limbs::base / 100;  // 1: nibble 1 of limb 0, the integer digit

// q = v 10^-i cut at place 60.
template <int I>
void shifted_copy(const std::uint64_t* v, std::uint64_t* q)
{
    bcd_limbs::shift_right<I, v_words>(q, v);
    q[v_words - 1] -= q[v_words - 1] % 100;  // nibbles 62 and 63 lie below place 60
}

// t m = t 10^-i in the strings' units (10^(62 - i) of them), for t below 100.
template <int I>
void small_multiple(std::uint64_t t, std::uint64_t* x)
{
    constexpr int e = 62 - I;
    static_assert(e >= 0 && e < 30);
    std::fill(x, x + v_words, 0);
    if constexpr (e >= 16) {
        x[v_words - 2] = t * power_of_ten(e - 16);
    } else {
        x[v_words - 2] = t / power_of_ten(16 - e);
        x[v_words - 1] = t % power_of_ten(16 - e) * power_of_ten(e);
    }
}

// Rows from here on take their passes at once where they can. With q the row's first shifted
// copy and m = 10^-i (a unit of place i), the passes lower q by m each, as long as v's digits
// below place i, which gain q each pass, do not carry into q: then after n passes
// v = v0 + n q - n(n - 1)/2 m - n and the copy is q - n m. That is checked, not assumed: n is
// the integer part of the first w (each pass takes about 1 off w); the row is taken at once when
// that v is not negative (so the n-th w was at least 1; w falls from pass to pass), its copy is
// q - n m (so no carry came, the digits below place i growing from pass to pass) and its w is
// below 1; otherwise pass by pass. Far down the table q is below 10^-i of v and a carry rare.
constexpr int first_row_at_once = 33;

// The row at once: false, with nothing changed, when the checks fail.
template <int I>
bool row_at_once(PseudoQuotient& r)
{
    std::uint64_t q[v_words];
    shifted_copy<I>(r.v, q);
    std::uint64_t w[v_words];
    std::copy(r.v, r.v + v_words, w);
    bcd_limbs::add(w, q, v_words);
    // w < 10 (see above), so n <= 9, the multiples of m below fit their limbs and "w below 1"
    // is w[0] below the unit; a string outside that range goes pass by pass.
    const std::uint64_t n = w[0] / unit;
    if (n > 9) return false;
    // v = v0 + n q - n(n - 1)/2 m - n, limb by limb with signed carries.
    std::uint64_t triangle[v_words];
    small_multiple<I>(n * (n - 1) / 2, triangle);
    constexpr auto base = static_cast<std::int64_t>(bcd_limbs::base);
    std::uint64_t v[v_words];
    std::int64_t carry = 0;
    for (int j = v_words - 1; j > 0; --j) {
        const std::int64_t sum =
            static_cast<std::int64_t>(r.v[j] + n * q[j]) - static_cast<std::int64_t>(triangle[j]) + carry;
        carry = sum >= 0 ? sum / base : -((base - 1 - sum) / base);
        v[j] = static_cast<std::uint64_t>(sum - carry * base);
    }
    const std::int64_t top = static_cast<std::int64_t>(r.v[0] + n * q[0]) - static_cast<std::int64_t>(triangle[0]) +
                             carry - static_cast<std::int64_t>(n * unit);
    if (top < 0) return false;
    v[0] = static_cast<std::uint64_t>(top);
    // Its copy must be q - n m, and its w below 1.
    std::uint64_t expected[v_words];
    small_multiple<I>(n, expected);
    if (!bcd_limbs::at_least(q, expected, v_words)) return false;
    bcd_limbs::sub(q, expected, v_words);
    std::uint64_t check[v_words];
    shifted_copy<I>(v, check);
    if (!std::equal(check, check + v_words, q)) return false;
    std::copy(v, v + v_words, w);
    bcd_limbs::add(w, q, v_words);
    if (w[0] >= unit) return false;
    std::copy(v, v + v_words, r.v);
    std::copy(w, w + v_words, r.w);
    for (int j = 0; j < acc_words; ++j) r.acc[j] += bcd_ln1p_limbs[I][j] * n;
    return true;
}

// Row i: w = v + v 10^-i (cut at place 60); while w >= 1, v <- w - 1 and acc += ln(1 + 10^-i).
// The row ends with v times ten.
template <int I>
void quotient_row(PseudoQuotient& q)
{
    if constexpr (I >= first_row_at_once) {
        if (row_at_once<I>(q)) {
            bcd_limbs::times_ten(q.v, v_words);
            return;
        }
    }
    for (int passes = 0;; ++passes) {
        shifted_copy<I>(q.v, q.w);
        bcd_limbs::add(q.w, q.v, v_words);
        if (q.w[0] / unit % 10 == 0 || passes == pass_limit_per_row) break;
        q.w[0] -= unit;
        std::swap(q.v, q.w);
        for (int j = 0; j < acc_words; ++j) q.acc[j] += bcd_ln1p_limbs[I][j];
    }
    bcd_limbs::times_ten(q.v, v_words);
}

template <int... I>
void quotient_rows(PseudoQuotient& q, std::integer_sequence<int, I...>)
{
    (quotient_row<I>(q), ...);
}

BcdReal pseudo_division_log(const BcdReal& x)
{
    BcdReal m = x;
    m.flags = 0;
    m.exponent[0] = 0;
    m.exponent[1] = 0;
    BcdReal minus_ten;
    minus_ten.flags = bcd_flag_sign;
    minus_ten.exponent[1] = 0x01;
    minus_ten.mantissa[0] = 0x10;
    load_add(m, minus_ten);

    // v = (10 - m)/10 exactly: the first digit of 10 - m goes to place 1, or to place 2 when
    // 10 - m < 1.
    const bool below_one = (bcd_reg_r.flags & bcd_flag_exp_sign) != 0;
    std::uint8_t bytes[8 * acc_words];
    bcd_fixed::place_digits(bytes, v_bytes, bcd_reg_r.mantissa, below_one ? 3 : 2);
    PseudoQuotient q{};
    bcd_fixed::load_words(bytes, v_bytes, q.v, v_words);
    bcd_limbs::from_words(q.v, q.v, v_words);
    quotient_rows(q, std::make_integer_sequence<int, last_row + 1>{});
    std::uint64_t* acc = q.acc;

    for (int j = acc_words - 1; j > 0; --j) {
        acc[j - 1] += acc[j] / bcd_limbs::base;
        acc[j] %= bcd_limbs::base;
    }
    bcd_limbs::store(acc, acc_words, bcd_wide2);
    bcd_limbs::store(q.v, v_words, bcd_wide3);
    bcd_limbs::store(q.w, v_words, bcd_wide4);

    // acc is below 2.21 and at least 0.0101: its leading digit is at nibble 1, 2 or 3.
    const std::uint8_t* digits = bcd_wide2;
    const int lead = (digits[0] & 15) != 0 ? 1 : (digits[1] >> 4) != 0 ? 2 : 3;
    BcdReal out;
    bcd_fixed::take_digits(digits, lead, out.mantissa);
    out.exponent[1] = static_cast<std::uint8_t>(lead - 1);
    out.flags = static_cast<std::uint8_t>(bcd_flag_sign | (lead > 1 ? bcd_flag_exp_sign : 0));
    return out;
}

}  // namespace

void bcd_log(const BcdReal* x, BcdReal* r) { bcd_step::run_core(bcd_log_core, x, r); }

void bcd_log_core()
{
    const BcdReal x = bcd_reg_a;
    if (x.flags & bcd_flag_sign) {
        bcd_reg_r = bcd_const_zero;
        bcd_reg_r.flags = bcd_flag_invalid;
        return;
    }
    if (is_zero(x)) {
        bcd_reg_r = bcd_const_neg_max;
        return;
    }
    if (std::memcmp(&x, &bcd_const_one, sizeof x) == 0) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    bcd_reg_t1 = x;

    // Path and k from the first two digits: t = m (k = n) below 1.1, t = m/10 (k = n + 1) else.
    const int lead = digit_value(x.mantissa[0]);
    const bool series = lead >= 99 || lead < 11;
    const int k = bcd_field::table_signed_exponent(x) + (lead < 11 ? 0 : 1);

    if (k != 0) {
        bcd_reg_a = integer_record(k);
        bcd_reg_b = bcd_const_ln10;
        bcd_mul_core();
        bcd_reg_t3 = bcd_reg_r;
    } else {
        bcd_reg_t3 = bcd_const_zero;
    }

    if (series) {
        BcdReal t;
        std::memcpy(t.mantissa, x.mantissa, sizeof t.mantissa);
        if (lead >= 99) {
            t.flags = bcd_flag_exp_sign;
            t.exponent[1] = 0x01;
        }
        series_log(t);
        bcd_reg_a = bcd_reg_r;
        bcd_reg_b = bcd_reg_t3;
    } else {
        const BcdReal minus_acc = pseudo_division_log(x);
        bcd_reg_a = bcd_reg_t3;
        bcd_reg_b = minus_acc;
    }
    bcd_add_core();
}

void bcd_exponent(const BcdReal* x, BcdReal* r)
{
    const int digits[4] = {x->exponent[0] >> 4, x->exponent[0] & 15, x->exponent[1] >> 4, x->exponent[1] & 15};
    int first = 0;
    while (first < 4 && digits[first] == 0) ++first;
    BcdReal out;
    if (first < 4) {
        for (int d = first; d < 4; ++d) {
            const int place = d - first;
            out.mantissa[place / 2] |= static_cast<std::uint8_t>(place % 2 == 0 ? digits[d] << 4 : digits[d]);
        }
        out.exponent[1] = static_cast<std::uint8_t>(3 - first);
        out.flags = (x->flags & bcd_flag_exp_sign) ? bcd_flag_sign : 0;
    }
    *r = out;
}
