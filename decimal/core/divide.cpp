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

// The quotient's 58 digits into `out` (flags and exponent zero) as the decimal procedure leaves
// them: with a nonzero first digit the 59 digits rounded half-up on the 59th, else the 58 digits
// after the zero, truncated. Returns the exponent decrement (1 when the first digit is 0). The
// rounding cannot carry out of the first digit: 59 nines ending in 5 or more would need
// n / m >= 10 - 5 10^-58.
int quotient_mantissa(const BcdReal& dividend, const BcdReal& divisor, bcd_limbs::RecordValue& out)
{
    std::uint64_t q[8];
    quotient_limbs(dividend, divisor, q);
    const bool zero_first = q[7] < 100;
    if (!zero_first) {  // 59 digits: Q + 5 without its last digit, the packed form moved down a nibble
        q[0] += 5;
        for (int k = 0; k < 7 && q[k] >= base; ++k) {
            q[k] -= base;
            ++q[k + 1];
        }
    }
#if defined(__SSE2__)
    bcd_limbs::PackedLimbs p = bcd_limbs::packed_limbs(q);
    if (!zero_first) {
        // Each 64-bit lane down a nibble with the low nibble of the lane above; only a divisor
        // whose d0 is 0 gives a fourth digit in limb 7, which the three top bytes drop.
        const __m128i above = _mm_castpd_si128(_mm_shuffle_pd(_mm_castsi128_pd(p.low), _mm_castsi128_pd(p.high), 1));
        p.low = _mm_or_si128(_mm_srli_epi64(p.low, 4), _mm_slli_epi64(above, 60));
        p.high = _mm_and_si128(_mm_or_si128(_mm_srli_epi64(p.high, 4), _mm_slli_epi64(_mm_srli_si128(p.high, 8), 60)),
                               _mm_set_epi64x(0xFFFFFFFFFF, -1));
    }
    out = bcd_limbs::record_value(p);
#else
    if (zero_first) {
        bcd_limbs::mantissa_words(q, out.w);
    } else {
        const std::uint64_t w0 = bcd_limbs::to_bcd8(q[7]) << 32 | bcd_limbs::to_bcd8(q[6]);
        const std::uint64_t w1 = bcd_limbs::to_bcd16(q[5], q[4]);
        const std::uint64_t w2 = bcd_limbs::to_bcd16(q[3], q[2]);
        const std::uint64_t w3 = bcd_limbs::to_bcd16(q[1], q[0]);
        out.w[0] = (w0 >> 4) & 0xFFFFFFFFFF;  // only a divisor whose d0 is 0 gives a fourth digit in limb 7
        out.w[1] = w1 >> 4 | w0 << 60;
        out.w[2] = w2 >> 4 | w1 << 60;
        out.w[3] = w3 >> 4 | w2 << 60;
    }
#endif
    return zero_first;
}

// A constant record with `extra` flags added.
bcd_limbs::RecordValue constant(const BcdReal& c, std::uint8_t extra = 0)
{
    return bcd_limbs::with_head(bcd_limbs::load_value(c), std::uint32_t{extra} << 16);
}

// R = B / A on the records ra (the divisor) and rb (the dividend); bcd_shift_count is set when
// both are nonzero and the divisor's exponent is not of magnitude 9999.
bcd_limbs::RecordValue divide_records(const BcdReal& ra, const BcdReal& rb)
{
    const std::uint64_t a0 = bcd_field::load_word(&ra.flags), b0 = bcd_field::load_word(&rb.flags);
    const std::uint8_t sign = (a0 ^ b0) >> 56 & bcd_flag_sign;
    if ((a0 >> 32 & 0xFF) == 0) return constant(bcd_const_max, bcd_flag_invalid);
    if ((b0 >> 32 & 0xFF) == 0) return constant(bcd_const_zero);
    if ((a0 >> 40 & 0xFFFF) == 0x9999) {
        if (!(a0 >> 56 & bcd_flag_exp_sign)) return constant(bcd_const_zero);
        if (sign) return constant(bcd_const_neg_max);
        return constant(bcd_const_max, bcd_flag_invalid);
    }

    bcd_limbs::RecordValue r;
    const int decrement = quotient_mantissa(rb, ra, r);
    bcd_shift_count = static_cast<std::uint8_t>(decrement);
    const int e = bcd_field::word_exponent(b0) - bcd_field::word_exponent(a0) - decrement;
    if (e > max_exponent) return constant(sign ? bcd_const_neg_max : bcd_const_max);
    if (e < -max_exponent) return constant(bcd_const_zero);
    const int magnitude = e < 0 ? -e : e;
    const std::uint32_t flags = sign | (e < 0 ? bcd_flag_exp_sign : 0);
    return bcd_limbs::with_head(r, flags << 16 | bcd_limbs::packed4[magnitude]);
}

}  // namespace

void bcd_div_core() { bcd_limbs::store_value(divide_records(bcd_reg_a, bcd_reg_b), bcd_reg_r); }

void bcd_div(const BcdReal* x, const BcdReal* y, BcdReal* r)
{
    bcd_reg_a = *y;
    bcd_reg_b = *x;
    const bcd_limbs::RecordValue q = divide_records(*y, *x);
    bcd_limbs::store_value(q, bcd_reg_r);
    bcd_limbs::store_value(q, *r);
}
