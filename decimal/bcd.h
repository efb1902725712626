// The decimal type as a number: the one header a program includes. It brings in every public
// header of the library and gives BcdReal its operators, its functions and its stream forms, so
// that decimal arithmetic is written in ordinary notation, mixing BcdReal values and doubles.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "decimal/core/add.h"
#include "decimal/core/compare.h"
#include "decimal/core/divide.h"
#include "decimal/core/multiply.h"
#include "decimal/format/constants.h"
#include "decimal/format/record.h"
#include "decimal/format/rounding.h"
#include "decimal/functions/exp.h"
#include "decimal/functions/hyperbolic.h"
#include "decimal/functions/invtrig.h"
#include "decimal/functions/lgamma.h"
#include "decimal/functions/log.h"
#include "decimal/functions/log10.h"
#include "decimal/functions/pow.h"
#include "decimal/functions/sqrt.h"
#include "decimal/functions/trig.h"

// Every operator and function below is a thin wrapper: a double operand d first becomes the
// temporary D(d) through its "%lg" text, then exactly one record-level routine runs with the
// operands in the order shown (a comparison with a zero operand needs none, see below), and the
// result comes back by value.
//
// A double enters through six significant digits: 0.1 is exactly one tenth, but
// BcdReal(3.14159265358979) is 3.14159 and 1.0 / 3.0 is 0.333333. A full-precision value comes
// from its text: BcdReal("3.14159265358979323846") keeps every digit (bcd_from_string, up to 58).
//
// The operand order decides the rounding of a product and which operand's flags a sum passes on.
// The forms with a double keep these orders: a sum takes D(d) first (x + d, d + x and x += d are
// bcd_add(D(d), x)); x * d and d * x take the BcdReal first, x *= d (as x *= y) the right operand
// first; a difference, a quotient and a comparison take their operands as written, left then
// right. So x += d, x -= d and x /= d give what x = x + d, x = x - d and x = x / d give.
//
// Nothing is checked: division by zero and domain errors give what the routine gives (saturated
// values, the invalid bit). The routines work in the calling thread's own register file, so
// threads may compute at once. The members (constructions, assignments, compound assignments)
// are declared with the record in decimal/format/record.h:
//   BcdReal(d)     bcd_from_double(d)   BcdReal(s)  bcd_from_string(s)  (both explicit)
//   x = y          a copy of y (y named: by reference; y a temporary: by value)
//   x = d          bcd_from_double(d)
//   x += y         bcd_add(y, x)        x += d    bcd_add(D(d), x)
//   x -= y         bcd_sub(x, y)        x -= d    bcd_sub(x, D(d))
//   x *= y         bcd_mul(y, x)        x *= d    bcd_mul(D(d), x)
//   x /= y         bcd_div(x, y)        x /= d    bcd_div(x, D(d))

// -x by bcd_neg: the sign flipped, zero stays unsigned.
inline BcdReal operator-(const BcdReal& x);

// bcd_add(x, y), bcd_add(D(d), x), bcd_add(D(d), y).
inline BcdReal operator+(const BcdReal& x, const BcdReal& y);
BcdReal operator+(const BcdReal& x, double d);
BcdReal operator+(double d, const BcdReal& y);

// bcd_sub(x, y), bcd_sub(x, D(d)), bcd_sub(D(d), y).
inline BcdReal operator-(const BcdReal& x, const BcdReal& y);
BcdReal operator-(const BcdReal& x, double d);
BcdReal operator-(double d, const BcdReal& y);

// bcd_mul(x, y), bcd_mul(x, D(d)), and bcd_mul(y, D(d)) for a double on the left.
inline BcdReal operator*(const BcdReal& x, const BcdReal& y);
BcdReal operator*(const BcdReal& x, double d);
BcdReal operator*(double d, const BcdReal& y);

// The left operand divided by the right: bcd_div(x, y), bcd_div(x, D(d)), bcd_div(D(d), y).
inline BcdReal operator/(const BcdReal& x, const BcdReal& y);
BcdReal operator/(const BcdReal& x, double d);
BcdReal operator/(double d, const BcdReal& y);

// One three-way comparison c = bcd_cmp(left operand, right operand), by truncating subtraction:
// values whose difference flushes to zero compare equal. A double on either side is D(d). Where
// an operand is zero (its first mantissa byte zero) the subtraction returns the other operand or
// its negation, and c is read from that operand's sign without running the routine; for two
// normalised numbers whose flags hold only their signs, c is read from the signs, exponents and
// digits as the subtraction would find it.
inline bool operator>(const BcdReal& x, const BcdReal& y);
bool operator>(const BcdReal& x, double d);
bool operator>(double d, const BcdReal& y);
inline bool operator<(const BcdReal& x, const BcdReal& y);
bool operator<(const BcdReal& x, double d);
bool operator<(double d, const BcdReal& y);
inline bool operator==(const BcdReal& x, const BcdReal& y);
bool operator==(const BcdReal& x, double d);
bool operator==(double d, const BcdReal& y);
inline bool operator>=(const BcdReal& x, const BcdReal& y);
bool operator>=(const BcdReal& x, double d);
bool operator>=(double d, const BcdReal& y);
inline bool operator<=(const BcdReal& x, const BcdReal& y);
bool operator<=(const BcdReal& x, double d);
bool operator<=(double d, const BcdReal& y);
inline bool operator!=(const BcdReal& x, const BcdReal& y);
bool operator!=(const BcdReal& x, double d);
bool operator!=(double d, const BcdReal& y);

