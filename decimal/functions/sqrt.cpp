// Square root of a BcdReal.
// Method: the result is defined by the subtraction method, digit by digit with additions and
//   subtractions only. The mantissa m is halved (a = n/2 with n = m, or 10 m for an odd exponent,
//   so 1 <= n < 100), then each root digit is found by a run of subtractions of (root so far,
//   digit, 5) until the remainder turns negative, the next by a run of additions of (root so far,
//   digit, 9 5 0) counting the digit down until it turns non-negative again; the remainder is
//   multiplied by ten between the runs. Subtracting j + 1/2 for j = 0 ... k - 1 removes k^2 / 2,
//   which is why the radicand is halved first. Every run stops at the true digit, so for a
//   mantissa of decimal digits with a nonzero first digit the 58 digits are those of
//   R = isqrt(N), N = M 10^57 (even exponent) or M 10^58 (odd), M being the mantissa as an
//   integer; that integer root is what is computed there, on base-10^8 limbs: a start from the
//   leading 34 digits in double-double arithmetic, set just below sqrt(N), one integer Newton
//   step R' = floor((R + floor(N / R)) / 2), formed as R + floor((N - R^2) / (2 R)) by the core's
//   long division with four quotient limbs, and a last check R^2 <= N on the low limbs of R^2 - N.
//   Other mantissas (a first digit 0, or a nibble above 9 from outside the library) run the digit
//   procedure itself.
// Why one step suffices: a step from any R > 0 gives R' >= isqrt(N) (floor((R + floor(N / R)) / 2)
//   = floor((R + N / R) / 2) for an integer R, and the mean of R and N / R is at least sqrt(N)),
//   and R' - sqrt(N) <= (R + N / R) / 2 - sqrt(N) = (R - sqrt(N))^2 / (2 R). The start lies
//   0.8 10^28 ... 3.2 10^28 below sqrt(N) (2 10^28 below a root within 1.2 10^28 of it, see
//   start_root), so the step is less than 0.52 above sqrt(N): it is isqrt(N), or isqrt(N) + 1
//   when sqrt(N) lies just below an integer, which the check takes off when R^2 > N. The check
//   reads R^2 - N modulo 10^64 only, which this bound keeps within 3 10^58 of zero (see
//   integer_root). R is held below 10^58 (isqrt(N) is, and the clamp only moves R towards it),
//   so that it packs into 58 digits.
// Accuracy: the first 58 digits of the root, truncated.
// Special cases: sqrt 0 = 0; a negative argument gives zero with invalid. The exponent is
//   floor(e / 2), which always fits.
#include "decimal/functions/sqrt.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "decimal/core/add.h"
#include "decimal/core/limbs.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/functions/fixed_point.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/function_tables.h"

namespace {

// Wide-buffer layout: digit position q is nibble q from the high nibble of byte 0; position 4
// (the high nibble of byte 2) weighs 1. Bytes 0 and 1 hold the remainder's integer part and its
// ten's-complement sign; the root's digits are found from byte 2 to byte 31.
constexpr int first_root_byte = 2;
constexpr int end_root_byte = 32;  // the loop stops when the byte index reaches it
constexpr int shift_last = 32;     // multiplying the remainder by ten moves bytes 0-32

// The digit loop runs on the buffers as big-endian 64-bit words (decimal/functions/fixed_point.h),
// bytes 0-39; the remainder and the root have no digit beyond byte 32.
constexpr int words = 5;

// Bit shift of byte i within its word.
int byte_shift(int i) { return 8 * (7 - i % 8); }

// The remainder and the root as words. A pass over bytes c ... 1 equals a pass over all words
// with byte 0 of both cleared (the root is zero beyond byte c, so nothing changes there); byte 0
// of the result then tells whether the pass carried or borrowed out of byte 1, and the
// remainder's own byte 0 is put back, as a pass that stops at byte 1 leaves it.
struct RootState {
    std::uint64_t rem[words];
    std::uint64_t root[words];

