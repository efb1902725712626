#!/usr/bin/env python3
"""The order-19 inputs of the whole-run timings (bench/time_run) for polyroots and its peers.

Writes into bench/peers/: wilkinson19.in, the dialogue input of (x - 1)(x - 2) ... (x - 19), and for
it and tests/fixtures/dialogue/random_decimals_deg19.in the same polynomial as a PARI/GP script
(NAME.gp: polroots at 58 digits) and as an MPSolve file (NAME.pol: every coefficient the exact
rational of its decimal word, lowest power first, for mpsolve -Ga -o50). Run from the top of the
tree: python3 tools/gen_peer_inputs.py
"""
from decimal import Decimal
from fractions import Fraction
from pathlib import Path

OUT = Path("bench/peers")
HEADER = "made by tools/gen_peer_inputs.py from {}"


def wilkinson_words(order):
    coefficients = [1]  # highest power first
    for root in range(1, order + 1):
        shifted = coefficients + [0]
        for i in range(1, len(shifted)):
            shifted[i] -= root * coefficients[i - 1]
        coefficients = shifted
    return [str(c) for c in coefficients]


def write_peers(source):
    words = source.read_text().split()
    order = int(words[0])
    coefficients = words[1 : order + 2]
    assert len(coefficients) == order + 1, source
    name = source.stem
    header = HEADER.format(source.as_posix())
    (OUT / f"{name}.gp").write_text(
        f"\\\\ {header}\ndefault(realprecision, 58);\npolroots(Pol([{', '.join(coefficients)}]))\n"
    )
    rationals = [Fraction(Decimal(word)) for word in reversed(coefficients)]
    lines = [f"{r.numerator}/{r.denominator}" for r in rationals]
    (OUT / f"{name}.pol").write_text(
        f"! {header}\nDense;\nReal;\nRational;\nDegree = {order};\n" + "\n".join(lines) + "\n"
    )


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    wilkinson = OUT / "wilkinson19.in"
    wilkinson.write_text("19\n" + "\n".join(wilkinson_words(19)) + "\n")
    write_peers(Path("tests/fixtures/dialogue/random_decimals_deg19.in"))
    write_peers(wilkinson)


if __name__ == "__main__":
    main()
