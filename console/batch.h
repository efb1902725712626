// Polynomials given as words: the coefficients of the command line, and a batch file of one
// polynomial per line. Each polynomial is an independent job (read its words, solve, format into
// strings), and the output of all jobs is written in input order.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "console/output.h"
#include "console/solve.h"

// What one polynomial gives: its formatted result for standard output, its lines for standard
// error, its exit status, and whether it was read and solved (`result` is then its result).
struct JobOutput {
    std::string out;
    std::string err;
    int status = 0;
    bool solved = false;
    PolynomialResult result;
};

// One polynomial from its coefficient words (at least one), highest power first (order = words -
// 1). A word that is not a decimal number gives exit_unreadable_input and a message naming the
// coefficient and the word. Messages start "polyroots: ",
// and for a batch line (`line` above 0) "polyroots: line N: "; `line` also goes into JSON.
JobOutput solve_words(const std::vector<std::string_view>& words, const OutputStyle& style, int line);

// Runs a batch from `in`: every line that holds a word and does not start with '#' is a
// polynomial (solve_words), numbered by its line in the input. Writes the results to `out` in input
// order, each result's messages to `err` after the results before it, and appends the results of
// solved lines to `solved` (when given). Up to `threads` lines are solved at once. Returns the worst line's status (worse_status), or
// exit_output_failed when `out` cannot be written (one line on `err`), or exit_unreadable_input when
// `in` fails before its end.
int run_batch(std::istream& in, std::ostream& out, std::ostream& err, const OutputStyle& style, int threads,
              std::vector<PolynomialResult>* solved);
