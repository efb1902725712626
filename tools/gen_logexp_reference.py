#!/usr/bin/env python3
"""Generates tests/fixtures/reference/log_exp_pow.txt: high-precision values of the natural
logarithm, the exponential and the power at test arguments that cover every path of the decimal
routines, each with the error the routine may make there.

Usage:   python3 tools/gen_logexp_reference.py > tests/fixtures/reference/log_exp_pow.txt
Needs:   Python 3 with mpmath (Debian: apt-get install -y python3-mpmath).

Each line is "OP ARG [ARG] -> VALUE ULPS": VALUE is the exact function value at the decimal
argument(s) to 66 significant digits; ULPS is the largest error allowed, in units of the 58th
significant digit of VALUE, summed from the error terms of the method on the argument's path
(below). The arguments are exact decimals of at most 58 digits, so running the script again prints
the same file.
"""
import decimal
from decimal import Decimal

import mpmath

mpmath.mp.dps = 140
decimal.getcontext().prec = 200  # every argument is read and scaled exactly
OUT_DIGITS = 66
DIGITS = 58

mpf = mpmath.mpf
LN10 = mpmath.log(10)
LN10_STORED = mpf(mpmath.nstr(LN10, DIGITS, strip_zeros=False))  # the 58-digit constant


def exact(word):
    """The argument as an mpf, after checking that a 58-digit record holds it exactly."""
    digits = Decimal(word).normalize().as_tuple().digits
    assert len(digits) <= DIGITS, word
    return mpf(word)


def ulp(value):
    """The weight of the 58th significant digit of a non-zero value."""
    return mpf(10) ** (int(mpmath.floor(mpmath.log10(abs(value)))) - (DIGITS - 1))


def split(word):
    """The positive decimal `word` as (m, n, d0d1): x = m 10^n, 1 <= m < 10, d0d1 its first two
    digits, all read exactly."""
    sign, digits, exponent = Decimal(word).normalize().as_tuple()
    assert sign == 0 and digits[0] != 0, word
    n = exponent + len(digits) - 1
    m = mpf(str(Decimal(word).scaleb(-n)))
    lead = 10 * digits[0] + (digits[1] if len(digits) > 1 else 0)
    return m, n, lead


def log_error(word):
    """Bound on |computed ln x - ln x| for x > 0.

    k ln 10 carries the stored constant's error k (ln 10 - stored) and half a unit of its rounding;
    the pseudo-division (1.1 <= m < 9.9, t = m/10) leaves 1 - T < 1e-58 and cuts acc to 58 digits;
    the series (t = m or m/10 next to 1) drops the tail from 2 z^35/35 on, below
    2 z^35/(35 (1 - z^2)), and rounds some 20 times, worth about 6 units of ln t; the final addition
    truncates once more.
    """
    m, n, lead = split(word)
    t = m if lead < 11 else m / 10
    k = n if lead < 11 else n + 1
    error = 0
    s = k * LN10
    if k != 0:
        error += abs(k) * abs(LN10 - LN10_STORED) + ulp(s) / 2
    ln_t = mpmath.log(t)
    if ln_t != 0:
        if lead < 11 or lead >= 99:
            z = (1 - t) / (1 + t)
            error += 2 * abs(z) ** 35 / (35 * (1 - z * z)) + 6 * ulp(ln_t)
        else:
            error += mpf(10) ** -58 + ulp(ln_t)
    result = s + ln_t
    return error + ulp(result)


def exp_relative_error(x):
    """Bound on the relative error of e^x.

    q = |x| / ln 10 is off by up to a unit of its last digit (the division truncates when the
    mantissa of |x| is below that of ln 10), which r = frac(q) ln 10 takes on 2.31 times, together
    with k (ln 10 - stored) and half a unit of r's rounding; the pseudo-multiplication leaves up to
    1e-58 of r and truncates its shifted copies, together below 1.5e-58 of P.
    """
    if x == 0:
        return mpf(0)
    q = abs(x) / LN10_STORED
    k = int(mpmath.floor(q))
    r = abs(x) - k * LN10
    error = mpf("2.31") * ulp(q) + k * abs(LN10 - LN10_STORED) + mpf("1.5e-58")
    if r != 0:
        error += ulp(r) / 2
    return error


def ulps_of(value, relative, extra):
    """Relative error `relative` of `value` in units of its 58th digit, plus `extra` units."""
    m = abs(value) / ulp(value) / mpf(10) ** (DIGITS - 1)
    return int(mpmath.ceil(relative * m * mpf(10) ** (DIGITS - 1) + extra))


def log_case(word):
    x = exact(word)
    value = mpmath.log(x)
    return value, int(mpmath.ceil(log_error(word) / ulp(value)))


