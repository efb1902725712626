// Decimal logarithm and power of ten of BcdReal values.
// Method: log10 x = ln x / ln 10, one division after the natural logarithm; 10^x = e^(x ln 10),
//   one multiplication before the exponential, with the range settled first by a comparison
//   against 10000 ln 10 so that no product beyond the exponential's range is formed.
// Accuracy: that of the logarithm and the exponential plus one rounding (log10 1000 = 3 and
//   10^2 = 100 come out exact).
// Special cases: log10 0 = -max, log10 of a negative number is zero with invalid (passed on from
//   the logarithm); 10^(+max) = +max, 10^(-max) = 0, 10^0 = 1.
#include "decimal/functions/log10.h"

#include "decimal/core/compare.h"
#include "decimal/core/divide.h"
#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/functions/exp.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/log.h"

void bcd_log10(const BcdReal* x, BcdReal* r)
{
    bcd_reg_a = *x;
    bcd_log_core();
    const BcdReal l = bcd_reg_r;
    if (l.flags & (bcd_flag_saturated | bcd_flag_invalid)) {
        *r = l;
        return;
    }
    bcd_reg_a = bcd_const_ln10;
    bcd_reg_b = l;
    bcd_div_core();
    *r = bcd_reg_r;
}

void bcd_pow10(const BcdReal* x, BcdReal* r)
{
    const BcdReal v = *x;
    if (v.flags & bcd_flag_saturated) {
        *r = (v.flags & bcd_flag_sign) ? bcd_const_zero : bcd_const_max;
        return;
    }
    bcd_reg_a = v;
    bcd_reg_b = bcd_const_ln10_e4;
    if (bcd_cmp_core() >= 0) {
        *r = bcd_const_max;
        return;
    }
    bcd_reg_a = v;
    bcd_reg_b = bcd_const_ln10;
    bcd_mul_core();
    bcd_reg_a = bcd_reg_r;
    bcd_exp_core();
    *r = bcd_reg_r;
}
