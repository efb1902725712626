// The single register file and work area; static storage, so every byte starts as zero.
#include "decimal/core/registers.h"

BcdReal bcd_reg_a;
BcdReal bcd_reg_b;
BcdReal bcd_reg_r;
BcdReal bcd_reg_t1;
BcdReal bcd_reg_t2;
BcdReal bcd_reg_t3;

std::uint8_t bcd_wide1[bcd_wide_size];
std::uint8_t bcd_wide2[bcd_wide_size];
std::uint8_t bcd_wide3[bcd_wide_size];
std::uint8_t bcd_wide4[bcd_wide_size];

std::uint8_t bcd_exp_delta[2];
std::uint8_t bcd_shift_count;

std::uint8_t bcd_multiples[10][bcd_multiple_size];

std::uint8_t bcd_loop_count;
std::uint8_t bcd_loop_count2;
std::uint8_t bcd_quot_digit;
std::uint8_t bcd_term_count;
std::uint8_t bcd_trig_sign;
std::uint8_t bcd_pseudo_shift;
std::uint8_t bcd_exp_negative;
std::uint8_t bcd_atan_state;
