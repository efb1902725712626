// The register file and work area of each thread; thread storage, so every byte starts as zero.
#include "decimal/core/registers.h"

// Holds the state that operations share on one thread: a multiplication copies its operands into A
// and B and leaves the product in R, so a later one overwrites all three.
thread_local constinit BcdReal bcd_reg_a;
thread_local constinit BcdReal bcd_reg_b;
thread_local constinit BcdReal bcd_reg_r;
thread_local constinit BcdReal bcd_reg_t1;
thread_local constinit BcdReal bcd_reg_t2;
thread_local constinit BcdReal bcd_reg_t3;

thread_local constinit std::uint8_t bcd_wide1[bcd_wide_size];
thread_local constinit std::uint8_t bcd_wide2[bcd_wide_size];
thread_local constinit std::uint8_t bcd_wide3[bcd_wide_size];
thread_local constinit std::uint8_t bcd_wide4[bcd_wide_size];

thread_local constinit std::uint8_t bcd_exp_delta[2];
// Multiplication stores the exponent's rise here, 0 to 2; a zero factor returns earlier and leaves
// the old count.
thread_local constinit std::uint8_t bcd_shift_count;

// Row k is k times A's mantissa, with two leading bytes for carries; changing A leaves the rows
// stale until bcd_build_multiples runs again.
thread_local constinit std::uint8_t bcd_multiples[10][bcd_multiple_size];

thread_local constinit std::uint8_t bcd_loop_count;
thread_local constinit std::uint8_t bcd_loop_count2;
thread_local constinit std::uint8_t bcd_quot_digit;
thread_local constinit std::uint8_t bcd_term_count;
thread_local constinit std::uint8_t bcd_trig_sign;
thread_local constinit std::uint8_t bcd_pseudo_shift;
thread_local constinit std::uint8_t bcd_exp_negative;
thread_local constinit std::uint8_t bcd_atan_state;
