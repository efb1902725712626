// A picture of roots in the complex plane as an SVG document: both axes with ticks and labels,
// the unit circle, a dot per root, one colour per polynomial, and for refined roots the proven
// discs and the multiplicities of the discs that hold more than one root.
#pragma once

#include <string>
#include <vector>

#include "console/solve.h"

// The SVG document (600 x 600 units) of the roots found in `results`. The plot is square with
// the origin at its centre; its half-width is the largest coordinate of any root or 1, whichever is
// larger, with a tenth to spare, rounded up to a tick: ticks fall on 1, 2 or 5 times a power of
// ten, four or five per half-axis, and the proven discs lie inside it. Each dot carries a tooltip
// with the root's text form; a disc of k > 1 roots is labelled "×k" once. Roots beyond the range
// of double are left out of the picture.
std::string svg_plot(const std::vector<PolynomialResult>& results);
