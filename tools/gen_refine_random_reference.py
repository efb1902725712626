#!/usr/bin/env python3
# Randomised polynomials for the refinement's tests, from fixed seeds, each with the roots of the
# polynomial exactly as the program reads it. Needs Python 3 with mpmath (on Debian:
# apt-get install -y python3-mpmath).
#
#     python3 tools/gen_refine_random_reference.py random > tests/fixtures/reference/refine_random.txt
#     python3 tools/gen_refine_random_reference.py hostile > tests/fixtures/reference/refine_hostile.txt
#     python3 tools/gen_refine_random_reference.py hostile COUNT SEED MAX_ORDER > hostile.txt
#
# random: 3000 polynomials of order 1 ... 7 built from short decimal roots (real roots, complex
# pairs, multiple roots, pairs 1e-5 ... 1e-25 apart, triples 1e-5 ... 1e-15 apart, double complex
# pairs, magnitudes over 1e-30 ... 1e30) and 100 of order 8 ... 19 from integer roots with
# repeats, expanded exactly in integers (a draw whose coefficients need more than 58 digits is
# drawn again, so the listed roots are the exact roots of what is read); then 120 of order
# 8 ... 19 with fifty-digit coefficients, coefficients spread over up to 1e-80 ... 1e80, or
# x^n + c, whose roots are computed and proven as below. Each carries the correct digits the test
# demands of every refined root: 58 (full precision) where the roots are exact and none of them
# lie close together, 57 for the computed simple roots, 56 for close pairs and triples (the
# radius, relative to the modulus, within which the refinement counts a root resolved).
# hostile: 320 polynomials of order 2 ... 6 (or COUNT of order 2 ... MAX_ORDER from SEED, for a
# tool run) of twelve kinds: common factors near 1e+-9999, a huge or tiny leading coefficient,
# x^n + c and a x^n + b anywhere in the range, exponents falling over thousands of decades, random
# exponents, sparse ones, known clusters and multiple roots with the variable scaled by 10^k,
# fifty-digit coefficients and (x^2 + 10^-2e)^k. Every coefficient is an exact word of at most 58
# digits inside the exponent range and every root lies within 1e-9000 ... 1e+9000 of modulus.
# Roots of the kinds built from known roots are exact; the others are found by an Ehrlich-Aberth
# iteration in mpmath at 160 digits from Newton-polygon starting points, polished at 420 digits,
# and proven there: the discs of radius n |p(z_i)| / |c_0 prod_{j != i} (z_i - z_j)| hold every root
# and, pairwise disjoint, one each (a connected union of k such discs holds k roots), |p(z_i)|
# taken with a bound on the rounding of its evaluation and the radius doubled; each must be below
# 1e-80 |z_i|. Written to 72 digits, every such root lies within 1e-70 of its printed
# modulus from exactly one true root (the file's "computed 1e-70"); one printed in fewer digits
# that is exactly a root (p in rationals vanishes there) is marked "exact".
import random
import sys
from fractions import Fraction

import mpmath

MAX_DIGITS = 58
PRINTED = 72
ERROR = "1e-70"


# Exact decimals as (mantissa, exponent): the value mantissa x 10^exponent.
def add(a, b):
    if a[0] == 0:
        return b
    if b[0] == 0:
        return a
    low = min(a[1], b[1])
    return (a[0] * 10 ** (a[1] - low) + b[0] * 10 ** (b[1] - low), low)


def mul(a, b):
    return (a[0] * b[0], a[1] + b[1])


def neg(a):
    return (-a[0], a[1])


def normalised(a):
    m, e = a
    if m == 0:
        return (0, 0)
    while m % 10 == 0:
        m //= 10
        e += 1
    return (m, e)


def digit_count(a):
    return len(str(abs(normalised(a)[0])))


def word(a):
    m, e = normalised(a)
    if m == 0:
        return "0"
    return f"{m}e{e}" if e else str(m)


def times(p, factor):
    r = [(0, 0)] * (len(p) + len(factor) - 1)
    for i, x in enumerate(p):
        for j, y in enumerate(factor):
            r[i + j] = add(r[i + j], mul(x, y))
    return r


