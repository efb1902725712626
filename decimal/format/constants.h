// The read-only data of the decimal library that every layer reads: the named constants and the
// byte tables between packed BCD and binary. All of it is generated static data
// (tools/gen_constants.py); nothing is written.
#pragma once

#include <cstdint>

#include "decimal/format/record.h"

// Named constants, rounded half-up to 58 digits unless noted.
extern const BcdReal bcd_const_zero;  // the canonical zero (32 zero bytes)
extern const BcdReal bcd_const_one;
extern const BcdReal bcd_const_minus_one;
extern const BcdReal bcd_const_two;
extern const BcdReal bcd_const_half;
extern const BcdReal bcd_const_max;       // +9.99...9E+9999, flags = saturated
extern const BcdReal bcd_const_neg_max;   // -9.99...9E+9999, flags = sign + saturated
extern const BcdReal bcd_const_max_e999;  // +9.99...9E+0999
extern const BcdReal bcd_const_sqrt2;
extern const BcdReal bcd_const_pi;
extern const BcdReal bcd_const_two_pi;
extern const BcdReal bcd_const_half_pi;
extern const BcdReal bcd_const_quarter_pi;
extern const BcdReal bcd_const_two_over_pi;
extern const BcdReal bcd_const_deg_to_rad;
extern const BcdReal bcd_const_rad_to_deg;
extern const BcdReal bcd_const_e;
extern const BcdReal bcd_const_ln2;
extern const BcdReal bcd_const_ln10;
extern const BcdReal bcd_const_ln10_e4;  // 10000 ln 10, last digit one unit low
extern const BcdReal bcd_const_sqrt_two_pi;
extern const BcdReal bcd_const_ln_sqrt_two_pi;
extern const BcdReal bcd_const_gamma_limit;  // x with ln Gamma(x) = 10000 ln 10, as stored
extern const BcdReal bcd_const_euler_gamma;
extern const BcdReal bcd_const_sqrt_pi;

// Packed BCD byte 0x00-0x9F -> 0 ... 99 (0 where the low nibble is above 9).
extern const std::uint8_t bcd_to_bin_table[160];
// 0 ... 99 -> packed BCD byte.
extern const std::uint8_t bin_to_bcd_table[100];

// Bounded readers of the byte tables. A normalised record never holds a byte outside a table's
// index range, but a record from outside the library may; such a byte reads as 0 instead of
// reading past the table, so no record can make a routine touch memory it does not own.
inline int bcd_byte_to_bin(std::uint8_t packed)
{
    return packed < sizeof bcd_to_bin_table ? bcd_to_bin_table[packed] : 0;
}
inline std::uint8_t bcd_bin_to_byte(int n)
{
    return n >= 0 && n < static_cast<int>(sizeof bin_to_bcd_table) ? bin_to_bcd_table[n] : 0;
}
