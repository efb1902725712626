// Exact companions of the decimal arithmetic: the neighbours of a record one unit of the 58th
// digit away, the exact error of a sum and of a product as a second record, and the exact sign
// of a product against a third value. Every routine keeps its working storage in locals.
#pragma once

#include "decimal/format/record.h"

// True when a is a number these routines take: no saturated or invalid bit, every nibble a
// decimal digit, and either a leading digit d0 != 0 or byte 3 zero (the value zero).
bool bcd_is_finite_number(const BcdReal* a);

// r = a with its magnitude raised by one unit of the 58th digit (the sign kept): 9.99...9E+e
// gives 1.0E+(e+1); zero gives +1.0E-9999; a magnitude of 9.99...9E+9999 or a record that is not
// a finite number gives bcd_const_max / bcd_const_neg_max (saturated) of its sign.
void bcd_next_away(const BcdReal* a, BcdReal* r);
// r = a with its magnitude lowered by one unit of the 58th digit (the sign kept): 1.0E+e gives
// 9.99...9E+(e-1); 1.0E-9999 and zero give the canonical zero; a record that is not a finite
// number gives the canonical zero.
void bcd_next_toward_zero(const BcdReal* a, BcdReal* r);

// r = a x 10^k exactly (the mantissa unchanged, the exponent moved by k). Returns false, and
// writes bcd_const_max / bcd_const_neg_max or the canonical zero, when the exponent would leave
// +-9999 or a is not a finite number; a zero a gives zero and true.
bool bcd_scale_pow10(const BcdReal* a, int k, BcdReal* r);