    // rem -= root over bytes c ... 1; true on a borrow out of byte 1.
    bool subtract()
    {
        const std::uint64_t top = rem[0] & top_byte;
        rem[0] &= ~top_byte;
        bcd_fixed::sub(rem, root, words);
        const bool borrow = (rem[0] & top_byte) != 0;
        rem[0] = (rem[0] & ~top_byte) | top;
        return borrow;
    }

    // rem += root over bytes c ... 1; true on a carry out of byte 1.
    bool add()
    {
        const std::uint64_t top = rem[0] & top_byte;
        rem[0] &= ~top_byte;
        bcd_fixed::add(rem, root, words);
        const bool carry = (rem[0] & top_byte) != 0;
        rem[0] = (rem[0] & ~top_byte) | top;
        return carry;
    }

    unsigned root_byte(int i) const { return static_cast<unsigned>(root[i / 8] >> byte_shift(i)) & 0xFF; }

    void set_root_byte(int i, unsigned v)
    {
        root[i / 8] = (root[i / 8] & ~(std::uint64_t{0xFF} << byte_shift(i))) | (std::uint64_t{v} << byte_shift(i));
    }

    static constexpr std::uint64_t top_byte = 0xFF00000000000000u;
};

using bcd_limbs::base;

// The largest root, 10^58 - 1, as limbs.
constexpr std::uint64_t largest_root[8] = {base - 1, base - 1, base - 1, base - 1, base - 1, base - 1, base - 1, 99};

// True when the mantissa of record words w is 58 decimal digits with a nonzero first one: no
// nibble has its 8 bit together with its 4 or 2 bit.
bool decimal_mantissa(const std::uint64_t* w)
{
    constexpr std::uint64_t eights = 0x8888888888888888;
    std::uint64_t above_nine = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t v = i == 0 ? w[0] & 0xFFFFFFFFFF : w[i];
        above_nine |= v & (v << 1 | v << 2) & eights;
    }
    return above_nine == 0 && (w[0] >> 36 & 15) != 0;
}

// r^2 mod b^8 in eight limbs p (b the base): the columns 0 ... 7 of the square, each a sum of at
// most eight products below 10^16, with the products of i != j counted twice.
void square_low(const std::uint64_t* r, std::uint64_t* p)
{
    std::uint64_t carry = 0;
    for (int k = 0; k < 8; ++k) {
        std::uint64_t column = k % 2 == 0 ? r[k / 2] * r[k / 2] : 0;
        for (int i = 0; 2 * i < k; ++i) column += 2 * r[i] * r[k - i];
        const std::uint64_t t = column + carry;
        carry = t / base;
        p[k] = t - carry * base;
    }
}

