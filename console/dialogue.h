// The console dialogue of polyroots: asks for the order and the coefficients of one polynomial,
// solves it and prints the number of roots and every root slot. It runs on any three streams, so
// the program, the tests and an in-process fuzzer share it.
#pragma once

#include <iosfwd>

#include "console/exit_status.h"
#include "console/output.h"
#include "console/solve.h"

struct DialogueSettings {
    OutputStyle style;    // the form of the results
    bool prompts = true;  // false: no prompts (-q)
};

// Runs the dialogue once: prompts go to `err` unflushed (`err` is flushed before each message and
// before the result; the program's standard input flushes its standard error before it waits for
// a word), the order and the coefficients are read from `in` as strict words, and the result goes
// to `out` in one write at the end. Returns the exit status: exit_ok; exit_refused (the text form
// still prints "Order exceeds limit." or the count -1 and its slots); exit_fewer_roots, with a line
// on `err` saying how many were found; exit_unreadable_input when the order is not an integer word,
// a coefficient is not a decimal number or the input ends early (one line on `err` names the word,
// nothing goes to `out`); exit_output_failed when `out` cannot be written (one line on `err`).
// Messages start on a line of their own after a prompt. When the polynomial was read, `solved`
// (if given) receives its result. Not reentrant (the root finder and the decimal registers).
int run_dialogue(std::istream& in, std::ostream& out, std::ostream& err, const DialogueSettings& settings = {},
                 PolynomialResult* solved = nullptr);
