// Cosecant, secant and cotangent as 1 divided by the sine, cosine and tangent, and |sin a| as
// sqrt(t / (1/t + t)) from t = tan a.
// Method: the register-level sine, cosine or tangent, then one quotient (and for |sin| a sum, a
//   quotient and a square root).
// Accuracy: that of the function, less about one digit for the quotient.
// Special cases: csc 0 and cot 0 (a zero argument) and sec of a computed cosine of zero give
//   bcd_const_max; a zero sine or tangent from a nonzero argument gives the division-by-zero
//   result.
#include "decimal/functions/trig_reciprocal.h"

#include "decimal/core/add.h"
#include "decimal/core/divide.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/format/record_fields.h"
#include "decimal/functions/core_steps.h"
#include "decimal/functions/function_cores.h"

using bcd_step::is_zero;
using bcd_step::load_add;
using bcd_step::load_div;
using bcd_step::load_sqrt;

namespace {

// R = 1 / R; a zero R gives the division-by-zero result.
void reciprocal_of_result() { load_div(bcd_reg_r, bcd_const_one); }

}  // namespace

void bcd_csc(const BcdReal* a, BcdReal* r)
{
    if (is_zero(*a)) {
        *r = bcd_const_max;
        return;
    }
    bcd_reg_a = *a;
    bcd_sin_core();
    reciprocal_of_result();
    *r = bcd_reg_r;
}

void bcd_sec(const BcdReal* a, BcdReal* r)
{
    bcd_reg_a = *a;
    bcd_cos_core();
    if (is_zero(bcd_reg_r)) {
        *r = bcd_const_max;
        return;
    }
    reciprocal_of_result();
    *r = bcd_reg_r;
}

void bcd_cot(const BcdReal* a, BcdReal* r)
{
    if (is_zero(*a)) {
        *r = bcd_const_max;
        return;
    }
    bcd_reg_a = *a;
    bcd_tan_core();
    reciprocal_of_result();
    *r = bcd_reg_r;
}

void bcd_abs_sin(const BcdReal* a, BcdReal* r)
{
    bcd_reg_a = *a;
    bcd_tan_core();
    bcd_reg_t1 = bcd_reg_r;  // t
    reciprocal_of_result();
    load_add(bcd_reg_r, bcd_reg_t1);  // 1/t + t
    load_div(bcd_reg_r, bcd_reg_t1);  // t / (1/t + t)
    load_sqrt(bcd_reg_r);
    *r = bcd_reg_r;
}
