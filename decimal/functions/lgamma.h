// The natural logarithm of the gamma function of the decimal type, by Stirling's asymptotic
// series with a stored table of its coefficients (decimal/functions/lgamma_series.h). Works in
// the core registers; not reentrant.
#pragma once

#include "decimal/format/record.h"

// r = ln Gamma(x) for x > 0 (A <- x, bcd_lgamma_core, r <- R). No domain test is made. Good to
// about 58 digits from x = 35 on, 47 at x = 20, 30 at x = 10; meaningless for small x. r may be x.
void bcd_lgamma(const BcdReal* x, BcdReal* r);
// R = ln Gamma(A), also left in A. Overwrites what bcd_log_core overwrites and the multiples; keeps
// x, the partial sums and 1/x^2 in storage of its own.
void bcd_lgamma_core();