// One Newton step from the start r (limbs 0 ... 2 zero, limb 3 a multiple of 10^4, below sqrt(N)
// by 0.8 10^28 ... 3.2 10^28), N = m 10^57 (even) or m 10^58 (odd), held below 10^58. The step is
// formed as r + floor((N - r^2) / (2 r)), which is floor((r + floor(N / r)) / 2) (floor(r + y) =
// r + floor(y) for an integer r, and (r + N / r) / 2 = r + (N - r^2) / (2 r)); it lies less than
// (3.2 10^28)^2 / (2 r) < 0.52 above sqrt(N).
// With r = T b^3 (b the base; T has five limbs, the last below 100) and N = M' b^7, M' = 10 m or
// 100 m: N - r^2 = b^6 E, E = b M' - T^2, 0 < E < 6.4 10^38 (at most 3.2 10^28 (sqrt(N) + r) / b^6),
// so E is E mod b^5, formed from m's four low limbs and the columns 0 ... 4 of T^2 (products
// below 10^16, every column below 5 10^16). Then floor(b^6 E / (2 r)) = floor(b^3 E / (2 T)) =
// floor(n b^4 / D) for n = 10^5 E and D = 2 T 10^13 (six limbs each, the lowest of D zero, its
// leading one at least 10^6 since 2 T > 2 (10^57 - 3.2 10^28) / b^3 > 1.9 10^33, and n < 2 D): a
// long division of four quotient limbs (the quotient is below 4 10^29).
void newton_step(const std::uint64_t* m, bool odd_exponent, std::uint64_t* r)
{
    const std::uint64_t* t = r + 3;

    // E = b M' - T^2 modulo b^5, M' = f m: limb k of b M' taken as f m[k - 1] (below 10^10), the
    // carries of the difference formed once.
    const std::uint64_t f = odd_exponent ? 100 : 10;
    const std::uint64_t square[5] = {t[0] * t[0], 2 * t[0] * t[1], 2 * t[0] * t[2] + t[1] * t[1],
                                     2 * (t[0] * t[3] + t[1] * t[2]), 2 * (t[0] * t[4] + t[1] * t[3]) + t[2] * t[2]};
    std::uint64_t e[5];
    std::int64_t carry = 0;
    for (int k = 0; k < 5; ++k) {
        const std::int64_t v =
            static_cast<std::int64_t>(k > 0 ? f * m[k - 1] : 0) - static_cast<std::int64_t>(square[k]) + carry;
        carry = bcd_limbs::floor_limb(v);
        e[k] = static_cast<std::uint64_t>(v - carry * static_cast<std::int64_t>(base));
    }

    // n = 10^5 E and D = 2 T 10^13 = (2 T 10^5) b, as six limbs each (limbs below the base, 2 t[k]
    // below 2 10^8: 32-bit divisions).
    std::uint64_t n[6], d[6];
    std::uint32_t n_high = 0, d_high = 0;
    d[0] = 0;
    for (int k = 0; k < 5; ++k) {
        const std::uint32_t x = static_cast<std::uint32_t>(e[k]), x_high = x / 1000;
        n[k] = (x - x_high * 1000) * 100000 + n_high;
        n_high = x_high;
        const std::uint32_t y = 2 * static_cast<std::uint32_t>(t[k]), y_high = y / 1000;
        d[k + 1] = (y - y_high * 1000) * 100000 + d_high;
        d_high = y_high;
    }
    n[5] = n_high;

    std::uint64_t q[4];
    bcd_limbs::long_quotient<1, 6, 4>(n, d, q);
    // r = T b^3 + Q.
    // Word by word (the empty asm keeps them in general registers): a vector load of the limbs
    // that long_quotient has just stored one by one would wait for both stores.
    std::uint64_t q0 = q[0], q1 = q[1];
    asm("" : "+r"(q0), "+r"(q1));
    r[0] = q0;
    r[1] = q1;
    r[2] = q[2];
    std::uint64_t up = q[3];
    for (int k = 3; k < 8; ++k) {
        const std::uint64_t v = r[k] + up;
        up = v >= base;
        r[k] = up ? v - base : v;
    }
    if (r[7] >= 100) std::memcpy(r, largest_root, sizeof largest_root);
}

