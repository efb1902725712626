// Decimal pseudo-division of an angle 0 <= a < 10 by the arcs arctan(10^-k), k = 0 ... 58:
// every arc taken turns the vector (x, y) = (1, 0) by (1 + i 10^-k), so that y / x = tan a.
// Method: the set-up lays the angle, x and y out in the wide buffers as packed digits; the rows
//   run on the angle, x and y read once as exact integers in base-10^18 limbs (trig_pseudo.h),
//   each turn the same truncated update the digit strings take, the rows whose arcs are powers of
//   ten taking theta's digits as their counts and the last 27 of them worked in closed form from
//   the vector as they begin; the results go back to the buffers as digits and are read as two
//   records.
// Accuracy: y / x carries about 57 digits of tan a.
// Special cases: an angle placed past the buffer's end is the zero angle; x still exactly 1 is
//   read as bcd_const_one; a component without a digit reads as zero.
#include <cstdint>
#include <cstring>

#include "decimal/core/add.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/format/record_fields.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/trig_pseudo.h"

using namespace bcd_trig_pseudo;
using bcd_field::low_exponent;

namespace {

// Theta occupies bcd_wide1 bytes 2-34 (its units digit at position 4), x bcd_wide3 bytes 0-32
// (units at position 3), and so does the shifted copy in bcd_wide4.
constexpr int theta_first = 2;
constexpr int theta_bytes = 33;
constexpr int theta_last = theta_first + theta_bytes - 1;
constexpr int x_last = 32;
constexpr int read_last = 32;  // reading x and y shifts bytes 0-32
// A vector component has at most this many leading zeros before its first digit; the bound only
// keeps the normalising loop finite.
constexpr int read_max_shifts = 62;

// Takes the digits of a vector component from position 4 on as a mantissa: shifts bytes 0-32
// left while position 4 is 0 and returns the number of shifts (read_max_shifts + 1 when the
// component is zero).
int normalise_component(std::uint8_t* buffer)
{
    int count = 0;
    while ((buffer[2] >> 4) == 0) {
        if (count > read_max_shifts) return count;
        bcd_shift_left_digit(buffer, read_last);
        ++count;
    }
    return count;
}

// A positive record with mantissa bytes 2-30 of `buffer` and exponent -(base + count); zero when
// the component had no digit.
void component_record(const std::uint8_t* buffer, int base, int count, BcdReal* out)
{
    *out = bcd_const_zero;
    if (count > read_max_shifts) return;
    std::memcpy(out->mantissa, buffer + 2, sizeof out->mantissa);
    const int e = base + count;
    if (e > 0) {
        out->flags = bcd_flag_exp_sign;
        bcd_field::set_exponent_magnitude(*out, e);
    }
}

}  // namespace

void bcd_tan_pseudo_setup()
{
    std::memset(bcd_wide1, 0, bcd_wide_size);
    std::memset(bcd_wide2, 0, bcd_wide_size);
    std::memset(bcd_wide3, 0, bcd_wide_size);
    std::memset(bcd_wide4, 0, bcd_wide_size);
    const int e = low_exponent(bcd_reg_a);
    // The reductions hand over exponents 0 ... -3; an angle placed past the buffer's end (only a
    // caller outside them can ask for one) is left as the zero angle instead of written there.
    if (theta_first + e / 2 + static_cast<int>(sizeof bcd_reg_a.mantissa) <= bcd_wide_size) {
        std::memcpy(bcd_wide1 + theta_first + e / 2, bcd_reg_a.mantissa, sizeof bcd_reg_a.mantissa);
        if (e & 1) bcd_shift_right_digit(bcd_wide1 + theta_first, theta_bytes - 1);
    }
    bcd_wide3[1] = 0x01;
}

void bcd_tan_pseudo()
{
    PseudoState v;
    read66(bcd_wide1, theta_last, v.theta);
    turn_all_rows(v);
    bcd_loop_count = pseudo_steps;
    bcd_pseudo_shift = static_cast<std::uint8_t>(64 - pseudo_steps);

    // The rows leave theta its digits 0-6 alone, in limb 0, and the last copy its copy_used limbs;
    // x fills all of bytes 0-32.
    std::memset(bcd_wide1, 0, bcd_wide_size);
    write66(v.theta, 1, bcd_wide1, theta_last);
    write66(v.x, 4, bcd_wide3, x_last);
    write_y(v.y(), bcd_wide2);
    if (v.copy_used > 0) {
        std::memset(bcd_wide4, 0, bcd_wide_size);
        write66(v.copy, v.copy_used, bcd_wide4, x_last);
    }
}

void bcd_tan_pseudo_result(BcdReal* x, BcdReal* y)
{
    const int y_count = normalise_component(bcd_wide2);
    component_record(bcd_wide2, 0, y_count, y);

    bool exactly_one = bcd_wide3[1] == 0x01;
    for (int i = 2; exactly_one && i <= x_last; ++i) exactly_one = bcd_wide3[i] == 0;
    if (exactly_one) {
        *x = bcd_const_one;
        return;
    }
    const int x_count = normalise_component(bcd_wide3);
    component_record(bcd_wide3, 1, x_count, x);
}
