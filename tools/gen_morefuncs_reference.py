#!/usr/bin/env python3
"""Generates tests/fixtures/reference/invtrig_hyper_lgamma.txt: high-precision values of the
inverse circular, hyperbolic, inverse hyperbolic, decimal logarithm, power of ten and log-gamma
functions at test arguments chosen to cover every path of the decimal routines.

Usage:   python3 tools/gen_morefuncs_reference.py > tests/fixtures/reference/invtrig_hyper_lgamma.txt
Needs:   Python 3 with mpmath (Debian: apt-get install -y python3-mpmath).

Each line is "OP ARG [ARG] -> VALUE DIGITS": VALUE is the exact function value at the decimal
argument(s), to 66 significant digits; DIGITS is how many leading significant digits the decimal
routine must get right there, from the accuracy its method promises (57 where it keeps the full
58 digits up to a few units of the last, fewer where the formula cancels or the series is short).
The arguments are exact decimals, so running the script again prints the same file.
"""
import mpmath

mpmath.mp.dps = 120
OUT_DIGITS = 66

mpf = mpmath.mpf


def lgamma(x):
    return mpmath.loggamma(x)


def polar_angle(p, q):
    angle = mpmath.atan2(q, p)
    return angle + 2 * mpmath.pi if angle < 0 else angle


FUNCTIONS = {
    "atan": mpmath.atan,
    "acot": lambda x: mpmath.pi / 2 - mpmath.atan(x),
    "asin": mpmath.asin,
    "acos": mpmath.acos,
    "acsc": lambda x: mpmath.asin(1 / x),
    "asec": lambda x: mpmath.pi / 2 - mpmath.asin(1 / x),
    "polar_angle": polar_angle,
    "hypot": lambda a, b: mpmath.sqrt(a * a + b * b),
    "sinh": mpmath.sinh,
    "cosh": mpmath.cosh,
    "tanh": mpmath.tanh,
    "coth": mpmath.coth,
    "csch": mpmath.csch,
    "sech": mpmath.sech,
    "asinh": mpmath.asinh,
    "acosh": mpmath.acosh,
    "atanh": mpmath.atanh,
    "acsch": lambda x: mpmath.asinh(1 / x),
    "asech": lambda x: mpmath.acosh(1 / x),
    "acoth": lambda x: mpmath.atanh(1 / x),
    "log10": mpmath.log10,
    "pow10": lambda x: mpf(10) ** x,
    "lgamma": lgamma,
}

