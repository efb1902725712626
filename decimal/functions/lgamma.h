// The natural logarithm of the gamma function of the decimal type, by Stirling's asymptotic
// series with a stored table of its coefficients. Works in the calling thread's core registers.
#pragma once

#include "decimal/format/record.h"

// r = ln Gamma(x) for x > 0 (A <- x, bcd_lgamma_core, r <- R). No domain test is made. Good to
// about 58 digits from x = 35 on, 47 at x = 20, 30 at x = 10; meaningless for small x. r may be x.
void bcd_lgamma(const BcdReal* x, BcdReal* r);
