// The console dialogue of polyroots: asks for the order and the coefficients of one polynomial,
// calls the root finder once and prints the number of roots and every root slot. It runs on any
// three streams, so the program, the tests and an in-process fuzzer share it.
#pragma once

#include <iosfwd>

// Exit statuses of one run.
inline constexpr int dialogue_done = 0;              // the dialogue ran to its end
inline constexpr int dialogue_unreadable_input = 1;  // the order or a coefficient could not be read
inline constexpr int dialogue_output_failed = 2;     // the results could not be written to `out`

// Runs the dialogue once: prompts go to `err`, the order and the coefficients are read from `in`,
// "Order exceeds limit." or the root count and the root slots go to `out`, every line of `out`
// flushed as it ends. An order that is not an integer, or input that ends before the order or
// the last coefficient, writes one line naming what was missing to `err`, nothing to `out`, and
// returns dialogue_unreadable_input; a failed write to `out` writes one line to `err` and returns
// dialogue_output_failed. Not reentrant (the root finder and the decimal registers are global).
int run_dialogue(std::istream& in, std::ostream& out, std::ostream& err);
