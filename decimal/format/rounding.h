// Shortening a BcdReal to fewer significant digits: rounding to n digits, a short scientific
// text with n digits and a fixed-point text with a given number of fraction digits. Every text
// written here fits in a BcdText (66 characters and NUL). Reentrant: the working storage is
// local.
#pragma once

#include "decimal/format/record.h"

// The largest fraction count that bcd_to_fixed_text writes in fixed-point form: "+0." and 63
// digits fill the 66 characters of the text form.
inline constexpr int bcd_fixed_fraction_max = 63;

// r = x rounded half-up in magnitude to n significant digits; n outside 1 ... 58 is taken as the
// nearest of 1 and 58 (58 leaves x unchanged). A saturated x is returned unchanged; a carry out
// of the exponent +9999 gives 58 nines, exponent +9999, flags holding only x's sign bit. Otherwise
// r keeps x's flags. r may be x.
void bcd_round(const BcdReal* x, int n, BcdReal* r);

// x rounded to n significant digits (n taken into 1 ... 58 as bcd_round does) as the n + 8
// characters sign, d0, '.', d1 ... d(n-1), 'E', exponent sign, four exponent digits, then NUL.
void bcd_to_short_text(const BcdReal* x, int n, BcdText* out);

// x with a fraction digits in fixed-point form: sign ('+' or '-'), the integer digits ("0" below
// 1), and for a > 0 a point and exactly a fraction digits, from x rounded to n = a + e + 1
// significant digits (e the signed exponent of x). When n is below 2 or above 58, or a lies
// outside 0 ... bcd_fixed_fraction_max, the value does not fit and the output is the full text
// form of x (unrounded). At most 66 characters and NUL.
void bcd_to_fixed_text(const BcdReal* x, int a, BcdText* out);