// bcd_abs, bcd_sqrt, bcd_sin and bcd_cos (radians), bcd_exp, bcd_log (natural) of x.
inline BcdReal fabs(const BcdReal& x);
BcdReal sqrt(const BcdReal& x);
BcdReal sin(const BcdReal& x);
BcdReal cos(const BcdReal& x);
BcdReal exp(const BcdReal& x);
BcdReal log(const BcdReal& x);
// x to the power d: bcd_pow(x, D(d)); the exponent enters through "%lg" (1.0/3.0 is 0.333333).
BcdReal pow(const BcdReal& x, double d);

// The double that "%lf" reads from x's text form.
double bcd_to_double(const BcdReal& x);

// The 66 characters of x's text form (bcd_to_text), as the stream insertion writes them.
std::string to_string(const BcdReal& x);

// Writes the 66 characters of x's text form, nothing else (no line end).
std::ostream& operator<<(std::ostream& out, const BcdReal& x);

// Reads one white-space-delimited word of any length and stores the value of its longest leading
// run of "+-.0123456789eE" (bcd_from_string's rule; zero when the run holds no significant digit).
// The whole word is consumed; a very long word keeps its magnitude (surplus digits are dropped but
// keep their places, the exponent field is read whole). At the end of input, before any word, x is
// left unchanged and the stream is failed (failbit and eofbit).
std::istream& operator>>(std::istream& in, BcdReal& x);

// The forms on two records, the comparisons and fabs, inline: each is one routine call (or, for a
// comparison, a look at the operands' fields where these decide it).
namespace bcd_value {

// The record of routine(x, y) (or routine(x)) written into a fresh zero temporary.
inline BcdReal result(void (*routine)(const BcdReal*, const BcdReal*, BcdReal*), const BcdReal& x, const BcdReal& y)
{
    BcdReal r;
    routine(&x, &y, &r);
    return r;
}

inline BcdReal result(void (*routine)(const BcdReal*, BcdReal*), const BcdReal& x)
{
    BcdReal r;
    routine(&x, &r);
    return r;
}

// bcd_cmp(x, y) for two records whose first mantissa bytes are not zero (bcd.cpp).
int nonzero_compare(const BcdReal& x, const BcdReal& y);

// bcd_cmp(x, y). The subtraction returns x itself when y's first mantissa byte is zero (y counts as
// zero) and y negated when x's is, so the comparison is then that operand's sign, read from its
// bytes; two such operands compare equal.
inline int compare(const BcdReal& x, const BcdReal& y)
{
    if (y.mantissa[0] == 0) return x.mantissa[0] == 0 ? 0 : x.flags & bcd_flag_sign ? -1 : 1;
    if (x.mantissa[0] == 0) return y.flags & bcd_flag_sign ? 1 : -1;
    return nonzero_compare(x, y);
}

}  // namespace bcd_value

inline BcdReal operator-(const BcdReal& x) { return bcd_value::result(bcd_neg, x); }
inline BcdReal operator+(const BcdReal& x, const BcdReal& y) { return bcd_value::result(bcd_add, x, y); }
inline BcdReal operator-(const BcdReal& x, const BcdReal& y) { return bcd_value::result(bcd_sub, x, y); }
inline BcdReal operator*(const BcdReal& x, const BcdReal& y) { return bcd_value::result(bcd_mul, x, y); }
inline BcdReal operator/(const BcdReal& x, const BcdReal& y) { return bcd_value::result(bcd_div, x, y); }
inline bool operator>(const BcdReal& x, const BcdReal& y) { return bcd_value::compare(x, y) > 0; }
inline bool operator<(const BcdReal& x, const BcdReal& y) { return bcd_value::compare(x, y) < 0; }
inline bool operator==(const BcdReal& x, const BcdReal& y) { return bcd_value::compare(x, y) == 0; }
inline bool operator>=(const BcdReal& x, const BcdReal& y) { return bcd_value::compare(x, y) >= 0; }
inline bool operator<=(const BcdReal& x, const BcdReal& y) { return bcd_value::compare(x, y) <= 0; }
inline bool operator!=(const BcdReal& x, const BcdReal& y) { return bcd_value::compare(x, y) != 0; }
inline BcdReal fabs(const BcdReal& x) { return bcd_value::result(bcd_abs, x); }
