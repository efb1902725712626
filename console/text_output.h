// The text form of the program's results: every number in the library's 66-character form or
// rounded to fewer digits, and one polynomial's result as the dialogue prints it.
#pragma once

#include <string>

#include "console/solve.h"

// x in the 66-character text form (digits 0) or rounded to 1 ... 58 significant digits
// (bcd_to_short_text: sign, d0, '.', the further digits, 'E', exponent sign, four digits).
std::string number_text(const BcdReal& x, int digits);

// Appends "Order exceeds limit." for an order above 19; otherwise "Number of roots: " and the
// count, then for each root slot its real part, its imaginary part followed by "*I", and an empty
// line. Every line ends in '\n'.
void append_text_result(std::string& out, const PolynomialResult& result, int digits);
