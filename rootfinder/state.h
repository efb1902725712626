// The state that every routine of the root finder shares: the current polynomial, its K
// polynomials, the quadratic factor, the remainders and scalars of the recurrences, the zeros an
// iteration found and the precision constants. One instance per thread, so that threads solve
// independently; within a thread not reentrant.
#pragma once

#include "decimal/bcd.h"
#include "rootfinder/decisions.h"

// The BcdReal fields start as zero when the thread starts and are never reset; the arrays are
// owned by find_polynomial_roots and valid only during its call (order + 1 elements each, indices
// 0 ... n with n = degree, 0 ... n - 1 for the K polynomials; index 0 the leading coefficient).
struct RootFinderState {
    int degree = 0;                 // current degree n of the polynomial still to be solved
    BcdReal* poly = nullptr;        // P: the current (scaled, deflated) polynomial
    BcdReal* quot_poly = nullptr;   // QP: P divided by the current linear or quadratic factor
    BcdReal* k_poly = nullptr;      // K: the K polynomial of degree n - 1
    BcdReal* k_quot = nullptr;      // QK: K divided by the current factor
    BcdReal* k_saved = nullptr;     // copy of K kept by the fixed-shift stage
    BcdReal* quot_saved = nullptr;  // copies of QP and QK kept by the fixed-shift stage
    BcdReal* k_quot_saved = nullptr;

    BcdReal shift_re;                                                   // real part of the current shift point
    BcdReal quad_u, quad_v;                                             // the quadratic factor x^2 + quad_u x + quad_v
    BcdReal rem_a, rem_b;                                               // remainder terms of P divided by the quadratic
    BcdReal rem_c, rem_d;                                               // remainder terms of K divided by the quadratic
    BcdReal coef_a1, coef_a3, coef_a7, coef_e, coef_f, coef_g, coef_h;  // recurrence scalars
    BcdReal small_zero_re, small_zero_im;                               // the zero found; for a pair, its first zero
    BcdReal large_zero_re, large_zero_im;                               // the second zero of a pair
    BcdReal precision_eta;                                              // relative precision of the arithmetic, 1E-50
    BcdReal add_error;                                                  // error bound of one addition (= precision_eta)
    BcdReal mul_error;  // error bound of one multiplication (= precision_eta)

    // How many times the driver has gone on to its second round of shifts (the squared-modulus
    // shifts, after the first twenty attempts of a pass all failed) on this thread since it
    // started. Only counted, never read by the root finder: it lets a caller see whether that
    // round ran.
    long widened_shift_rounds = 0;

    // How often each kind of filtered decision (rootfinder/decisions.h) was taken from estimates
    // and how often its 58-digit formula ran, on this thread since it started; only counted.
    struct {
        DecisionCounts pair;        // acceptance of a pass of the quadratic iteration
        DecisionCounts real;        // acceptance of a step of the real iteration
        DecisionCounts chop;        // the chop passes of the lower bound
        DecisionCounts newton;      // the stopping test of the lower bound's Newton iteration
        DecisionCounts start;       // the lower bound's start: the quotient of its last terms or the mean
        DecisionCounts negligible;  // |x| against a small multiple of a record: negligible and cluster tests
        DecisionCounts apart;       // whether the quadratic iteration's two real zeros differ in modulus
        DecisionCounts order;       // comparisons of two records: calc_scalars' divisor, the stall tests
        DecisionCounts backward;    // the default mode's backward-error check of each root
        DecisionCounts screened;    // the same check from the root's double-word value, before the 58-digit one
        DecisionCounts scale;       // the exponent of the power of ten that scales a polynomial
    } decisions;
};

// The calling thread's instance; constinit, so that other files reach it without the per-thread
// initialisation wrapper.
extern thread_local constinit RootFinderState root_finder_state;
