// The exit statuses of polyroots, as --help, the README and the man page list them, and the rule
// that gives a run of several polynomials the status of its worst one.
#pragma once

inline constexpr int exit_ok = 0;                // every polynomial solved with all its roots
inline constexpr int exit_unreadable_input = 1;  // the command line, the order or a coefficient could not be read
inline constexpr int exit_output_failed = 2;     // the results could not be written
inline constexpr int exit_refused = 3;           // order above 19, below 1, or leading coefficient zero
inline constexpr int exit_fewer_roots = 4;       // fewer roots found than the order

// The worse of two statuses, from the worst down: output not written, input unreadable, refused,
// fewer roots, ok. A run that could not write its results failed whatever the polynomials gave;
// a polynomial not solved at all weighs more than one solved in part.
inline int worse_status(int a, int b)
{
    constexpr int rank[] = {0, 3, 4, 2, 1};  // by status 0 ... 4
    return rank[a] >= rank[b] ? a : b;
}
