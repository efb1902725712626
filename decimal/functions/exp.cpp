// Exponential of a BcdReal.
// Method: e^|x| = 10^k e^r with k = trunc(|x| / ln 10) and r = frac(|x| / ln 10) ln 10, so that
//   0 <= r < ln 10 and k becomes the exponent of the result. e^r is built by pseudo-multiplication:
//   r is reduced by the table values ln(1 + 10^-i), i = 0 ... 58, as often as each fits, and the
//   product P, starting at 1, is multiplied by 1 + 10^-i (a shift and an addition) for every value
//   taken. P, rounded half-up to 58 digits, is the mantissa. A negative x gives 1 / e^|x|. The
//   fixed-point digits are worked on as binary limbs, each cut at the same decimal place, and
//   far down the table a row's passes are taken at once where a check shows that gives the same
//   digits.
// Accuracy: the pseudo-multiplication leaves below 1e-58 of r and truncates P's shifted copies, so
//   e^r is good to the last digit or two; the reduction carries the rounding of |x| / ln 10, about
//   |x| units in the 58th digit of q, into r, so large arguments lose about log10 |x| digits.
// Special cases: e^0 = 1 exactly; k >= 10000 (|x| >= 10000 ln 10) gives +max, or zero for x < 0;
//   x < 0 with k = 9999 gives zero; the saturated flag of an argument is not looked at.
#include "decimal/functions/exp.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "decimal/core/compare.h"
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