# (op, arguments, digits). The comment after a group names the paths it covers.
CASES = [
    # atan: identity below 1e-57, series below 0.01, pseudo-division up to 10, and the reciprocal
    # 1/x for |x| >= 10 feeding each of those; negative arguments on each.
    ("atan", ["1e-60"], 57),
    ("atan", ["-3.3e-58"], 57),
    ("atan", ["4.2e-40"], 57),
    ("atan", ["0.005"], 57),
    ("atan", ["-0.00999"], 57),
    ("atan", ["0.01"], 57),
    ("atan", ["0.0123456789"], 57),
    ("atan", ["0.5"], 57),
    ("atan", ["1"], 57),
    ("atan", ["-2.718281828"], 57),
    ("atan", ["9.99"], 57),
    ("atan", ["10"], 57),
    ("atan", ["-150"], 57),
    ("atan", ["12345.678"], 57),
    ("atan", ["1e30"], 57),
    ("atan", ["7e57"], 57),
    ("acot", ["0.7"], 57),
    ("acot", ["-2"], 56),
    ("acot", ["1e-5"], 57),
    ("acot", ["250"], 54),
    # asin: atan(x / sqrt(1 - x^2)); digits go in 1 - x^2 as |x| nears 1.
    ("asin", ["1e-40"], 57),
    ("asin", ["0.001"], 57),
    ("asin", ["-0.3"], 57),
    ("asin", ["0.5"], 56),
    ("asin", ["0.9"], 56),
    ("asin", ["-0.999999"], 53),
    ("acos", ["0.5"], 56),
    ("acos", ["-0.8"], 56),
    ("acos", ["0.1"], 56),
    ("acsc", ["2"], 56),
    ("acsc", ["-5"], 56),
    ("acsc", ["1.5"], 56),
    ("asec", ["2"], 56),
    ("asec", ["-3"], 56),
    ("asec", ["1.25"], 56),
    # polar angle in every quadrant and on the axes.
    ("polar_angle", ["1", "1"], 57),
    ("polar_angle", ["-1", "1"], 57),
    ("polar_angle", ["-1", "-1"], 57),
    ("polar_angle", ["1", "-1"], 57),
    ("polar_angle", ["3", "4"], 57),
    ("polar_angle", ["-2", "0.5"], 57),
    ("polar_angle", ["0.25", "-7"], 57),
    ("polar_angle", ["0", "2"], 57),
    ("polar_angle", ["0", "-2"], 57),
    ("polar_angle", ["-5", "0"], 57),
    ("hypot", ["3", "4"], 57),
    ("hypot", ["1", "1"], 57),
    ("hypot", ["1e-20", "3e-20"], 57),
    ("hypot", ["2.5", "-7.1"], 57),
    # sinh, cosh, tanh and their reciprocals: moderate, large and small arguments (small ones
    # lose the digits that e^x - e^-x cancels).
    ("sinh", ["1"], 56),
    ("sinh", ["-2.5"], 56),
    ("sinh", ["0.001"], 53),
    ("sinh", ["30"], 56),
    ("sinh", ["-100"], 56),
    ("cosh", ["1"], 56),
    ("cosh", ["-3"], 56),
    ("cosh", ["50"], 56),
    ("cosh", ["0.001"], 56),
    ("tanh", ["0.5"], 56),
    ("tanh", ["-1"], 56),
    ("tanh", ["10"], 56),
    ("tanh", ["0.01"], 54),
    ("coth", ["2"], 56),
    ("coth", ["-0.5"], 56),
    ("csch", ["1"], 56),
    ("csch", ["-3"], 56),
    ("sech", ["2"], 56),
    ("sech", ["-0.25"], 56),
    # inverse hyperbolic functions: ln of the algebraic forms; negative asinh cancels in
    # x + sqrt(x^2 + 1), the others lose digits next to their boundaries.
    ("asinh", ["1"], 56),
    ("asinh", ["0.5"], 56),
    ("asinh", ["10"], 56),
    ("asinh", ["1e10"], 56),
    ("asinh", ["-2"], 55),
    ("acosh", ["2"], 56),
    ("acosh", ["1.5"], 56),
    ("acosh", ["100"], 56),
    ("acosh", ["1.0001"], 53),
    ("atanh", ["0.5"], 56),
    ("atanh", ["-0.9"], 55),
    ("atanh", ["0.1"], 55),
    ("atanh", ["0.999"], 53),
    ("acsch", ["2"], 56),
    ("acsch", ["-0.5"], 55),
    ("asech", ["0.5"], 56),
    ("asech", ["0.9"], 55),
    ("acoth", ["2"], 56),
    ("acoth", ["-3"], 55),
    ("acoth", ["1.01"], 54),
    # decimal logarithm on both paths of the logarithm and far exponents; powers of ten of both
    # signs and fractional exponents.
    ("log10", ["2"], 57),
    ("log10", ["0.5"], 57),
    ("log10", ["12345.678"], 57),
    ("log10", ["7e-300"], 57),
    ("log10", ["1.05"], 56),
    ("pow10", ["0.5"], 56),
    ("pow10", ["-2.5"], 56),
    ("pow10", ["3.3"], 56),
    ("pow10", ["100.25"], 54),
    ("pow10", ["-0.001"], 56),
    # lgamma: the full 58 digits from x = 35 on; 47 at x = 20 and 30 at x = 10 as the series allows.
    ("lgamma", ["10"], 29),
    ("lgamma", ["20"], 46),
    ("lgamma", ["35"], 56),
    ("lgamma", ["50"], 56),
    ("lgamma", ["100"], 56),
    ("lgamma", ["1000"], 56),
    ("lgamma", ["123456.789"], 56),
]


def main():
    print("# Generated by tools/gen_morefuncs_reference.py "
          "(python3 tools/gen_morefuncs_reference.py > tests/fixtures/reference/invtrig_hyper_lgamma.txt).")
    print("# OP ARG [ARG] -> VALUE DIGITS: VALUE to %d significant digits (mpmath); DIGITS leading" % OUT_DIGITS)
    print("# significant digits the decimal routine must match.")
    for op, args, digits in CASES:
        value = FUNCTIONS[op](*[mpf(a) for a in args])
        text = mpmath.nstr(value, OUT_DIGITS, min_fixed=1, max_fixed=0, strip_zeros=False)
        print("%s %s -> %s %d" % (op, " ".join(args), text, digits))


if __name__ == "__main__":
    main()
