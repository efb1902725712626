// The short series of the sine, cosine, tangent and cotangent, evaluated in the core registers.
// Method: Horner's scheme in z^2 over the first n entries of the tables of trig_series.h:
//   sin z and tan z as z (1 + u), cos z as 1 + u, cot z as 1/z - z (c0 + u).
// Accuracy: set by the term count the caller reads from the argument's exponent (trig.cpp):
//   about 46 digits at the top of each series range, more below it.
// Special cases: none; n >= 2 and the argument comes from the reductions (|z| < 10^-3).
#include <cstdint>

#include "decimal/core/add.h"
#include "decimal/core/divide.h"
#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/format/record_fields.h"
#include "decimal/functions/core_steps.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/trig_series.h"

using bcd_field::negated;
using bcd_step::load_add;
using bcd_step::load_div;
using bcd_step::load_mul;

namespace {

// u = c_(n-1) z^2, then u = (c_k + u) z^2 for k = n-2 down to 1, with z^2 in T2; u in R.
void horner(const BcdReal* table, int n)
{
    bcd_term_count = static_cast<std::uint8_t>(n - 1);
    load_mul(table[bcd_term_count], bcd_reg_t2);
    while (--bcd_term_count >= 1) {
        load_add(table[bcd_term_count], bcd_reg_r);
        load_mul(bcd_reg_r, bcd_reg_t2);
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
    load_add(bcd_const_one, bcd_reg_r);
    load_mul(bcd_reg_t1, bcd_reg_r);
}

}  // namespace

void bcd_sin_series_eval(int n) { odd_series(bcd_sin_series, n); }

void bcd_tan_series_eval(int n) { odd_series(bcd_tan_series, n); }

void bcd_cos_series_eval(int n)
{
    keep_argument_and_square();
    horner(bcd_cos_series, n);
    load_add(bcd_const_one, bcd_reg_r);
}

void bcd_cot_series_eval(int n)
{
    keep_argument_and_square();
    horner(bcd_cot_series, n);
    load_add(bcd_cot_series[0], bcd_reg_r);
    load_mul(bcd_reg_t1, bcd_reg_r);
    bcd_reg_t2 = bcd_reg_r;  // z^2 is no longer needed
    load_div(bcd_reg_t1, bcd_const_one);
    load_add(bcd_reg_r, negated(bcd_reg_t2));
}
