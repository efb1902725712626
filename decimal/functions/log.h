// Natural logarithm of the decimal type and the decimal exponent of a record. The logarithm works
// in the calling thread's core registers; bcd_exponent touches only its own records.
#pragma once

#include "decimal/format/record.h"

// r = ln x (A <- x, bcd_log_core, r <- R). x < 0 (a zero carrying the sign flag included) gives
// zero with invalid, x = 0 gives bcd_const_neg_max, x = 1 gives zero exactly. r may be x.
void bcd_log(const BcdReal* x, BcdReal* r);

// r = the decimal exponent n of x = m 10^n (1 <= m < 10) as an integer record: zero when n is 0,
// negative when x's exponent is negative (1.5E-0003 gives -3). r may be x.
void bcd_exponent(const BcdReal* x, BcdReal* r);
