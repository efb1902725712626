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

namespace {

using bcd_limbs::base;

constexpr int max_exponent = 9999;

// x < y for two 8-limb numbers; decided by the leading limbs almost always.
bool below(const std::uint64_t* x, const std::uint64_t* y)
{
    for (int i = 7; i >= 0; --i)
        if (x[i] != y[i]) return x[i] < y[i];
    return false;
}

// Q = floor(n 10^58 / m) for the mantissas n (dividend) and m (divisor) read as integers: the 59
// digits that the prefix-tested long division finds, since each of its steps yields the largest k
// with k m not above the remainder. Computed by long division in base 10^8: the divisor as
// m 10^6 (eight full limbs), the dividend as n 10^64. Each quotient limb is first estimated from
// the remainder's three leading limbs over the divisor's two, then corrected by adding or
// subtracting the divisor.
void quotient_limbs(const BcdReal& dividend, const BcdReal& divisor, std::uint64_t* q)
{
    std::uint8_t window[32] = {};
    std::memcpy(window, divisor.mantissa, sizeof divisor.mantissa);
    std::uint64_t d[8], r[17] = {};
    for (int i = 0; i < 8; ++i) d[i] = bcd_limbs::from_bcd8(window + 28 - 4 * i);
    bcd_limbs::from_mantissa(dividend.mantissa, r + 8);
    const std::uint64_t top = d[7] * base + d[6];
    const double reciprocal = 1.0 / static_cast<double>(top);
    // The multiply-subtract keeps its carry biased by +bias so that every step stays unsigned.
    constexpr std::uint64_t bias = base + 2;
    for (int j = 7; j >= 0; --j) {
        // floor(lead / top) is the digit or one more; the estimate in double is off by at most
        // one either way near an integer, and the two corrections below settle all four cases.
        const double lead = (static_cast<double>(r[j + 8]) * 1e8 + static_cast<double>(r[j + 7])) * 1e8 + static_cast<double>(r[j + 6]);
        std::uint64_t digit = static_cast<std::uint64_t>(static_cast<std::int64_t>(lead * reciprocal));
        std::uint64_t carry = bias;
        for (int i = 0; i < 8; ++i) {
            const std::uint64_t t = r[j + i] + bias * (base - 1) + carry - digit * d[i];
            r[j + i] = t % base;
            carry = t / base;
        }
        std::int64_t over = static_cast<std::int64_t>(r[j + 8] + carry) - static_cast<std::int64_t>(bias);
        while (over < 0) {  // too large: add the divisor back
            std::uint64_t back = 0;
            for (int i = 0; i < 8; ++i) {
                const std::uint64_t t = r[j + i] + d[i] + back;
                back = t >= base;
                r[j + i] = t - (back ? base : 0);
            }
            over += static_cast<std::int64_t>(back);
            --digit;
        }
        while (over > 0 || !below(r + j, d)) {  // too small: subtract the divisor once more
            std::uint64_t borrow = 0;
            for (int i = 0; i < 8; ++i) {
                const std::uint64_t t = d[i] + borrow;
                borrow = r[j + i] < t;
                r[j + i] = r[j + i] + (borrow ? base : 0) - t;
            }
            over -= static_cast<std::int64_t>(borrow);
            ++digit;
        }
        r[j + 8] = 0;
        q[j] = digit;
    }
}

// The quotient's 58 digits into `out` as the decimal procedure leaves them: with a nonzero first
// digit the 59 digits rounded half-up on the 59th, else the 58 digits after the zero, truncated.
// Returns the exponent decrement (1 when the first digit is 0). The rounding cannot carry out of
// the first digit: 59 nines ending in 5 or more would need n / m >= 10 - 5 10^-58.
int quotient_mantissa(const BcdReal& dividend, const BcdReal& divisor, std::uint8_t* out)
{
    std::uint64_t q[8];
    quotient_limbs(dividend, divisor, q);
    if (q[7] < 100) {
        bcd_limbs::to_mantissa(q, out);
        return 1;
    }
    std::uint64_t rest = 0;
    for (int k = 7; k >= 0; --k) {
        const std::uint64_t t = rest * base + q[k];
        q[k] = t / 10;
        rest = t % 10;
    }
    if (rest >= 5)
        for (int k = 0; k < 8 && ++q[k] == base; ++k) q[k] = 0;
    bcd_limbs::to_mantissa(q, out);
    return 0;
}

int signed_exponent(const BcdReal& x)
{
    const int m = (x.exponent[0] >> 4) * 1000 + (x.exponent[0] & 15) * 100 + (x.exponent[1] >> 4) * 10 + (x.exponent[1] & 15);
    return x.flags & bcd_flag_exp_sign ? -m : m;
}

void set_exponent(int e, std::uint8_t sign)
{
    if (e > max_exponent) {
        bcd_reg_r = sign ? bcd_const_neg_max : bcd_const_max;
        return;
    }
    if (e < -max_exponent) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    const int m = e < 0 ? -e : e;
    bcd_reg_r.flags = static_cast<std::uint8_t>(sign | (e < 0 ? bcd_flag_exp_sign : 0));
    bcd_reg_r.exponent[0] = static_cast<std::uint8_t>((m / 1000) << 4 | (m / 100 % 10));
    bcd_reg_r.exponent[1] = static_cast<std::uint8_t>((m / 10 % 10) << 4 | (m % 10));
}

}  // namespace

void bcd_div_core()
{
    const std::uint8_t sign = (bcd_reg_a.flags ^ bcd_reg_b.flags) & bcd_flag_sign;
    if (bcd_reg_a.mantissa[0] == 0) {
        bcd_reg_r = bcd_const_max;
        bcd_reg_r.flags |= bcd_flag_invalid;
        return;
    }
    if (bcd_reg_b.mantissa[0] == 0) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    if (bcd_reg_a.exponent[0] == 0x99 && bcd_reg_a.exponent[1] == 0x99) {
        if (!(bcd_reg_a.flags & bcd_flag_exp_sign)) {
            bcd_reg_r = bcd_const_zero;
        } else if (sign) {
            bcd_reg_r = bcd_const_neg_max;
        } else {
            bcd_reg_r = bcd_const_max;
            bcd_reg_r.flags |= bcd_flag_invalid;
        }
        return;
    }

    const int decrement = quotient_mantissa(bcd_reg_b, bcd_reg_a, bcd_reg_r.mantissa);
    bcd_shift_count = static_cast<std::uint8_t>(decrement);
    set_exponent(signed_exponent(bcd_reg_b) - signed_exponent(bcd_reg_a) - decrement, sign);
}

void bcd_div(const BcdReal* x, const BcdReal* y, BcdReal* r)
{
    bcd_reg_a = *y;
    bcd_reg_b = *x;
    bcd_div_core();
    *r = bcd_reg_r;
}
