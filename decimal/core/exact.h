// Exact companions of the decimal arithmetic: the neighbours of a record one unit of the 58th
// digit away, exact scaling by powers of ten, the exact error of a sum and of a product as a second
// record, the exact sign of a product against a third value, and limb values, whose sums and
// products split exactly. Every routine keeps its working storage in locals.
#pragma once

#include <cstdint>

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

// r = k x 10^e exactly (k has at most 20 digits), negative when `negative`. Returns false, and
// writes bcd_const_max or zero, when the value's exponent lies beyond +9999 or below -9999.
bool bcd_from_scaled_integer(std::uint64_t k, int e, bool negative, BcdReal* r);

// sum + err = a + b exactly, where sum is the library's own truncated sum (the bytes bcd_add
// writes) and err a second record. Returns true when that holds; false, with err zero, when an
// operand is not a finite number, when the sum left the range (sum saturated), or when err would
// lie below 1E-9999 (possible only for operands below about 1E-9942). sum may be a or b; err
// must be a record of its own.
bool bcd_two_sum(const BcdReal* a, const BcdReal* b, BcdReal* sum, BcdReal* err);

// hi + lo = a x b exactly, where hi is the exact product rounded half-up to 58 digits (the bytes
// bcd_mul writes, except in its rare tail case, where bcd_mul's product is one unit of the 58th
// digit lower) and lo the remainder, |lo| <= half a unit of hi's last digit. Returns true when
// that holds; false when an operand is not a finite number or hi leaves the range (hi then
// bcd_const_max / bcd_const_neg_max, or zero below the range, and lo zero), or lo would lie
// below 1E-9999 (lo then zero). hi and lo must be records of their own; either may be a or b.
bool bcd_two_product(const BcdReal* a, const BcdReal* b, BcdReal* hi, BcdReal* lo);

// The sign of a x b - c, exactly: -1, 0 or +1. Records that are not finite numbers give 0 (no
// order); use bcd_is_finite_number first.
int bcd_product_compare(const BcdReal* a, const BcdReal* b, const BcdReal* c);

// A decimal value of nine base-10^8 limbs, the working form of compensated evaluation: value =
// (-1)^negative x sum limb[i] 10^(8 (i + scale)), limb[8] != 0 unless the value is zero (then every
// limb and the scale are 0). Every record is one exactly; its sums and products split exactly into
// two such values at limb boundaries, with no exponent range of their own (the scale is a 32-bit
// count of limbs).
struct BcdLimbValue {
    std::uint64_t limb[9] = {};  // least significant first, each below 10^8
    std::int32_t scale = 0;
    bool negative = false;
};

// The record a (a finite number, bcd_is_finite_number) as a limb value, exactly.
BcdLimbValue bcd_limb_value(const BcdReal* a);

// sum + err = a + b exactly: sum is a + b truncated towards zero to its first nine limbs (or a
// itself when b lies wholly below a's last limb, and then err = b), |err| below one unit of sum's
// last limb, so below 10^-64 |sum|. sum and err must not be a or b.
void bcd_limb_two_sum(const BcdLimbValue& a, const BcdLimbValue& b, BcdLimbValue* sum, BcdLimbValue* err);

// hi + lo = a x b exactly: hi is the product truncated towards zero to its first nine limbs, lo the
// rest, below one unit of hi's last limb (10^-64 |hi|). hi and lo must not be a or b.
void bcd_limb_two_product(const BcdLimbValue& a, const BcdLimbValue& b, BcdLimbValue* hi, BcdLimbValue* lo);

// r = a rounded half-up to 58 digits, and rest = a - r exactly. Returns false when r's exponent
// would leave +-9999: above the range r is bcd_const_max / bcd_const_neg_max and rest zero (not
// exact); below it r is zero and rest = a (still exact).
bool bcd_limb_round(const BcdLimbValue& a, BcdReal* r, BcdLimbValue* rest);