def short_decimal(rng, span):
    return (rng.choice((1, -1)) * rng.randint(1, 999), rng.randint(-span, span))


def known_root_polynomial(rng, max_order, span):
    """(shape, coefficient words, exact roots as word pairs) of a polynomial built from short
    decimal roots; drawn again until every coefficient fits in 58 digits."""
    while True:
        order = rng.randint(1, max_order)
        poly = [(1, 0)]
        roots = []

        def real_root(r):
            nonlocal poly
            poly = times(poly, [(1, 0), neg(r)])
            roots.append((word(r), "0"))

        def pair(a, b):
            nonlocal poly
            poly = times(poly, [(1, 0), neg(mul((2, 0), a)), add(mul(a, a), mul(b, b))])
            roots.append((word(a), word(b)))
            roots.append((word(a), word(neg(b))))

        shapes = []
        while len(roots) < order:
            room = order - len(roots)
            shape = rng.randint(0, 5 if room >= 2 else 0)
            r = short_decimal(rng, span)
            if shape == 0:
                real_root(r)
                shapes.append("real")
            elif shape == 1:
                pair(short_decimal(rng, span) if rng.randint(0, 3) else (0, 0), r)
                shapes.append("pair")
            elif shape == 2:
                k = rng.randint(2, min(room, 4))
                for _ in range(k):
                    real_root(r)
                shapes.append(f"{k}-fold")
            elif shape == 3:  # a pair 10^-d apart relative to r, d = 5 ... 25
                d = rng.randint(5, 25)
                real_root(r)
                real_root(add(r, (1 if r[0] > 0 else -1, r[1] - d)))
                shapes.append(f"close-{d}")
            elif shape == 5 and room >= 3:  # a triple 10^-d apart relative to r, d = 5 ... 15
                d = rng.randint(5, 15)
                step = (1 if r[0] > 0 else -1, r[1] - d)
                real_root(r)
                real_root(add(r, step))
                real_root(add(r, mul((2, 0), step)))
                shapes.append(f"triple-{d}")
            elif shape == 4 and room >= 4:
                a = short_decimal(rng, span)
                pair(a, r)
                pair(a, r)
                shapes.append("double-pair")
            else:
                real_root(r)
                shapes.append("real")
        if all(digit_count(c) <= MAX_DIGITS for c in poly):
            return "+".join(shapes), [word(c) for c in poly], roots


def integer_root_polynomial(rng):
    """(shape, words, exact roots) of a polynomial of order 8 ... 19 whose roots are integers in
    -20 ... 20, repeated at random; drawn again until every coefficient fits in 58 digits."""
    while True:
        roots = [rng.randint(-20, 20) for _ in range(rng.randint(8, 19))]
        poly = [(1, 0)]
        for r in roots:
            poly = times(poly, [(1, 0), (-r, 0)])
        if all(digit_count(c) <= MAX_DIGITS for c in poly):
            return f"integers-{len(roots)}", [word(c) for c in poly], [(str(r), "0") for r in roots]


def random_coefficient_polynomial(rng):
    """(shape, words) of order 8 ... 19: fifty-digit coefficients, coefficients whose exponents
    fall (or rise) evenly over up to 160 decades, or x^n + c."""
    order = rng.randint(8, 19)
    shape = rng.randint(0, 2)
    if shape == 0:
        return f"fifty-digits-{order}", [mantissa_word(rng, 50, rng.randint(-3, 3)) for _ in range(order + 1)]
    if shape == 1:
        top = rng.randint(-80, 80)
        return f"spread-{order}", [mantissa_word(rng, 20, top - round(2 * top * i / order)) for i in range(order + 1)]
    c = ["1"] + ["0"] * order
    c[order] = mantissa_word(rng, rng.randint(1, 20), rng.randint(-80, 80))
    return f"x-n-plus-c-{order}", c


def mantissa_word(rng, digits, exponent):
    sign = "-" if rng.randint(0, 1) else ""
    mantissa = str(rng.randint(1, 9)) + "".join(str(rng.randint(0, 9)) for _ in range(digits - 1))
    return f"{sign}{mantissa}e{exponent - digits + 1}"


