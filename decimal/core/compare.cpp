// Comparison, sign changes, zero, integer and fractional parts, and exponent scaling of BcdReal
// values.
// Method: a comparison is the sign of the truncating difference A - B from the addition core, so
//   values closer than the larger one's last digit compare equal. The integer part clears the
//   mantissa digits below the units digit; the fractional part moves those digits to the front of
//   a fresh mantissa with exponent -1 and normalises it. Scaling adds a packed BCD digit count to
//   the signed exponent.
// Special cases: zero is never given a sign; trunc of a negative exponent is zero, frac of an
//   exponent of 58 or more is zero; a scaled exponent beyond +9999 gives the largest value of the
//   record's sign, below -9999 zero.
#include "decimal/core/compare.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "decimal/core/add.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/format/record_fields.h"

namespace {

constexpr int max_exponent = 9999;
constexpr int mantissa_digits = 58;

using bcd_field::exponent_magnitude;

// Moves the record's signed exponent by `by`; outside the four digits the record becomes the
// largest value of its sign or the canonical zero.
void move_exponent(BcdReal* a, int by)
{
    const int m = exponent_magnitude(*a);
    const int e = (a->flags & bcd_flag_exp_sign ? -m : m) + by;
    if (e > max_exponent) {
        *a = a->flags & bcd_flag_sign ? bcd_const_neg_max : bcd_const_max;
        return;
    }
    if (e < -max_exponent) {
        *a = bcd_const_zero;
        return;
    }
    const int magnitude = e < 0 ? -e : e;
    a->flags = static_cast<std::uint8_t>((a->flags & ~bcd_flag_exp_sign) | (e < 0 ? bcd_flag_exp_sign : 0));
    a->exponent[0] = bin_to_bcd_table[magnitude / 100];
    a->exponent[1] = bin_to_bcd_table[magnitude % 100];
}

// What a sign operation does to the sign bit.
enum SignChange { sign_keep, sign_flip, sign_clear, sign_set };

// *r = a with its sign bit changed. The record is read and written as two 16-byte halves with the
// flags changed in between, never as a copy followed by a byte store, so that the next routine,
// which reads the record by halves or words, takes it straight from the stores. a and r may be
// the same record.
void store_with_sign(const BcdReal& a, BcdReal* r, SignChange change)
{
#if defined(__SSE2__)
    const auto* p = reinterpret_cast<const __m128i*>(&a);
    const __m128i sign = _mm_cvtsi32_si128(bcd_flag_sign);
    __m128i low = _mm_loadu_si128(p);
    const __m128i high = _mm_loadu_si128(p + 1);
    switch (change) {
    case sign_keep: break;
    case sign_flip: low = _mm_xor_si128(low, sign); break;
    case sign_clear: low = _mm_andnot_si128(sign, low); break;
    case sign_set: low = _mm_or_si128(low, sign); break;
    }
    auto* q = reinterpret_cast<__m128i*>(r);
    _mm_storeu_si128(q, low);
    _mm_storeu_si128(q + 1, high);
#else
    std::uint8_t bytes[sizeof(BcdReal)];
    std::memcpy(bytes, static_cast<const void*>(&a), sizeof bytes);
    switch (change) {
    case sign_keep: break;
    case sign_flip: bytes[0] ^= bcd_flag_sign; break;
    case sign_clear: bytes[0] &= static_cast<std::uint8_t>(~bcd_flag_sign); break;
    case sign_set: bytes[0] |= bcd_flag_sign; break;
    }
    std::memcpy(static_cast<void*>(r), bytes, sizeof bytes);
#endif
}

// bcd_shift_count read as a packed BCD byte.
int shift_count_value() { return (bcd_shift_count >> 4) * 10 + (bcd_shift_count & 15); }

}  // namespace

int bcd_cmp_core()
{
    bcd_reg_b.flags ^= bcd_flag_sign;
    bcd_add_core();
    if (bcd_reg_r.mantissa[0] == 0) return 0;
    return bcd_reg_r.flags & bcd_flag_sign ? -1 : 1;
}

