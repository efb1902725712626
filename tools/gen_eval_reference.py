#!/usr/bin/env python3
# Exact values of polynomials at complex points, for the tests of rootfinder/evaluate.
# Needs Python 3 with mpmath (on Debian: apt-get install -y python3-mpmath).
#
#     python3 tools/gen_eval_reference.py > tests/fixtures/reference/evaluate.txt
#
# Every coefficient and every point is an exact decimal of at most 58 significant digits, so p(z),
# p'(z) and the Taylor coefficients p^(k)(c)/k! are exact rationals: they are computed with
# Fractions and written rounded to 100 significant digits (mpmath at 400 digits does the
# conversion). The points lie on and near roots, where Horner's scheme loses digits: a table of
# named cases, then 140 random points near the roots of the same shapes (fixed seed).
import random
from fractions import Fraction

import mpmath

# The polynomial helpers of the root-finder reference: exact expansion and exact words.
from gen_poly_reference import F, expand, linear, pair, word

mpmath.mp.dps = 400
DIGITS = 100
MAX_DIGITS = 58


def rounded(value, digits=MAX_DIGITS):
    """value (mpf or Fraction) rounded to `digits` significant digits, as an exact Fraction."""
    if value == 0:
        return Fraction(0)
    if isinstance(value, Fraction):
        value = mpmath.mpf(value.numerator) / value.denominator
    return Fraction(mpmath.nstr(value, digits, min_fixed=1, max_fixed=0))


def text(value):
    if value == 0:
        return "0"
    x = mpmath.mpf(value.numerator) / value.denominator
    return mpmath.nstr(x, DIGITS, min_fixed=1, max_fixed=0, strip_zeros=False)


def evaluate(coefficients, z):
    value, slope = Fraction(0), Fraction(0)
    re, im = z
    vr = vi = dr = di = Fraction(0)
    for c in coefficients:
        dr, di = dr * re - di * im + vr, dr * im + di * re + vi
        vr, vi = vr * re - vi * im + c, vr * im + vi * re
    return (vr, vi), (dr, di)


def taylor(coefficients, c):
    """p^(k)(c)/k! for k = 0 ... n: the rows of the complete Horner scheme, exactly."""
    n = len(coefficients) - 1
    b = [(x, Fraction(0)) for x in coefficients]
    re, im = c
    out = []
    for k in range(n + 1):
        for i in range(1, n - k + 1):
            pr, pi = b[i - 1]
            b[i] = (pr * re - pi * im + b[i][0], pr * im + pi * re + b[i][1])
        out.append(b[n - k])
    return out


def near(root, offset):
    return rounded(F(root) + F(offset))


rng = random.Random(12)


def random_digits(count):
    return "".join(str(rng.randrange(10)) for _ in range(count))


def random_coefficient():
    sign = "-" if rng.random() < 0.5 else ""
    return F(f"{sign}{rng.randrange(1, 10)}.{random_digits(49)}e{rng.randrange(-3, 4)}")