def leading_exponent(w):
    """The power of ten of a nonzero word's first significant digit."""
    m, e = normalised(as_decimal(w))
    return len(str(abs(m))) - 1 + e


def as_decimal(w):
    mantissa, _, exponent = w.partition("e")
    return (int(mantissa), int(exponent or 0))


def upper_hull(points):
    """The upper convex hull of points (k, y) in increasing k."""
    hull = []
    for p in points:
        while len(hull) >= 2 and (hull[-1][1] - hull[-2][1]) * (p[0] - hull[-2][0]) <= \
                (p[1] - hull[-2][1]) * (hull[-1][0] - hull[-2][0]):
            hull.pop()
        hull.append(p)
    return hull


def newton_polygon_log_moduli(words):
    """log10 of the root moduli the upper convex hull of (k, log10 |a_k|) predicts (p = sum a_k x^k),
    one per root, none for the zeros at the origin."""
    n = len(words) - 1
    hull = upper_hull([(k, leading_exponent(words[n - k])) for k in range(n + 1) if words[n - k] != "0"])
    moduli = []
    for (k0, l0), (k1, l1) in zip(hull, hull[1:]):
        moduli += [(l0 - l1) / (k1 - k0)] * (k1 - k0)
    return moduli


def hostile_polynomial(rng, max_order):
    """(kind, coefficient words, exact roots as word pairs or None when they must be computed)."""
    while True:
        kind = rng.randint(0, 11)
        order = rng.randint(2, max_order)
        c = []
        roots = None
        if kind in (0, 1):
            name = "common_huge" if kind == 0 else "common_tiny"
            base = rng.randint(9000, 9990) if kind == 0 else rng.randint(-9999, -9000)
            c = [mantissa_word(rng, 10, base + rng.randint(0, 9)) for _ in range(order + 1)]
        elif kind == 2:
            name = "leading_extreme"
            c = [mantissa_word(rng, 5, rng.randint(-9999, 9999))]
            c += [mantissa_word(rng, 8, rng.randint(-3, 3)) for _ in range(order)]
        elif kind == 3:
            name = "x_n_plus_c"
            c = ["1"] + ["0"] * order
            c[order] = mantissa_word(rng, rng.randint(1, 20), rng.randint(-9999, 9999))
        elif kind == 4:
            name = "span"
            top = rng.randint(-4000, 4000)
            c = [mantissa_word(rng, 20, top - int(2 * top * i / order) + rng.randint(-5, 5))
                 for i in range(order + 1)]
        elif kind == 5:
            name = "random_exponents"
            c = [mantissa_word(rng, 15, rng.randint(-300, 300)) for _ in range(order + 1)]
        elif kind == 6:
            name = "sparse"
            c = [mantissa_word(rng, 12, rng.randint(-2000, 2000))
                 if i in (0, order) or rng.randint(0, 3) == 0 else "0" for i in range(order + 1)]
        elif kind in (7, 8):
            name = "scaled_clusters" if kind == 7 else "scaled_random_roots"
            _, words, known = known_root_polynomial(rng, min(max_order, 8 if kind == 7 else 12),
                                                    2 if kind == 7 else 20)
            k = rng.randint(-400, 400)
            n = len(words) - 1
            # p(x / 10^k): coefficient i (of x^(n-i)) divided by 10^(k (n-i)), the roots times 10^k.
            c = [word(mul(as_decimal(w), (1, -k * (n - i)))) for i, w in enumerate(words)]
            roots = [tuple(word(mul(as_decimal(part), (1, k))) for part in z) for z in known]
        elif kind == 9:
            name = "fifty_digits"
            c = [mantissa_word(rng, 50, rng.randint(-3, 3)) for _ in range(order + 1)]
        elif kind == 10:
            name = "two_terms"
            c = ["0"] * (order + 1)
            c[0] = mantissa_word(rng, 3, rng.randint(-9999, 9999))
            c[order] = mantissa_word(rng, 3, rng.randint(-9999, 9999))
        else:
            name = "tiny_pairs"
            k = rng.randint(2, max(2, min(4, max_order // 2)))
            e = rng.randint(1, 2000)
            poly = [(1, 0)]
            for _ in range(k):
                poly = times(poly, [(1, 0), (0, 0), (1, -2 * e)])
            c = [word(d) for d in poly]
            roots = [(z, s + f"1e{-e}") for _ in range(k) for z, s in (("0", ""), ("0", "-"))]
        if any(w != "0" and abs(leading_exponent(w)) > 9999 for w in c):
            continue
        if any(abs(m) > 9000 for m in newton_polygon_log_moduli(c)):
            continue
        return name, c, roots


# Roots found and proven in mpmath.
def horner(coefficients, z):
    value = slope = mpmath.mpc(0)
    for c in coefficients:
        slope = slope * z + value
        value = value * z + c
    return value, slope


def aberth_start(coefficients):
    """Bini's starting points: on each edge of the Newton polygon from a_k0 to a_k1 (k1 > k0), k1 - k0
    points on the circle of radius (|a_k0| / |a_k1|)^(1 / (k1 - k0)), the circles' angles offset."""
    n = len(coefficients) - 1
    hull = upper_hull([(k, mpmath.log(abs(coefficients[n - k]))) for k in range(n + 1) if coefficients[n - k] != 0])
    start = []
    for edge, ((k0, l0), (k1, l1)) in enumerate(zip(hull, hull[1:])):
        m = k1 - k0
        radius = mpmath.exp((l0 - l1) / m)
        for j in range(m):
            start.append(radius * mpmath.expjpi(2 * mpmath.mpf(j) / m + mpmath.mpf(0.4) + edge * 0.7))
    return start


def aberth(coefficients, z, steps, tolerance):
    n = len(z)
    for _ in range(steps):
        moved = False
        for i in range(n):
            value, slope = horner(coefficients, z[i])
            if value == 0:
                continue
            ratio = value / slope
            repulsion = mpmath.fsum(1 / (z[i] - z[j]) for j in range(n) if j != i)
            step = ratio / (1 - ratio * repulsion)
            z[i] -= step
            moved = moved or abs(step) > tolerance * abs(z[i])
        if not moved:
            return True
    return False


def proven_roots(words):
    """The roots of the polynomial of these words as (re, im, mark) texts, zeros at the origin first
    (exact), the rest proven as the header says; None when the iteration does not settle or a proof
    fails."""
    n = len(words) - 1
    degree = n
    while words[degree] == "0":
        degree -= 1
    zeros = n - degree
    with mpmath.workdps(420):
        exact = [mpmath.mpf(w) for w in words[:degree + 1]]
    with mpmath.workdps(160):
        z = aberth_start(exact)
        if not aberth(exact, z, 2000, mpmath.mpf(10) ** -150):
            return None
    with mpmath.workdps(420):
        if not aberth(exact, z, 20, mpmath.mpf(10) ** -400):
            return None
        # |p(z_i)| is at most the computed value plus Horner's rounding at 420 digits, below
        # 1e-410 sum |c_k| |z_i|^k; the factor 2 covers the rounding of the rest.
        radii = []
        for i in range(degree):
            product = exact[0]
            for j in range(degree):
                if j != i:
                    product *= z[i] - z[j]
            size = mpmath.polyval([abs(c) for c in exact], abs(z[i]))
            value = abs(horner(exact, z[i])[0]) + size * mpmath.mpf(10) ** -410
            radii.append(2 * degree * value / abs(product))
        for i in range(degree):
            if radii[i] > abs(z[i]) * mpmath.mpf(10) ** -80:
                return None
            for j in range(i):
                if abs(z[i] - z[j]) <= radii[i] + radii[j]:
                    return None
        printed = []
        for i in range(degree):
            re = z[i].real if abs(z[i].real) > abs(z[i]) * mpmath.mpf(10) ** -300 else mpmath.mpf(0)
            im = z[i].imag if abs(z[i].imag) > abs(z[i]) * mpmath.mpf(10) ** -300 else mpmath.mpf(0)
            texts = (text(re), text(im))
            shown = mpmath.mpc(mpmath.mpf(texts[0]), mpmath.mpf(texts[1]))
            if radii[i] + abs(shown - z[i]) > abs(shown) * mpmath.mpf(ERROR):
                return None
            printed.append(texts + (" exact" if is_exact_root(words, texts) else "",))
    return [("0", "0", "")] * zeros + printed


def significant_digits(text):
    digits = text.partition("e")[0].replace("-", "").replace(".", "").strip("0")
    return len(digits)


def is_exact_root(words, texts):
    """True when re + i im, both printed in fewer than 60 digits, is exactly a root of the polynomial
    of these words (p evaluated in rationals)."""
    if max(significant_digits(t) for t in texts) >= 60:
        return False
    re, im = (Fraction(t) for t in texts)
    vr = vi = Fraction(0)
    for w in words:
        vr, vi = vr * re - vi * im + Fraction(w), vr * im + vi * re
    return vr == 0 and vi == 0


def text(x):
    return mpmath.nstr(x, PRINTED, min_fixed=1, max_fixed=0) if x != 0 else "0"


def write(name, kind, words, roots, digits=0):
    assert kind != "exact" or all(is_exact_root(words, root[:2]) for root in roots), f"{name}: a root is not exact"
    print(f"polynomial {name} {digits} {kind}")
    print("coefficients " + " ".join(words))
    for root in roots:
        print("root " + " ".join(root[:2]) + (root[2] if len(root) > 2 else ""))
    print("end")


def main():
    what = sys.argv[1] if len(sys.argv) > 1 else ""
    command = "python3 tools/gen_refine_random_reference.py " + " ".join(sys.argv[1:])
    if what == "random" and len(sys.argv) == 2:
        print(f"# generated by tools/gen_refine_random_reference.py: {command} "
              "> tests/fixtures/reference/refine_random.txt")
        print(f"# polynomial SHAPE DIGITS (correct digits demanded of every root: 58 where the roots are exact "
              f"and none lie close together, 57 for computed ones, 56 for close pairs and triples) exact (roots exact) or computed "
              f"{ERROR} (each within {ERROR} of its modulus from exactly one root, unless marked exact), its "
              "coefficient words highest power first, its roots (real part, imaginary part) by multiplicity, end")
        rng = random.Random(12)
        for _ in range(3000):
            shape, words, roots = known_root_polynomial(rng, 7, 30)
            write(shape, "exact", words, roots, 56 if "close" in shape or "triple" in shape else 58)
        for _ in range(100):
            shape, words, roots = integer_root_polynomial(rng)
            write(shape, "exact", words, roots, 58)
        written = 0
        while written < 120:
            shape, words = random_coefficient_polynomial(rng)
            roots = proven_roots(words)
            if roots is None:
                print(f"no proven roots for {shape}: {' '.join(words)}", file=sys.stderr)
                continue
            write(shape, f"computed {ERROR}", words, roots, 57)
            written += 1
    elif what == "hostile" and len(sys.argv) in (2, 5):
        count, seed, max_order = (320, 2026, 6) if len(sys.argv) == 2 else map(int, sys.argv[2:])
        target = "tests/fixtures/reference/refine_hostile.txt" if len(sys.argv) == 2 else "FILE"
        print(f"# generated by tools/gen_refine_random_reference.py: {command} > {target}")
        print("# polynomial KIND 0 exact (roots exact) or computed 1e-70 (each within 1e-70 of its modulus "
              "from exactly one root, unless marked exact), its coefficient words highest power first, its "
              "roots (real part, imaginary part) by multiplicity, end")
        rng = random.Random(seed)
        written = 0
        while written < count:
            name, words, roots = hostile_polynomial(rng, max_order)
            kind = "exact"
            if roots is None:
                roots = proven_roots(words)
                kind = f"computed {ERROR}"
                if roots is None:
                    print(f"no proven roots for {name}: {' '.join(words)}", file=sys.stderr)
                    continue
            moduli = [abs(mpmath.mpc(mpmath.mpf(z[0]), mpmath.mpf(z[1]))) for z in roots]
            if any(m != 0 and abs(mpmath.log10(m)) > 9000 for m in moduli):
                continue
            write(name, kind, words, roots)
            written += 1
    else:
        sys.exit("usage: gen_refine_random_reference.py random | hostile [COUNT SEED MAX_ORDER]")


if __name__ == "__main__":
    main()
