// Decimal pseudo-division of an angle 0 <= a < 10 by the arcs arctan(10^-k), k = 0 ... 58:
// every arc taken turns the vector (x, y) = (1, 0) by (1 + i 10^-k), so that y / x = tan a.
// Method: the angle, x and y sit in the wide buffers as packed digits; the rows run on 64-bit
//   words (trig_pseudo.h), the angle as five binary numbers below 10^16; the results go back to
//   the buffers and are read as two records.
// Accuracy: y / x carries about 57 digits of tan a.
// Special cases: an angle placed past the buffer's end is the zero angle; x still exactly 1 is
//   read as bcd_const_one; a component without a digit reads as zero.
#include <cstdint>
#include <cstring>

#include "decimal/core/add.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/format/record_fields.h"
#include "decimal/functions/fixed_point.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/function_tables.h"
#include "decimal/functions/trig_pseudo.h"

using namespace bcd_trig_pseudo;
using bcd_field::low_exponent;

namespace {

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
    for (int j = 0; j < theta_words; ++j)
        v.theta[j] = bcd_fixed::word_to_binary(load_word(bcd_wide1 + theta_first + 8 * j));
    for (int j = 0; j < x_words; ++j) v.x[j] = load_word(bcd_wide3 + 8 * j);
    for (int j = 0; j < y_words; ++j) v.y[j] = load_word(bcd_wide2 + 8 * j);

    for (bcd_loop_count = 0; bcd_loop_count < pseudo_steps; ++bcd_loop_count) {
        const int k = bcd_loop_count;
        bcd_pseudo_shift = static_cast<std::uint8_t>(63 - k);
        // The 33-byte arc is the entry and the first byte of the next one (always 0).
        const std::uint8_t* row = bcd_atan_table[k];
        const Word entry[theta_words] = {load_word(row), load_word(row + 8), load_word(row + 16), load_word(row + 24),
                                         Word{bcd_atan_table[k + 1][0]} << 56};
        // 30 - k = 8 Q + r with 0 <= r < 8, and the shifted y starts in word F = (3 + k) / 16.
        if (k <= 6)
            turn_row<3, 0>(v, k, entry);
        else if (k <= 12)
            turn_row<2, 0>(v, k, entry);
        else if (k <= 14)
            turn_row<2, 1>(v, k, entry);
        else if (k <= 22)
            turn_row<1, 1>(v, k, entry);
        else if (k <= 28)
            turn_row<0, 1>(v, k, entry);
        else if (k <= 30)
            turn_row<0, 2>(v, k, entry);
        else if (k <= 38)
            turn_row<-1, 2>(v, k, entry);
        else if (k <= 44)
            turn_row<-2, 2>(v, k, entry);
        else if (k <= 46)
            turn_row<-2, 3>(v, k, entry);
        else if (k <= 54)
            turn_row<-3, 3>(v, k, entry);
        else
            turn_row<-4, 3>(v, k, entry);
        // Stored y times ten: all 64 bytes one digit towards the start.
        bcd_fixed::shift_left_one(v.y, y_words);
    }

    std::memset(bcd_wide1, 0, bcd_wide_size);
    for (int j = 0; j < theta_words; ++j)
        store_word(bcd_fixed::binary_to_word(v.theta[j]), bcd_wide1 + theta_first + 8 * j);
    for (int j = 0; j < x_words; ++j) store_word(v.x[j], bcd_wide3 + 8 * j);
    for (int j = 0; j < y_words; ++j) store_word(v.y[j], bcd_wide2 + 8 * j);
    if (v.rotated) {
        std::memset(bcd_wide4, 0, bcd_wide_size);
        for (int j = 0; j < x_words; ++j) store_word(v.shifted[j], bcd_wide4 + 8 * j);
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