namespace {

// Pseudo-multiplication strings (see fixed_point.h): the integer digit is nibble 1 and fractional
// place f is nibble f + 1. r carries 66 places (34 bytes), P and its shifted copy 65; only the
// integer digit and the first 59 places of P are shifted. r is worked on as five limbs of
// sixteen digits, the limbs of its string (decimal_limbs.h); P and the shifted copy as integers
// in units of place 65, four limbs of eighteen digits. All three are left as strings in wide
// buffers 1, 2 and 3.
constexpr int r_bytes = 34;
constexpr int limbs = bcd_limbs::count;
constexpr int p_limbs = 4;
constexpr int p_digits = 18;
constexpr int last_row = 58;

using bcd_field::is_zero;

// k >= 10000: a non-negative exponent of 4 or more.
bool beyond_range(const BcdReal& k)
{
    return !is_zero(k) && !(k.flags & bcd_flag_exp_sign) && (k.exponent[0] != 0 || k.exponent[1] >= 0x04);
}

// The integer k (0 ... 9999, at most four digits) as the four packed digits of an exponent.
void exponent_from_integer(const BcdReal& k, std::uint8_t* exponent)
{
    exponent[0] = 0;
    exponent[1] = 0;
    if (is_zero(k)) return;
    const int count = bcd_byte_to_bin(k.exponent[1]) + 1;
    int value = 0;
    for (int d = 0; d < count; ++d) value = 10 * value + bcd_fixed::nibble(k.mantissa, d);
    exponent[0] = bcd_bin_to_byte(value / 100);
    exponent[1] = bcd_bin_to_byte(value % 100);
}

// The 58-digit mantissa of e^r, r laid in bytes as a 34-byte string: P is built by
// pseudo-multiplication and rounded half-up at its 59th digit.
// r enters each row below about ten times its entry, so decimal digits need at most ten
// subtractions a row; digits outside 0-9 (a record from outside the library) could make the
// comparison hold for ever, so the subtractions are capped far above that.
constexpr int pass_limit_per_row = 64;

using bcd_limbs::power_of_ten;

struct PseudoProduct {
    std::uint64_t r[limbs];
    std::uint64_t p[p_limbs];
    std::uint64_t shifted[p_limbs];
};

// shifted = floor(head / 10^I), the head being P cut after place 59. From row 6 on the cut
// changes nothing: the six places it drops shift past place 65 anyway.
template <int I>
void shift_head(const std::uint64_t* p, std::uint64_t* shifted)
{
    if constexpr (I < 6) {
        const std::uint64_t head[p_limbs] = {p[0], p[1], p[2], p[3] - p[3] % power_of_ten(6)};
        bcd_limbs::shift_right<I, p_limbs, p_digits>(shifted, head);
    } else {
        bcd_limbs::shift_right<I, p_limbs, p_digits>(shifted, p);
    }
}

// Rows from here on take their passes at once where they can: the shifted copy q = floor(P /
// 10^i) of the row's first pass stays the same over its n passes exactly when the copy of
// P + (n - 1) q is q again (the copies never decrease as P grows), and then the row adds n q.
// Far down the table, where q is below 10^-i of P, that almost always holds.
constexpr int first_row_at_once = 34;

// P + count q over the limbs, count at most 10 (each limb product stays below 10^19).
void add_multiple(std::uint64_t* p, const std::uint64_t* q, std::uint64_t count)
{
    constexpr std::uint64_t p_base = power_of_ten(p_digits);
    std::uint64_t carry = 0;
    for (int j = p_limbs - 1; j >= 0; --j) {
        const std::uint64_t sum = p[j] + q[j] * count + carry;
        carry = sum / p_base;
        p[j] = sum - carry * p_base;
    }
}

// Row i: r -= ln(1 + 10^-i) as often as it fits, in one multiple, and P += P's head 10^-i as
// many times. The passes of P do not wait on comparisons of r.
template <int I>
void product_row(PseudoProduct& v)
{
    // r is below row i - 1, so below 10^-(i-1): its limbs before `first` hold only zeros, and
    // so do the row's.
    constexpr int first = (I + 1) / 16;
    constexpr int n = limbs - first;
    static_assert(n >= 2);
    const int passes = bcd_limbs::subtract_multiple(v.r + first, bcd_ln1p_limbs[I] + first, n, pass_limit_per_row);
    if constexpr (I < p_digits) {
        // Below 18 places the shift moves no limb: each limb's quotient stays in place, its
        // remainder goes to the limb below and only the last limb's is dropped, which is exact
        // for limbs that have grown past 10^18 too (and so is the head's cut, 10^18 being a
        // multiple of 10^6). So P takes the copies' limbs without carries and passes them on at
        // the end of the row. r < ln 10 < 3.4 ln 2 allows row 0 three passes, r < ln 2 < 7.3
        // ln 1.1 row 1 seven and r < ln(1 + 10^-(i-1)) < 10.1 ln(1 + 10^-i) row i ten, so a
        // limb stays below 12 10^18 < 2^64.
        for (int pass = 0; pass < passes; ++pass) {
            shift_head<I>(v.p, v.shifted);
            for (int j = 0; j < p_limbs; ++j) v.p[j] += v.shifted[j];
        }
        bcd_limbs::carry<p_digits>(v.p, p_limbs);
    } else if constexpr (I < first_row_at_once) {
        for (int pass = 0; pass < passes; ++pass) {
            shift_head<I>(v.p, v.shifted);
            bcd_limbs::add<p_digits>(v.p, v.shifted, p_limbs);
        }
    } else {
        if (passes == 0) return;
        std::uint64_t q[p_limbs];
        shift_head<I>(v.p, q);
        if (passes <= 10) {  // always (see above); the bound keeps add_multiple within its limbs
            std::uint64_t last[p_limbs];
            std::copy(v.p, v.p + p_limbs, last);
            add_multiple(last, q, static_cast<std::uint64_t>(passes - 1));
            std::uint64_t check[p_limbs];
            shift_head<I>(last, check);
            if (std::equal(check, check + p_limbs, q)) {
                bcd_limbs::add<p_digits>(last, q, p_limbs);
                std::copy(last, last + p_limbs, v.p);
                std::copy(q, q + p_limbs, v.shifted);
                return;
            }
        }
        for (int pass = 0; pass < passes; ++pass) {
            shift_head<I>(v.p, v.shifted);
            bcd_limbs::add<p_digits>(v.p, v.shifted, p_limbs);
        }
    }
}

template <int... I>
void product_rows(PseudoProduct& v, std::integer_sequence<int, I...>)
{
    (product_row<I>(v), ...);
}

// An integer x below 10^67 in units of place 65 as the string with its units at nibble 66.
void store_product(const std::uint64_t* x, std::uint8_t* bytes)
{
    const std::uint64_t words[limbs] = {
        x[1] / power_of_ten(15) + x[0] * 1000, x[2] / power_of_ten(17) + x[1] % power_of_ten(15) * 10,
        x[2] / 10 % power_of_ten(16),          x[3] / 1000 + x[2] % 10 * power_of_ten(15),
        x[3] % 1000 * power_of_ten(13),
    };
    bcd_limbs::store(words, limbs, bytes);
}

void pseudo_multiplication(const std::uint8_t* r_bytes_in, std::uint8_t* mantissa)
{
    PseudoProduct v{{}, {power_of_ten(65 - 3 * p_digits)}, {}};  // P = 1
    bcd_fixed::load_words(r_bytes_in, r_bytes, v.r, limbs);
    bcd_limbs::from_words(v.r, v.r, limbs);
    product_rows(v, std::make_integer_sequence<int, last_row + 1>{});
    bcd_limbs::store(v.r, limbs, bcd_wide1);
    bcd_limbs::carry<p_digits>(v.shifted, p_limbs);  // a copy from the first rows may hold carries
    store_product(v.shifted, bcd_wide3);

    // 5 at place 58; the carry runs up through the kept digits.
    const std::uint64_t five[p_limbs] = {0, 0, 0, 5 * power_of_ten(7)};
    bcd_limbs::add<p_digits>(v.p, five, p_limbs);
    store_product(v.p, bcd_wide2);
    bcd_fixed::take_digits(bcd_wide2, 1, mantissa);
}

}  // namespace

