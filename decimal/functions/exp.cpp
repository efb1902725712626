// Exponential of a BcdReal.
// Method: e^|x| = 10^k e^r with k = trunc(|x| / ln 10) and r = frac(|x| / ln 10) ln 10, so that
//   0 <= r < ln 10 and k becomes the exponent of the result. e^r is built by pseudo-multiplication:
//   r is reduced by the table values ln(1 + 10^-i), i = 0 ... 58, as often as each fits, and the
//   product P, starting at 1, is multiplied by 1 + 10^-i (a shift and an addition) for every value
//   taken. P, rounded half-up to 58 digits, is the mantissa. A negative x gives 1 / e^|x|.
// Accuracy: the pseudo-multiplication leaves below 1e-58 of r and truncates P's shifted copies, so
//   e^r is good to the last digit or two; the reduction carries the rounding of |x| / ln 10, about
//   |x| units in the 58th digit of q, into r, so large arguments lose about log10 |x| digits.
// Special cases: e^0 = 1 exactly; k >= 10000 (|x| >= 10000 ln 10) gives +max, or zero for x < 0;
//   x < 0 with k = 9999 gives zero; the saturated flag of an argument is not looked at.
#include "decimal/functions/exp.h"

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
// integer digit and the first 59 places of P are shifted. They are worked on as five limbs each
// (decimal_limbs.h) and left as strings in wide buffers 1, 2 and 3.
constexpr int r_bytes = 34;
constexpr int limbs = bcd_limbs::count;
constexpr std::uint64_t head_unit = 1000;                  // limb 3 of P: nibbles 48 ... 60 (place 59)
constexpr std::uint64_t product_unit = 10000000000000ull;  // limb 4 of P: nibbles 64 ... 66 (place 65)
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

struct PseudoProduct {
    std::uint64_t r[limbs];
    std::uint64_t p[limbs];
    std::uint64_t shifted[limbs];
};

// Row i: r -= ln(1 + 10^-i) and P += P's head 10^-i for as long as r stays at or above the row.
template <int I>
void product_row(PseudoProduct& v)
{
    // r is below row i - 1, so below 10^-(i-1): its limbs before `first` hold only zeros, and
    // so do the row's.
    constexpr int first = (I + 1) / 16;
    const std::uint64_t* row = bcd_ln1p_limbs[I] + first;
    std::uint64_t* r = v.r + first;
    for (int passes = 0; passes < pass_limit_per_row && bcd_limbs::at_least(r, row, limbs - first); ++passes) {
        bcd_limbs::sub(r, row, limbs - first);
        const std::uint64_t head[limbs] = {v.p[0], v.p[1], v.p[2], v.p[3] - v.p[3] % head_unit, 0};
        bcd_limbs::shift_right<I, limbs>(v.shifted, head);
        v.shifted[4] -= v.shifted[4] % product_unit;
        bcd_limbs::add(v.p, v.shifted, limbs);
    }
}

template <int... I>
void product_rows(PseudoProduct& v, std::integer_sequence<int, I...>)
{
    (product_row<I>(v), ...);
}

void pseudo_multiplication(const std::uint8_t* r_bytes_in, std::uint8_t* mantissa)
{
    PseudoProduct v{{}, {bcd_limbs::base / 100}, {}};  // P = 1
    std::uint64_t* r = v.r;
    std::uint64_t* p = v.p;
    bcd_fixed::load_words(r_bytes_in, r_bytes, r, limbs);
    bcd_limbs::from_words(r, r, limbs);
    product_rows(v, std::make_integer_sequence<int, last_row + 1>{});
    bcd_limbs::store(r, limbs, bcd_wide1);
    bcd_limbs::store(v.shifted, limbs, bcd_wide3);

    // 5 at place 58 (nibble 59, digit 4 from the low end of limb 3); the carry runs up through
    // the kept digits.
    const std::uint64_t five[limbs] = {0, 0, 0, 50000, 0};
    bcd_limbs::add(p, five, limbs);
    bcd_limbs::store(p, limbs, bcd_wide2);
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
