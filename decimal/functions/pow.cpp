// Power x^y of BcdReal values, and polynomial evaluation.
// Method: x^y = e^(y ln|x|) by the logarithm and the exponential of this library, with the
//   special values settled first: powers of zero, the zero exponent, and negative bases, which
//   need an integer exponent and give a negative result when it is odd (read from its units
//   digit). A polynomial is evaluated by Horner steps, one core multiplication and addition each.
// Accuracy: that of e^p for the product p = ln|x| y, which carries the logarithm's error times y;
//   powers whose exponential is exact (10^2, 10^-3) come out exact.
// Special cases: 0^0 = 1, 0^y = 0 for y > 0 and +max for y < 0; x^0 = 1; a negative base with a
//   non-integer exponent gives zero with invalid; overflow and underflow are the exponential's,
//   with the sign of an odd power of a negative base kept even on +max and zero.
#include "decimal/functions/pow.h"

#include <cstdint>

#include "decimal/core/add.h"
#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/format/record_fields.h"
#include "decimal/functions/exp.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/log.h"

namespace {

using bcd_field::is_zero;

// Mantissa digit d (0 ... 57) of a record.
unsigned digit(const BcdReal& v, int d) { return d % 2 == 0 ? v.mantissa[d / 2] >> 4 : v.mantissa[d / 2] & 15u; }

// For a non-zero y: false when y is not an integer; otherwise true, with `odd` telling whether
// its units digit (digit e for exponent e, none stored from exponent 58 on) is odd.
bool integer_parity(const BcdReal& y, bool& odd)
{
    odd = false;
    if (y.flags & bcd_flag_exp_sign) return false;
    const int e = 100 * bcd_byte_to_bin(y.exponent[0]) + bcd_byte_to_bin(y.exponent[1]);
    if (e >= 58) return true;
    for (int d = e + 1; d < 58; ++d)
        if (digit(y, d) != 0) return false;
    odd = (digit(y, e) & 1u) != 0;
    return true;
}

}  // namespace

void bcd_pow(const BcdReal* x, const BcdReal* y, BcdReal* r)
{
    bcd_reg_a = *x;
    bcd_reg_b = *y;
    bcd_pow_core();
    *r = bcd_reg_r;
}

void bcd_pow_core()
{
    BcdReal base = bcd_reg_a;
    const BcdReal y = bcd_reg_b;  // the logarithm overwrites every register
    if (is_zero(base)) {
        if (is_zero(y))
            bcd_reg_r = bcd_const_one;
        else
            bcd_reg_r = (y.flags & bcd_flag_sign) ? bcd_const_max : bcd_const_zero;
        return;
    }
    if (is_zero(y)) {
        bcd_reg_r = bcd_const_one;
        return;
    }
    std::uint8_t result_sign = 0;
    if (base.flags & bcd_flag_sign) {
        bool odd = false;
        if (!integer_parity(y, odd)) {
            bcd_reg_r = bcd_const_zero;
            bcd_reg_r.flags = bcd_flag_invalid;
            return;
        }
        if (odd) result_sign = bcd_flag_sign;
        base.flags = static_cast<std::uint8_t>(base.flags & ~bcd_flag_sign);
    }
    bcd_reg_a = base;
    bcd_log_core();
    bcd_reg_a = bcd_reg_r;
    bcd_reg_b = y;
    bcd_mul_core();
    bcd_reg_a = bcd_reg_r;
    bcd_exp_core();
    bcd_reg_r.flags |= result_sign;
}

void bcd_poly(const BcdReal* coefficients, const BcdReal* x, BcdReal* r, std::int32_t n)
{
    bcd_reg_t1 = *x;
    bcd_reg_a = bcd_reg_t1;
    bcd_reg_b = coefficients[n];
    bcd_mul_core();
    for (std::int32_t j = n - 1; j >= 1; --j) {
        bcd_reg_a = bcd_reg_r;
        bcd_reg_b = coefficients[j];
        bcd_add_core();
        bcd_reg_a = bcd_reg_r;
        bcd_reg_b = bcd_reg_t1;
        bcd_mul_core();
    }
    bcd_reg_a = bcd_reg_r;
    bcd_reg_b = coefficients[0];
    bcd_add_core();
    *r = bcd_reg_r;
}