// An R below sqrt(N) by 0.8 10^28 ... 3.2 10^28: 2 10^28 below a root within 1.2 10^28 of
// sqrt(N) (the twelve digits after the point truncated, below 10^28, and the double-double root
// within about 10^-31 of sqrt(N) < 10^58, below 10^27), from the leading 34 digits of the
// mantissa in double-double arithmetic (the dropped digits weigh below 10^-33 of N, the roundings
// of the small parts of Y about 10^-31 of it): Y = T c + U' (T the first 18 digits, U' the next
// 16 times 10 or 100, c = 10^17 or 10^18) so that sqrt(N) = sqrt(Y) 10^40 up to the dropped
// digits; Y is held as a double yh and a correction yl (the product T c exact by fma, the small
// parts summed in double), s = sqrt(yh) is corrected by (yh - s^2 + yl) / (2 s), with yh - s^2
// exact by fma, and the root, s (an integer, being above 2^53) plus the correction, is laid into
// limbs with twelve digits after the point and lowered. The step after it and the square check
// rest on this bound.
void start_root(const std::uint64_t* m, bool odd_exponent, std::uint64_t* r)
{
    const std::uint64_t t = m[7] * (base * base) + m[6] * base + m[5];  // below 10^18 < 2^60
    const std::uint64_t u = (m[4] * base + m[3]) * (odd_exponent ? 100 : 10);
    const double c = odd_exponent ? 1e18 : 1e17;  // both exact doubles
    const double th = static_cast<double>(t);
    const double tl = static_cast<double>(static_cast<std::int64_t>(t - static_cast<std::uint64_t>(th)));
    const double yh = th * c;
    const double yl = std::fma(th, c, -yh) + tl * c + static_cast<double>(u);
    const double s = std::sqrt(yh);
    const double d = (std::fma(-s, s, yh) + yl) / (2 * s);
    std::int64_t whole = static_cast<std::int64_t>(d);  // floor(d): |d| is far below 2^53
    if (static_cast<double>(whole) > d) --whole;
    std::uint64_t integer = static_cast<std::uint64_t>(s) + static_cast<std::uint64_t>(whole);
    std::uint64_t fraction =
        static_cast<std::uint64_t>((d - static_cast<double>(whole)) * 1e12);  // twelve digits after the point
    if (fraction >= 1000000000000) fraction = 999999999999;
    if (integer >= base * base * 100) {  // 10^58 - 10^28, as close to sqrt(N) as the start
        integer = base * base * 100 - 1;
        fraction = 999999999999;
    }
    // 2 10^28 lower, so that the start lies below sqrt(N).
    if (fraction >= 2) {
        fraction -= 2;
    } else {
        fraction += 1000000000000 - 2;
        --integer;
    }
    r[7] = integer / (base * base);
    r[6] = integer / base % base;
    r[5] = integer % base;
    r[4] = fraction / 10000;
    r[3] = fraction % 10000 * 10000;
    r[2] = r[1] = r[0] = 0;
}

// isqrt(N) for the mantissa limbs m (N as in newton_step) into the limbs r. After the step r is
// isqrt(N) or isqrt(N) + 1, so E = r^2 - N lies within 2 10^58 + 1 of zero (2 sqrt(N) + 1 above,
// 2 isqrt(N) below), far inside half of b^8 = 10^64: E mod b^8 tells its sign. Of N = (10 m or
// 100 m) 10^56 only limb 7 lies below b^8; E > 0 takes one unit off r.
void integer_root(const std::uint64_t* m, bool odd_exponent, std::uint64_t* r)
{
    start_root(m, odd_exponent, r);
    newton_step(m, odd_exponent, r);

    std::uint64_t p[8];
    square_low(r, p);
    const std::uint64_t n7 = m[0] * (odd_exponent ? 100 : 10) % base;
    const std::uint64_t top = p[7] >= n7 ? p[7] - n7 : p[7] + base - n7;  // limb 7 of E mod b^8
    std::uint64_t low = 0;
    for (int k = 0; k < 7; ++k) low |= p[k];
    if (top >= base / 2 || (top | low) == 0) return;  // E < 0, or E = 0
    int k = 0;
    for (; r[k] == 0; ++k) r[k] = base - 1;
    --r[k];
}