void bcd_exp(const BcdReal* x, BcdReal* r) { bcd_step::run_core(bcd_exp_core, x, r); }

void bcd_exp_core()
{
    if (is_zero(bcd_reg_a)) {
        bcd_reg_r = bcd_const_one;
        return;
    }
    bcd_exp_negative = static_cast<std::uint8_t>(bcd_reg_a.flags & bcd_flag_sign);
    bcd_reg_a.flags = static_cast<std::uint8_t>(bcd_reg_a.flags & ~bcd_flag_sign);
    bcd_reg_t1 = bcd_reg_a;

    // q = |x| / ln 10 = k + f, r = f ln 10.
    bcd_reg_a = bcd_const_ln10;
    bcd_reg_b = bcd_reg_t1;
    bcd_div_core();
    const BcdReal q = bcd_reg_r;
    bcd_reg_a = q;
    bcd_trunc_core();
    bcd_reg_t3 = bcd_reg_r;
    bcd_reg_a = q;
    bcd_frac_core();
    bcd_reg_a = bcd_reg_r;
    bcd_reg_b = bcd_const_ln10;
    bcd_mul_core();

    if (beyond_range(bcd_reg_t3)) {
        bcd_reg_r = bcd_exp_negative ? bcd_const_zero : bcd_const_max;
        return;
    }

    // r at the place its exponent gives: an r of 1 or more starts at the integer digit, an r with
    // exponent -e at fractional place e.
    int first = 1;
    if (bcd_reg_r.flags & bcd_flag_exp_sign)
        first = 1 + 100 * bcd_byte_to_bin(bcd_reg_r.exponent[0]) + bcd_byte_to_bin(bcd_reg_r.exponent[1]);
    std::uint8_t r_string[r_bytes];
    bcd_fixed::place_digits(r_string, r_bytes, bcd_reg_r.mantissa, first);
    BcdReal result;
    pseudo_multiplication(r_string, result.mantissa);
    exponent_from_integer(bcd_reg_t3, result.exponent);

    if (bcd_exp_negative) {
        if (result.exponent[0] == 0x99 && result.exponent[1] == 0x99) {
            bcd_reg_r = bcd_const_zero;
            return;
        }
        bcd_reg_a = result;
        bcd_reg_b = bcd_const_one;
        bcd_div_core();
        return;
    }
    bcd_reg_r = result;
}