int bcd_cmp(const BcdReal* a, const BcdReal* b)
{
    BcdReal r;
    bcd_add_negated(a, b, &r);
    if (r.mantissa[0] == 0) return 0;
    return r.flags & bcd_flag_sign ? -1 : 1;
}

void bcd_max(const BcdReal* a, const BcdReal* b, BcdReal* r) { *r = bcd_cmp(a, b) >= 0 ? *a : *b; }

void bcd_min(const BcdReal* a, const BcdReal* b, BcdReal* r) { *r = bcd_cmp(a, b) < 0 ? *a : *b; }

void bcd_neg(const BcdReal* a, BcdReal* r) { store_with_sign(*a, r, a->mantissa[0] != 0 ? sign_flip : sign_keep); }

void bcd_abs(const BcdReal* a, BcdReal* r) { store_with_sign(*a, r, sign_clear); }

void bcd_neg_abs(const BcdReal* a, BcdReal* r) { store_with_sign(*a, r, a->mantissa[0] != 0 ? sign_set : sign_keep); }

void bcd_set_zero(BcdReal* r) { *r = bcd_const_zero; }

void bcd_trunc_core()
{
    if (bcd_reg_a.flags & bcd_flag_exp_sign) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    bcd_reg_r = bcd_reg_a;
    const int e = exponent_magnitude(bcd_reg_a);
    if (e >= mantissa_digits - 1) return;
    // Digit e + 1 is the low nibble of byte e / 2 of the mantissa when e is even, the high nibble
    // of the next byte when e is odd.
    int first_cleared = (e + 1) / 2;
    if (e % 2 == 0) {
        bcd_reg_r.mantissa[e / 2] &= 0xF0;
        first_cleared = e / 2 + 1;
    }
    std::memset(bcd_reg_r.mantissa + first_cleared, 0, sizeof bcd_reg_r.mantissa - first_cleared);
}

void bcd_trunc(const BcdReal* a, BcdReal* r)
{
    bcd_reg_a = *a;
    bcd_trunc_core();
    *r = bcd_reg_r;
}

void bcd_frac_core()
{
    if (bcd_reg_a.flags & bcd_flag_exp_sign) {
        bcd_reg_r = bcd_reg_a;
        return;
    }
    const int e = exponent_magnitude(bcd_reg_a);
    if (e >= mantissa_digits) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    // Digits e + 1 ... 57 of A become digits 0 ... 56 - e of R: whole bytes from the byte holding
    // digit e + 1, then one more digit shift when that digit sat in a low nibble.
    bcd_reg_r = bcd_const_zero;
    const int from = (e + 1) / 2;
    std::memcpy(bcd_reg_r.mantissa, bcd_reg_a.mantissa + from, sizeof bcd_reg_r.mantissa - from);
    if (e % 2 == 0) bcd_shift_left_digit(bcd_reg_r.mantissa, sizeof bcd_reg_r.mantissa - 1);
    bcd_reg_r.flags = static_cast<std::uint8_t>((bcd_reg_a.flags & bcd_flag_sign) | bcd_flag_exp_sign);
    int magnitude = 1;
    for (int k = 0; k < mantissa_digits && (bcd_reg_r.mantissa[0] >> 4) == 0; ++k) {
        bcd_shift_left_digit(bcd_reg_r.mantissa, sizeof bcd_reg_r.mantissa - 1);
        ++magnitude;
    }
    if ((bcd_reg_r.mantissa[0] >> 4) == 0) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    bcd_reg_r.exponent[0] = bin_to_bcd_table[magnitude / 100];
    bcd_reg_r.exponent[1] = bin_to_bcd_table[magnitude % 100];
}

void bcd_frac(const BcdReal* a, BcdReal* r)
{
    bcd_reg_a = *a;
    bcd_frac_core();
    *r = bcd_reg_r;
}

void bcd_scale_up(BcdReal* a) { move_exponent(a, shift_count_value()); }

void bcd_scale_down(BcdReal* a) { move_exponent(a, -shift_count_value()); }