def exp_case(word):
    x = exact(word)
    value = mpmath.exp(x)
    # Final rounding half a unit; the reciprocal of a negative argument one more.
    return value, ulps_of(value, exp_relative_error(x), mpf("0.5") + (1 if x < 0 else 0))


def pow_case(base_word, exponent_word):
    x, y = exact(base_word), exact(exponent_word)
    magnitude = abs(x) ** y
    value = -magnitude if x < 0 and int(y) % 2 == 1 else magnitude
    p = y * mpmath.log(abs(x))
    error_p = abs(y) * (log_error(base_word.lstrip("-")) if abs(x) != 1 else 0) + (ulp(p) / 2 if p != 0 else 0)
    relative = error_p + exp_relative_error(p)
    return value, ulps_of(value, relative, mpf("0.5") + (1 if p < 0 else 0))


# Arguments by path. The exact special values (ln 1, e^0, saturation, the powers of zero, ...) are
# checked bit for bit by the tests themselves.
LOG = [
    # pseudo-division with k = 0 (0.11 <= x < 0.99): acc alone
    "0.5", "0.11", "0.3", "0.9899999999",
    "0.1234567890123456789012345678901234567890123456789012345678",
    # pseudo-division with k = n + 1 != 0, from the cancelling k = 1 to the largest exponents
    "1.1", "2", "5", "9.899999999999999999999999999999999999999999999999999999999",
    "35000000000", "7.25e-20", "2.5e1234", "1.5e999", "4.5e1999", "3e-1000", "6.6e-1001",
    "2e-2000", "5.5e-9000", "4.2e-9999", "9.8e9999", "5e9999",
    # series with t = m (m < 1.1, k = n): next to 1, halfway, and at the top of the range
    "1.000000000000000000000000000001", "1.000000000000000000000000000000000000000000000000000000001",
    "1.0000001e-50", "1.05", "1.099999999999999999999999999999999999999999999999999999999",
    "1.0000001e7", "1.05e-1000", "1.01e9999", "1e-9999",
    # series with t = m/10 (m >= 9.9, k = n + 1)
    "9.9", "0.99", "0.999999", "9.999999999999999999999999999999999999999999999999999999999",
    "9.95e999", "9.9e4999", "9.95e-1000", "9.9e-9999",
    "9.999999999999999999999999999999999999999999999999999999999e9999",
]

EXP = [
    # digits of r beyond the 66th place, or below the last row
    "1e-100", "3e-66", "-3e-66", "1e-60", "1.5e-58",
    # tiny, moderate and negative arguments (k = 0 and small k)
    "1e-30", "-1e-30", "2.5e-12", "0.5", "1", "-1", "2", "-2.5", "10", "-10", "57.5", "123.456",
    # r next to ln 10 and next to 0 (q just below and above an integer)
    "2.302585092994045684017991454684364207601101488628772976032",
    "2.302585092994045684017991454684364207601101488628772976034",
    "0.6931471805599453094172321214581765680755001343602552541206",
    # large k, up to the exponent 9999
    "1000", "-1000", "5000.123456789", "-23020", "23025", "23025.85",
]

POW = [
    ("2", "0.5"), ("7", "0.3333333333333333333333333333333333333333333333333333333333"),
    ("1.5", "100"), ("0.5", "-10"), ("10", "0.5"), ("9.9", "2"), ("2", "1e-30"),
    ("1.0000001", "10000000"), ("123.456", "-7.89"), ("0.999", "123456"), ("3e-50", "-0.75"),
    ("2", "33218"),
    # negative bases with integer exponents: the sign from the units digit
    ("-2", "3"), ("-2", "2"), ("-3", "5"), ("-1.5", "-3"),
]


def fmt(value):
    return mpmath.nstr(value, OUT_DIGITS, strip_zeros=False, min_fixed=0, max_fixed=0)


def main():
    print("# Generated by tools/gen_logexp_reference.py "
          "(python3 tools/gen_logexp_reference.py > tests/fixtures/reference/log_exp_pow.txt).")
    print("# OP ARG [ARG] -> VALUE ULPS: VALUE to %d significant digits (mpmath); ULPS the error" % OUT_DIGITS)
    print("# allowed, in units of VALUE's 58th significant digit.")
    for word in LOG:
        value, tolerance = log_case(word)
        print("log %s -> %s %d" % (word, fmt(value), tolerance))
    for word in EXP:
        value, tolerance = exp_case(word)
        print("exp %s -> %s %d" % (word, fmt(value), tolerance))
    for base, exponent in POW:
        value, tolerance = pow_case(base, exponent)
        print("pow %s %s -> %s %d" % (base, exponent, fmt(value), tolerance))


if __name__ == "__main__":
    main()
