// Hyperbolic and inverse hyperbolic functions of BcdReal values.
// Method: each value comes from its defining formula, one core operation per step in the order
//   written (the first operand written is operand A, a subtraction is the addition of the negated
//   operand): sinh, cosh, tanh from e^x and e^-x (e^-x is the exponential of x with its sign flag
//   flipped); their reciprocals by one division; the inverses by ln of the algebraic forms. No
//   argument reduction and no symmetry is used; domain tests and poles are settled first.
// Accuracy: full where nothing cancels; digits are lost in e^x - e^-x for small x, in
//   x + sqrt(x^2 + 1) for negative x, and next to the boundaries of atanh, acoth and acosh.
// Special cases: coth 0 = csch 0 = acsch 0 = +max; atanh(+-1) = +-max; tanh is +-1 once the sum
//   e^-x + e^x saturates or reaches the exponent +9999; domain errors give zero with invalid;
//   overflow and underflow are those of the exponential as the core operations carry them on.
#include "decimal/functions/hyperbolic.h"

#include <cstdint>

#include "decimal/core/add.h"
#include "decimal/core/compare.h"
#include "decimal/core/divide.h"
#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/functions/core_steps.h"
#include "decimal/functions/exp.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/log.h"
#include "decimal/functions/sqrt.h"

namespace {

using namespace bcd_step;

// Values kept across calls of the exponential and the logarithm, which overwrite the registers;
// one set per thread, as the registers are.
thread_local BcdReal hyp_x;
thread_local BcdReal hyp_exp_plus;
thread_local BcdReal hyp_exp_minus;

// x against one by the core's truncating comparison.
int compare_with_one(BcdReal v)
{
    bcd_reg_a = v;
    bcd_reg_b = bcd_const_one;
    return bcd_cmp_core();
}

// e^x and e^-x of the argument in A, into hyp_exp_plus and hyp_exp_minus.
void exponentials_of_a()
{
    hyp_x = bcd_reg_a;
    BcdReal minus_x = hyp_x;
    minus_x.flags ^= bcd_flag_sign;
    hyp_exp_plus = exponential(hyp_x);
    hyp_exp_minus = exponential(minus_x);
}

// ln(v + sqrt(v*v + c)), c being 1 or -1: the common form of asinh, acosh, acsch and asech.
BcdReal log_of_sum_with_root(const BcdReal& v, const BcdReal& c)
{
    hyp_x = v;
    const BcdReal root = square_root(add(mul(hyp_x, hyp_x), c));
    return natural_log(add(hyp_x, root));
}

// ln(numerator / denominator) * 0.5: the common form of atanh and acoth.
BcdReal half_log_of_quotient(const BcdReal& numerator, const BcdReal& denominator)
{
    return mul(natural_log(quotient(numerator, denominator)), bcd_const_half);
}

BcdReal hyperbolic_core(void (*core)(), const BcdReal& x)
{
    bcd_reg_a = x;
    core();
    return bcd_reg_r;
}

}  // namespace

void bcd_sinh_core()
{
    exponentials_of_a();
    const BcdReal d = add(negated(hyp_exp_minus), hyp_exp_plus);
    bcd_reg_r = mul(bcd_const_half, d);
}

void bcd_cosh_core()
{
    exponentials_of_a();
    const BcdReal s = add(hyp_exp_minus, hyp_exp_plus);
    bcd_reg_r = mul(s, bcd_const_half);
}

void bcd_tanh_core()
{
    exponentials_of_a();
    const BcdReal s = add(hyp_exp_minus, hyp_exp_plus);
    // The division by a sum of exponent +9999 would give zero; the function's limit is +-1.
    const bool huge = (s.flags & bcd_flag_saturated) ||
                      ((s.flags & bcd_flag_exp_sign) == 0 && s.exponent[0] == 0x99 && s.exponent[1] == 0x99);
    if (huge) {
        BcdReal one = bcd_const_one;
        if (is_negative(hyp_x)) one.flags |= bcd_flag_sign;
        bcd_reg_r = one;
        return;
    }
    const BcdReal d = add(hyp_exp_plus, negated(hyp_exp_minus));
    bcd_reg_r = quotient(d, s);
}

void bcd_sinh(const BcdReal* x, BcdReal* r) { *r = hyperbolic_core(bcd_sinh_core, *x); }

void bcd_cosh(const BcdReal* x, BcdReal* r) { *r = hyperbolic_core(bcd_cosh_core, *x); }

void bcd_tanh(const BcdReal* x, BcdReal* r) { *r = hyperbolic_core(bcd_tanh_core, *x); }

void bcd_coth(const BcdReal* x, BcdReal* r)
{
    if (is_zero(*x)) {
        *r = bcd_const_max;
        return;
    }
    *r = quotient(bcd_const_one, hyperbolic_core(bcd_tanh_core, *x));
}

void bcd_csch(const BcdReal* x, BcdReal* r)
{
    if (is_zero(*x)) {
        *r = bcd_const_max;
        return;
    }
    *r = quotient(bcd_const_one, hyperbolic_core(bcd_sinh_core, *x));
}

void bcd_sech(const BcdReal* x, BcdReal* r) { *r = quotient(bcd_const_one, hyperbolic_core(bcd_cosh_core, *x)); }

void bcd_asinh(const BcdReal* x, BcdReal* r) { *r = log_of_sum_with_root(*x, bcd_const_one); }

void bcd_acosh(const BcdReal* x, BcdReal* r)
{
    const BcdReal v = *x;
    const int order = compare_with_one(v);
    if (order < 0)
        *r = invalid_zero();
    else if (order == 0)
        *r = bcd_const_zero;
    else
        *r = log_of_sum_with_root(v, negated(bcd_const_one));
}

void bcd_atanh(const BcdReal* x, BcdReal* r)
{
    const BcdReal v = *x;
    const int order = compare_with_one(magnitude(v));
    if (order > 0) {
        *r = invalid_zero();
        return;
    }
    if (order == 0) {
        // The function is infinite at +-1.
        *r = is_negative(v) ? bcd_const_neg_max : bcd_const_max;
        return;
    }
    hyp_x = v;
    const BcdReal numerator = add(hyp_x, bcd_const_one);
    const BcdReal denominator = add(negated(hyp_x), bcd_const_one);
    *r = half_log_of_quotient(numerator, denominator);
}

void bcd_acsch(const BcdReal* x, BcdReal* r)
{
    if (is_zero(*x)) {
        *r = bcd_const_max;
        return;
    }
    *r = log_of_sum_with_root(quotient(bcd_const_one, *x), bcd_const_one);
}

void bcd_asech(const BcdReal* x, BcdReal* r)
{
    const BcdReal v = *x;
    if (is_zero(v) || is_negative(v)) {
        *r = invalid_zero();
        return;
    }
    const int order = compare_with_one(v);
    if (order > 0)
        *r = invalid_zero();
    else if (order == 0)
        *r = bcd_const_zero;
    else
        *r = log_of_sum_with_root(quotient(bcd_const_one, v), negated(bcd_const_one));
}

void bcd_acoth(const BcdReal* x, BcdReal* r)
{
    const BcdReal v = *x;
    if (compare_with_one(magnitude(v)) <= 0) {
        *r = invalid_zero();
        return;
    }
    hyp_x = v;
    const BcdReal numerator = add(hyp_x, bcd_const_one);
    const BcdReal denominator = add(hyp_x, negated(bcd_const_one));
    *r = half_log_of_quotient(numerator, denominator);
}
