// The fixed-shift stage of the root finder: K polynomials with the shift quadratic held fixed,
// watched until the estimates of a quadratic factor or of a real zero converge fast enough to
// hand over to the matching variable-shift iteration.
#pragma once

// Runs up to step_limit fixed-shift steps on the state (degree >= 3; shift_re, quad_u, quad_v and
// k_poly set by the driver) and returns the number of zeros found. 2: a pair of zeros in the four
// zero fields, the deflated polynomial in quot_poly[0 ... n - 2]; 1: a real zero in small_zero_re
// (small_zero_im = 0), the deflated polynomial in quot_poly[0 ... n - 1]; 0: nothing found, quad_u
// and quad_v as on entry, k_poly that of the last step.
int fixed_shift_stage(int step_limit);