// The digit procedure itself on the wide buffers, for mantissas outside integer_root's domain:
// the 58 root digits into r's mantissa.
void digit_root(const BcdReal& x, bool odd_exponent, BcdReal& r)
{
    std::uint8_t* rem = bcd_wide1;
    std::uint8_t* root = bcd_wide2;
    std::memset(rem, 0, bcd_wide_size);
    std::memset(root, 0, bcd_wide_size);
    std::memcpy(rem + 2, x.mantissa, sizeof x.mantissa);

    // Halve: shift the string right one bit, then let the table turn each nibble 8-12 (half a
    // digit plus 8 for an odd digit above it) into the decimal digit 5-9.
    unsigned carried = 0;
    for (int i = 2; i <= 31; ++i) {
        const unsigned v = rem[i];
        rem[i] = bcd_halve_byte((v >> 1) | carried);
        carried = (v & 1u) << 7;
    }
    if (odd_exponent) bcd_shift_left_digit(rem, shift_last);

    RootState v;
    for (int j = 0; j < words; ++j) {
        v.rem[j] = bcd_fixed::load_word(rem + 8 * j);
        v.root[j] = bcd_fixed::load_word(root + 8 * j);
    }

    // Each phase takes at most ten passes; the digit bounds below are never reached by a valid
    // remainder, they only keep every loop finite.
    bcd_loop_count = first_root_byte;
    for (;;) {
        const int c = bcd_loop_count;
        // Subtracting phase: the high digit of byte c counts up until the remainder borrows.
        v.set_root_byte(c, 0x05);
        while (!v.subtract() && v.root_byte(c) < 0x95) v.set_root_byte(c, v.root_byte(c) + 0x10);
        bcd_fixed::shift_left_one(v.rem, words);
        if (++bcd_loop_count == end_root_byte) break;

        // Adding phase: the low digit of byte c counts down until the remainder carries.
        const int n = bcd_loop_count;
        v.set_root_byte(n - 1, (v.root_byte(n - 1) & 0xF0) | 0x09);
        v.set_root_byte(n, 0x50);
        while (!v.add() && (v.root_byte(n - 1) & 0x0F) != 0) v.set_root_byte(n - 1, v.root_byte(n - 1) - 1);
        bcd_fixed::shift_left_one(v.rem, words);
    }
    for (int j = 0; j < words; ++j) {
        bcd_fixed::store_word(v.rem[j], rem + 8 * j);
        bcd_fixed::store_word(v.root[j], root + 8 * j);
    }

    std::memcpy(r.mantissa, root + 2, sizeof r.mantissa);
}

}  // namespace

// Written out rather than through bcd_step::run_core: through it the compiler lays out
// bcd_sqrt_core differently, about 30 instructions more per call.
void bcd_sqrt(const BcdReal* a, BcdReal* r)
{
    bcd_reg_a = *a;
    bcd_sqrt_core();
    *r = bcd_reg_r;
}

void bcd_sqrt_core()
{
    const BcdReal& x = bcd_reg_a;
    if (x.mantissa[0] == 0) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    if (x.flags & bcd_flag_sign) {
        bcd_reg_r = bcd_const_zero;
        bcd_reg_r.flags = bcd_flag_invalid;
        return;
    }

    const bool odd_exponent = (x.exponent[1] & 1u) != 0;
    BcdReal& r = bcd_reg_r;
    std::uint64_t w[4];
    bcd_limbs::load_record(x, w);
    if (decimal_mantissa(w)) {
        std::uint64_t m[8], root[8];
#if defined(__SSE2__)
        // The digits turned sixteen bytes at once, as division turns them (the scaled limbs unused).
        alignas(16) std::uint32_t scaled[8], n[8];
        bcd_limbs::record_limbs(x, x, scaled, n);
        for (int k = 0; k < 8; ++k) m[k] = n[k];
        integer_root(m, odd_exponent, root);
        bcd_limbs::store_value(bcd_limbs::record_value(bcd_limbs::packed_limbs(root)), r);
#else
        bcd_limbs::mantissa_limbs(w, m);
        integer_root(m, odd_exponent, root);
        bcd_limbs::mantissa_words(root, w);
        bcd_limbs::store_record(r, w);
#endif
    } else {
        digit_root(x, odd_exponent, r);
    }

    // Exponent floor(e / 2): halve the four-digit magnitude, then raise it by one for a negative
    // odd e.
    const std::uint8_t high = x.exponent[0];
    const std::uint8_t low = x.exponent[1];
    std::uint8_t half_high = bcd_halve_byte(high >> 1);
    std::uint8_t half_low = bcd_halve_byte((low >> 1) | ((high & 1u) << 7));
    const bool negative = (x.flags & bcd_flag_exp_sign) != 0;
    if (negative && odd_exponent) {
        const int v = bcd_byte_to_bin(half_low) + 1;
        if (v == 100) {
            half_low = 0;
            half_high = bcd_bin_to_byte(bcd_to_bin_table[half_high] + 1);
        } else {
            half_low = bcd_bin_to_byte(v);
        }
    }
    r.exponent[0] = half_high;
    r.exponent[1] = half_low;
    r.flags = x.flags & bcd_flag_exp_sign;
}
