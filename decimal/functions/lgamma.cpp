// Logarithm of the gamma function of BcdReal values.
// Method: Stirling's series without any shift of the argument,
//   ln Gamma(x) = (x - 1/2) ln x - x + ln sqrt(2 pi) + sum_{j=0}^{27} S_j / x^(2j+1),
//   the sum in Horner form over w = 1/x^2 and divided by x at the end; every step is one core
//   operation, the first operand written being operand A.
// Accuracy: the series is asymptotic; its first omitted term, about 7.2e28 / x^57, falls below
//   10^-58 from x = 35 on, so the result has about 58 digits there, 47 at x = 20, 30 at x = 10.
// Special cases: none; the caller passes x > 0 (small x give a meaningless sum).
#include "decimal/functions/lgamma.h"

#include <cstdint>

#include "decimal/core/add.h"
#include "decimal/core/divide.h"
#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/functions/core_steps.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/lgamma_series.h"
#include "decimal/functions/log.h"

namespace {

using namespace bcd_step;

constexpr int stirling_last_used = 27;

// Values kept across the logarithm, which overwrites the registers; one set per thread.
thread_local BcdReal lgamma_x;
thread_local BcdReal lgamma_base;     // (x - 1/2) ln x - x + ln sqrt(2 pi)
thread_local BcdReal lgamma_sum;      // the partial sums of the series
thread_local BcdReal lgamma_inverse;  // w = 1 / x^2

}  // namespace

void bcd_lgamma_core()
{
    lgamma_x = bcd_reg_a;
    const BcdReal h = add(lgamma_x, negated(bcd_const_half));
    bcd_reg_a = lgamma_x;
    bcd_log_core();
    const BcdReal l = bcd_reg_r;
    lgamma_base = mul(l, h);
    lgamma_base = add(lgamma_base, negated(lgamma_x));
    lgamma_base = add(lgamma_base, bcd_const_ln_sqrt_two_pi);

    lgamma_inverse = quotient(bcd_const_one, mul(lgamma_x, lgamma_x));
    load(lgamma_sum, mul(bcd_stirling_table[stirling_last_used], lgamma_inverse));
    for (int j = stirling_last_used - 1; j >= 1; --j) {
        load(lgamma_sum, add(bcd_stirling_table[j], lgamma_sum));
        load(lgamma_sum, mul(lgamma_sum, lgamma_inverse));
    }
    lgamma_sum = add(bcd_stirling_table[0], lgamma_sum);
    lgamma_sum = quotient(lgamma_sum, lgamma_x);

    bcd_reg_r = add(lgamma_sum, lgamma_base);
    bcd_reg_a = bcd_reg_r;
}

void bcd_lgamma(const BcdReal* x, BcdReal* r) { bcd_step::run_core(bcd_lgamma_core, x, r); }
