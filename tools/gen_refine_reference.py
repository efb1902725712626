#!/usr/bin/env python3
# Roots of the refinement tests' polynomials, to 150 significant digits, for the polynomial exactly as
# the program reads it. Needs Python 3 with mpmath (on Debian: apt-get install -y python3-mpmath).
#
#     python3 tools/gen_refine_reference.py > tests/fixtures/reference/refine_roots.txt
#
# A polynomial is given either by its roots (exact decimals, complex pairs as real quadratics, with
# multiplicities), whose coefficients are expanded exactly and must fit in 58 digits, so the listed
# roots are the exact roots of what is read; or by coefficient words, whose roots mpmath finds at
# 300 digits and polishes by Newton's method on the exact coefficients. Each polynomial carries the
# number of correct digits the test demands of every refined root (relative to its modulus): 57 for
# simple, well-separated roots, 58 where the roots are exact decimals of 58 digits or fewer.
from fractions import Fraction
import random

import mpmath

from gen_poly_reference import expand, word

mpmath.mp.dps = 300
DIGITS = 150


def real(root, times=1):
    return [([Fraction(1), -Fraction(root)], (mpmath.mpf(root), mpmath.mpf(0)))] * times


def pair(re, im, times=1):
    """x^2 - 2 re x + re^2 + im^2: the roots re +- i im."""
    re, im = Fraction(re), Fraction(im)
    factor = [Fraction(1), -2 * re, re * re + im * im]
    roots = [(mpmath.mpf(re.numerator) / re.denominator, s * mpmath.mpf(im.numerator) / im.denominator)
             for s in (1, -1)]
    return [(factor, roots[0]), (None, roots[1])] * times


def from_roots(*groups):
    entries = [e for g in groups for e in g]
    coefficients = expand([f for f, _ in entries if f is not None])
    return [word(c) for c in coefficients], [r for _, r in entries]


def random_coefficients(rng, order, digits, low=-3, high=3):
    words = []
    for _ in range(order + 1):
        mantissa = rng.randrange(10 ** (digits - 1), 10 ** digits)
        sign = rng.choice(["", "-"])
        words.append(f"{sign}{mantissa}e{rng.randint(low, high) - digits + 1}")
    return words


def spread_coefficients(rng, order, top, bottom):
    """Coefficients whose exponents fall evenly from 10^top to 10^bottom, 20-digit mantissas."""
    words = []
    for i in range(order + 1):
        exponent = round(top + (bottom - top) * i / order)
        words.append(f"{rng.choice(['', '-'])}{rng.randrange(10 ** 19, 10 ** 20)}e{exponent - 19}")
    return words


def polished_roots(words):
    """The roots found in the variable y = x / s, s the power of ten nearest the geometric mean of
    the root moduli (so that exponents of thousands of decades stay out of the search), then
    polished on the exact coefficients in x."""
    exact = [mpmath.mpf(w) for w in words]
    order = len(exact) - 1
    s = mpmath.mpf(10) ** mpmath.nint(mpmath.log10(abs(exact[-1] / exact[0])) / order)
    scaled = [c * s ** (order - i) for i, c in enumerate(exact)]
    roots = [s * z for z in mpmath.polyroots(scaled, maxsteps=2000, extraprec=800)]
    polished = []
    for z in roots:
        z = mpmath.mpc(z)
        for _ in range(100):
            value = mpmath.polyval(exact, z)
            slope = mpmath.polyval(exact, z, derivative=True)[1]
            step = value / slope
            z -= step
            if abs(step) <= abs(z) * mpmath.mpf(10) ** (-mpmath.mp.dps + 10):
                break
        polished.append((z.real, z.imag))
    return polished


def polynomials():
    rng = random.Random(20261224)
    table = []

    def by_roots(name, digits, *groups):
        words, roots = from_roots(*groups)
        table.append((name, digits, "exact", words, roots))

    def by_words(name, digits, words):
        table.append((name, digits, "computed", words, polished_roots(words)))

    by_roots("wilkinson_10", 58, *[real(k) for k in range(1, 11)])
    by_roots("wilkinson_15", 58, *[real(k) for k in range(1, 16)])
    by_roots("wilkinson_19", 58, *[real(k) for k in range(1, 20)])
    for k in range(2, 9):
        by_roots(f"one_times_{k}", 58, real(1, k))
    by_roots("i_pair_cubed", 58, pair(0, 1, 3))
    by_roots("multiplicities_4_3_2_1", 58, real(1, 4), real(2, 3), real(3, 2), real(4))
    by_roots("pair_1e-25_apart", 58, real(1), real("1.0000000000000000000000001"), real(2), real(-3))
    by_roots("triple_1e-10_apart", 58, real("0.5"), real("0.5000000001"), real("0.5000000002"), real(-2), pair(1, 1))
    by_roots("half_and_third_pairs", 58, pair("0.5", "0.25"), pair("-0.5", "0.75"), real("0.125"), real(-6))
    by_roots("i_pair_tiny_5", 58, pair(0, "1e-20", 5))
    for seed in range(3):
        by_words(f"random_19_{seed}", 57, random_coefficients(rng, 19, 50))
    by_words("spread_1e80_1e-80", 57, spread_coefficients(rng, 10, 80, -80))
    by_words("spread_1e-80_1e80", 57, spread_coefficients(rng, 12, -80, 80))
    by_words("x19_minus_1", 57, ["1"] + ["0"] * 18 + ["-1"])
    by_words("x4_1e5404", 57, ["1e5404", "0", "0", "0", "-1"])
    by_words("x2_all_1e9999", 57, ["1e9999", "1e9999", "1e9999"])
    by_words("x2_lead_1e9999", 57, ["1e9999", "1", "1"])
    by_words("x3_1e-9999", 57, ["1e-9999", "0", "0", "1e-9999"])
    by_words("x4_plus_1e9998", 57, ["1", "0", "0", "0", "1e9998"])
    by_words("x4_plus_1e-8000", 57, ["1", "0", "0", "0", "1e-8000"])
    return table


def text(x):
    return mpmath.nstr(x, DIGITS, min_fixed=1, max_fixed=0) if x != 0 else "0"


def main():
    print("# generated by tools/gen_refine_reference.py: "
          "python3 tools/gen_refine_reference.py > tests/fixtures/reference/refine_roots.txt")
    print("# polynomial NAME DIGITS (correct digits demanded of every root) KIND (exact: the roots are exact "
          "decimals; computed: rounded to 150 digits), its coefficient words highest power first, one root per "
          "line (real part, imaginary part), end")
    for name, digits, kind, words, roots in polynomials():
        roots = sorted(roots, key=lambda z: (float(z[0]) if abs(z[0]) < 1e300 else 0, float(mpmath.sign(z[1]))))
        print(f"polynomial {name} {digits} {kind}")
        print("coefficients " + " ".join(words))
        for re, im in roots:
            modulus = mpmath.sqrt(re * re + im * im)
            small = modulus * mpmath.mpf(10) ** (-300)
            re = 0 if abs(re) < small else re
            im = 0 if abs(im) < small else im
            print(f"root {text(re)} {text(im)}")
        print("end")


if __name__ == "__main__":
    main()