wilkinson19 = expand([linear(k) for k in range(1, 20)])
wilkinson10 = expand([linear(k) for k in range(1, 11)])
power8 = expand([linear(1)] * 8)
power4 = expand([linear(1)] * 4)
mult4321 = expand([linear("1.5")] * 4 + [linear("-2")] * 3 + [linear("0.25")] * 2 + [linear(3)])
cube_pair = expand([pair(0, 1)] * 3)
random19 = [random_coefficient() for _ in range(20)]
spread = [F(f"{rng.randrange(1, 10)}.{random_digits(30)}e{e}") * (1 if (e // 16) % 2 == 0 else -1) for e in range(-80, 81, 16)]
x19_minus_1 = [Fraction(1)] + [Fraction(0)] * 18 + [Fraction(-1)]
quadratic = [Fraction(1), Fraction(1), Fraction(1)]


def roots_of(coefficients):
    exact = [mpmath.mpf(c.numerator) / c.denominator for c in coefficients]
    return mpmath.polyroots(exact, maxsteps=800, extraprec=2000)


def root_point(coefficients, index, digits=MAX_DIGITS):
    z = sorted(roots_of(coefficients), key=lambda w: (float(w.real), float(w.imag)))[index]
    return rounded(z.real, digits), rounded(z.imag, digits)


# (name, coefficients, point, taylor wanted)
CASES = [
    ("constant", [F("-2.5")], (F(3), F(1)), False),
    ("linear", [F(2), F(-3)], (F("1.5"), F("1e-40")), False),
    ("quadratic at a primitive cube root", quadratic, root_point(quadratic, 0), False),
    ("wilkinson19 at 15", wilkinson19, (F(15), F(0)), False),
    ("wilkinson19 near 15", wilkinson19, (near(15, "1.234567890123456789e-20"), F(0)), True),
    ("wilkinson19 near 7", wilkinson19, (near(7, "-3.1415926535897932384626e-15"), F(0)), False),
    ("wilkinson19 near 19, complex", wilkinson19, (near(19, "2e-25"), F("3e-25")), False),
    ("wilkinson19 between roots", wilkinson19, (F("12.5"), F(0)), False),
    ("wilkinson19 off the axis", wilkinson19, (F("10.123456789"), F("0.987654321")), False),
    ("wilkinson10 near 3", wilkinson10, (near(3, "7.77e-30"), F(0)), True),
    ("(x-1)^8 near 1", power8, (near(1, "1.2345678901234567e-6"), F(0)), False),
    ("(x-1)^8 near 1, complex", power8, (near(1, "1e-5"), F("2.5e-6")), True),
    ("(x-1)^4 at 1 + 1e-30", power4, (near(1, "1e-30"), F(0)), True),
    ("multiplicities 4 3 2 1 near 1.5", mult4321, (near("1.5", "3.3e-12"), F("1.1e-12")), True),
    ("multiplicities 4 3 2 1 near -2", mult4321, (near(-2, "-5.5e-10"), F(0)), False),
    ("(x^2+1)^3 near i", cube_pair, (F("1e-9"), F("1.0000000001")), True),
    ("random order 19 at a root", random19, root_point(random19, 7), True),
    ("random order 19 at another root", random19, root_point(random19, 12), False),
    ("random order 19 at 0.9 + 0.3i", random19, (F("0.9"), F("0.3")), False),
    ("spread 1e-80 ... 1e80 at a root", spread, root_point(spread, 4), False),
    ("spread 1e-80 ... 1e80 at 1e-10", spread, (F("1.23e-10"), F("4.5e-11")), False),
    ("x^19 - 1 at a root", x19_minus_1, root_point(x19_minus_1, 3), True),
    ("x^19 - 1 at 1 + 1e-40", x19_minus_1, (near(1, "1e-40"), F(0)), False),
]


def random_cases(count):
    """Polynomials of every shape above at points on and near their roots: the root rounded to
    20 ... 58 digits, moved by a random complex offset of 1e-5 ... 1e-50 of its modulus."""
    mp = mpmath.mpf
    shapes = [("wilkinson19", wilkinson19, [mp(k) for k in range(1, 20)]),
              ("wilkinson15", expand([linear(k) for k in range(1, 16)]), [mp(k) for k in range(1, 16)]),
              ("random19", random19, roots_of(random19)), ("spread", spread, roots_of(spread)),
              ("x19_minus_1", x19_minus_1, roots_of(x19_minus_1)),
              ("mult4321", mult4321, [mp("1.5"), mp(-2), mp("0.25"), mp(3)]),
              ("cube_pair", cube_pair, [mpmath.mpc(0, 1), mpmath.mpc(0, -1)])]
    shapes += [(f"(x-1)^{k}", expand([linear(1)] * k), [mp(1)]) for k in range(2, 9)]
    cases = []
    for i in range(count):
        name, coefficients, roots = shapes[i % len(shapes)]
        z = mpmath.mpc(roots[rng.randrange(len(roots))])
        scale = abs(z) if z != 0 else mpmath.mpf(1)
        offset = mpmath.mpc(rng.uniform(-1, 1), rng.uniform(-1, 1) if rng.random() < 0.5 else 0)
        z = z + offset * scale * mpmath.mpf(10) ** (-rng.randrange(5, 51))
        digits = rng.randrange(20, MAX_DIGITS + 1)
        point = (rounded(z.real, digits), rounded(z.imag, digits))
        cases.append((f"random {i}: {name} near a root", coefficients, point, i % 5 == 0))
    return cases


def main():
    print("# generated by tools/gen_eval_reference.py: "
          "python3 tools/gen_eval_reference.py > tests/fixtures/reference/evaluate.txt")
    print("# case NAME / coefficients (highest power first) / point RE IM / value RE IM / "
          "derivative RE IM / taylor K RE IM (when given) / end; values exact to 100 digits")
    for name, coefficients, point, want_taylor in CASES + random_cases(140):
        (vr, vi), (dr, di) = evaluate(coefficients, point)
        print(f"case {name}")
        print("coefficients " + " ".join(word(c) for c in coefficients))
        print(f"point {word(point[0])} {word(point[1])}")
        print(f"value {text(vr)} {text(vi)}")
        print(f"derivative {text(dr)} {text(di)}")
        if want_taylor:
            for k, (tr, ti) in enumerate(taylor(coefficients, point)):
                print(f"taylor {k} {text(tr)} {text(ti)}")
        print("end")


if __name__ == "__main__":
    main()
