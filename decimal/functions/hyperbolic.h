// Hyperbolic functions of the decimal type and their inverses, each evaluated straight from its
// defining formula over the exponential, the natural logarithm and the square root. Everything
// works in the calling thread's core registers.
#pragma once

#include "decimal/format/record.h"

// r = sinh x = 0.5 * ((-e^-x) + e^x) (A <- x, bcd_sinh_core, r <- R). r may be x.
void bcd_sinh(const BcdReal* x, BcdReal* r);
// r = cosh x = (e^-x + e^x) * 0.5.
void bcd_cosh(const BcdReal* x, BcdReal* r);
// r = tanh x = (e^x + (-e^-x)) / (e^-x + e^x); once the sum saturates or reaches the exponent
// +9999 the result is 1 with x's sign.
void bcd_tanh(const BcdReal* x, BcdReal* r);

// r = 1 / tanh x, 1 / sinh x, 1 / cosh x; coth 0 and csch 0 are bcd_const_max.
void bcd_coth(const BcdReal* x, BcdReal* r);
void bcd_csch(const BcdReal* x, BcdReal* r);
void bcd_sech(const BcdReal* x, BcdReal* r);

// r = asinh x = ln(x + sqrt(x*x + 1)). For x <= about -10^29 the sum cancels to zero and the result
// is the logarithm's -max.
void bcd_asinh(const BcdReal* x, BcdReal* r);
// r = acosh x = ln(x + sqrt(x*x + (-1))); x < 1 gives zero with invalid, x = 1 zero.
void bcd_acosh(const BcdReal* x, BcdReal* r);
// r = atanh x = ln((x + 1) / ((-x) + 1)) * 0.5; |x| > 1 gives zero with invalid, x = +-1 gives
// bcd_const_max / bcd_const_neg_max by x's sign.
void bcd_atanh(const BcdReal* x, BcdReal* r);
// r = acsch x = ln(L + sqrt(L*L + 1)) with L = 1/x; x = 0 gives bcd_const_max.
void bcd_acsch(const BcdReal* x, BcdReal* r);
// r = asech x = ln(L + sqrt(L*L + (-1))) with L = 1/x; x <= 0 or x > 1 gives zero with invalid,
// x = 1 zero.
void bcd_asech(const BcdReal* x, BcdReal* r);
// r = acoth x = ln((x + 1) / (x + (-1))) * 0.5; |x| <= 1 gives zero with invalid.
void bcd_acoth(const BcdReal* x, BcdReal* r);
