// Division of BcdReal values.
// Method: the quotient is defined by schoolbook long division in packed decimal: of the multiples
//   0 x m ... 9 x m of the divisor's mantissa m, each of 59 quotient digits is the largest k whose
//   row has an 8-digit prefix not above the remainder's, corrected by one (adding m back) when the
//   subtraction borrows; a leading quotient digit 0 is shifted out and 5 is added at the 59th
//   quotient position. Every step leaves the true digit, so the 59 digits are those of
//   floor(n 10^58 / m), n being the dividend's mantissa; that integer is computed here by long
//   division on base-10^8 limbs and rounded or truncated as the decimal procedure does.
// Accuracy: the digits found are those of the exact quotient, so the result is the quotient
//   rounded half-up to 58 digits when the dividend's mantissa is at least the divisor's, and
//   truncated to 58 digits otherwise (the 59th position then holds the zero shifted in).
// Special cases: divisor zero gives +max with invalid; dividend zero gives zero; a divisor of
//   exponent +9999 gives zero, of exponent -9999 the maximum of the quotient's sign (invalid when
//   positive); other exponents beyond +9999 give the maximum of the quotient's sign, below -9999
//   zero.
#include "decimal/core/divide.h"

#include <cstdint>
#include <cstring>

#include "decimal/core/limbs.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/format/record_fields.h"

namespace {

using bcd_limbs::base;

constexpr int max_exponent = 9999;

// Q = floor(n 10^58 / m) for the mantissas n (dividend) and m (divisor) of two records.
void quotient_limbs(const BcdReal& dividend, const BcdReal& divisor, std::uint64_t* q)
{
    alignas(16) std::uint32_t d32[8], n32[8];
    bcd_limbs::record_limbs(divisor, dividend, d32, n32);  // the divisor scaled, as a multiplier's first factor
    std::uint64_t d[8], n[8];
    for (int k = 0; k < 8; ++k) {
        d[k] = d32[k];
        n[k] = n32[k];
    }
    bcd_limbs::long_quotient(n, d, q);
}

// The quotient's 58 digits into the words `out` as the decimal procedure leaves them: with a
// nonzero first digit the 59 digits rounded half-up on the 59th, else the 58 digits after the
// zero, truncated. Returns the exponent decrement (1 when the first digit is 0). The rounding
// cannot carry out of the first digit: 59 nines ending in 5 or more would need
// n / m >= 10 - 5 10^-58.
int quotient_mantissa(const BcdReal& dividend, const BcdReal& divisor, std::uint64_t* out)
{
    std::uint64_t q[8];
    quotient_limbs(dividend, divisor, q);
    if (q[7] < 100) {
        bcd_limbs::mantissa_words(q, out);
        return 1;
    }
    // 59 digits: Q + 5 without its last digit, a shift of the packed form by one nibble.
    q[0] += 5;
    for (int k = 0; k < 7 && q[k] >= base; ++k) {
        q[k] -= base;
        ++q[k + 1];
    }
    const std::uint64_t w0 = bcd_limbs::to_bcd8(q[7]) << 32 | bcd_limbs::to_bcd8(q[6]);
    const std::uint64_t w1 = bcd_limbs::to_bcd16(q[5], q[4]);
    const std::uint64_t w2 = bcd_limbs::to_bcd16(q[3], q[2]);
    const std::uint64_t w3 = bcd_limbs::to_bcd16(q[1], q[0]);
    out[0] = (w0 >> 4) & 0xFFFFFFFFFF;  // only a divisor whose d0 is 0 gives a fourth digit in limb 7
    out[1] = w1 >> 4 | w0 << 60;
    out[2] = w2 >> 4 | w1 << 60;
    out[3] = w3 >> 4 | w2 << 60;
    return 0;
}

// The words of a constant record, with `extra` flags added.
void constant(const BcdReal& c, std::uint64_t* r, std::uint8_t extra = 0)
{
    bcd_limbs::load_record(c, r);
    r[0] |= std::uint64_t{extra} << 56;
}

// R = B / A on the records ra (the divisor) and rb (the dividend), R's words into r;
// bcd_shift_count is set when both are nonzero and the divisor's exponent is not of magnitude
// 9999.
void divide_records(const BcdReal& ra, const BcdReal& rb, std::uint64_t* r)
{
    const std::uint64_t a[1] = {bcd_field::load_word(&ra.flags)}, b[1] = {bcd_field::load_word(&rb.flags)};
    const std::uint8_t sign = (a[0] ^ b[0]) >> 56 & bcd_flag_sign;
    if ((a[0] >> 32 & 0xFF) == 0) {
        constant(bcd_const_max, r, bcd_flag_invalid);
        return;
    }
    if ((b[0] >> 32 & 0xFF) == 0) {
        constant(bcd_const_zero, r);
        return;
    }
    if ((a[0] >> 40 & 0xFFFF) == 0x9999) {
        if (!(a[0] >> 56 & bcd_flag_exp_sign))
            constant(bcd_const_zero, r);
        else if (sign)
            constant(bcd_const_neg_max, r);
        else
            constant(bcd_const_max, r, bcd_flag_invalid);
        return;
    }

    const int decrement = quotient_mantissa(rb, ra, r);
    bcd_shift_count = static_cast<std::uint8_t>(decrement);
    const int e = bcd_field::word_exponent(b[0]) - bcd_field::word_exponent(a[0]) - decrement;
    if (e > max_exponent) {
        constant(sign ? bcd_const_neg_max : bcd_const_max, r);
        return;
    }
    if (e < -max_exponent) {
        constant(bcd_const_zero, r);
        return;
    }
    const int magnitude = e < 0 ? -e : e;
    const std::uint64_t flags = sign | (e < 0 ? bcd_flag_exp_sign : 0);
    r[0] |= (flags << 16 | std::uint64_t{bin_to_bcd_table[magnitude / 100]} << 8 | bin_to_bcd_table[magnitude % 100])
            << 40;
}

}  // namespace

void bcd_div_core()
{
    std::uint64_t r[4];
    divide_records(bcd_reg_a, bcd_reg_b, r);
    bcd_limbs::store_record(bcd_reg_r, r);
}

void bcd_div(const BcdReal* x, const BcdReal* y, BcdReal* r)
{
    std::uint64_t q[4];
    bcd_reg_a = *y;
    bcd_reg_b = *x;
    divide_records(*y, *x, q);
    bcd_limbs::store_record(bcd_reg_r, q);
    bcd_limbs::store_record(*r, q);
}
