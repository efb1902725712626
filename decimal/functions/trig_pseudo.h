// The limb engine of the tangent's pseudo-division: the angle, x and y as exact decimal integers
// in base-10^18 limbs, turned row by row, with the conversions from and to the packed digits of
// the wide buffers. Internal to the library; bcd_tan_pseudo (trig_pseudo.cpp) is its only user.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "decimal/format/constants.h"
#include "decimal/format/record_fields.h"
#include "decimal/functions/trig_arcs.h"

// Internal linkage: the one including file is the only user, so the compiler may inline and
// specialise the rows as it would for its own helpers.
namespace bcd_trig_pseudo {
namespace {

// The digit strings of the buffers as integers (digit 0 the least significant):
//   theta  bcd_wide1 bytes 2-34: the angle times 10^65, 66 digits;
//   x      bcd_wide3 bytes 0-32: x times 10^62, 66 digits, a difference kept modulo 10^66 as the
//          digit string keeps it;
//   y      bcd_wide2 bytes 0-62 (byte 63 stays zero): in row k, y times 10^(62 + k), 126 digits;
//          a turn adds x's low 64 digits to y's low 124 (the carry stops below byte 0 of the
//          buffer) and the end of a row multiplies by ten modulo 10^126;
//   copy   bcd_wide4 bytes 0-32: the last shifted y, floor(y / 10^(2k)) in x's alignment, kept
//          to the 64 - k (k even) or 63 - k (k odd) digits that bytes (3 + k)/2 ... 32 hold.
// Every limb holds 18 digits, least significant limb first; then a row is a run of the same
// exact sums and differences the packed digits give, and only the shifted copy needs a division
// (by 10^(2k mod 18), a constant of the row).
using Limb = std::uint64_t;
inline constexpr Limb limb_base = 1000000000000000000ull;  // 10^18

constexpr Limb power_of_ten(int n)
{
    Limb p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// Rows 0 ... 58 of the arcs.
inline constexpr int pseudo_steps = bcd_trig_arc_rows;
// Each row takes at most ten arcs after row 0 and row 0 at most twelve (theta stays below the
// previous row's arc, and below 10 at the start); the bound only keeps the loop finite.
inline constexpr int max_turns_per_row = 16;

inline constexpr Limb top_limb_base = power_of_ten(12);  // x's and theta's limb 3: digits 54-65
inline constexpr Limb x_added_top = power_of_ten(10);    // x's digits 54-63, those a turn adds to y
inline constexpr Limb y_added_top = power_of_ten(16);    // y's digits 108-123, those a turn reaches

// The vector and the angle while the pseudo-division runs. y has a zero limb 7 so that the
// shifted copy may read one limb past y's top.
struct PseudoState {
    Limb theta[4];
    Limb x[4] = {0, 0, 0, power_of_ten(8)};  // x = 1
    Limb y[8] = {};
    Limb copy[4] = {};
    int copy_used = 0;  // limbs of the last shifted copy; 0 while the vector has not turned
};

// Digits of the shifted copy in row k, and the limbs that hold them.
constexpr int copy_digits(int k) { return 63 - k + (k % 2 == 0 ? 1 : 0); }
constexpr int copy_limbs(int k) { return (copy_digits(k) + 17) / 18; }

// theta < arc.
inline bool below(const Limb* theta, const Limb* arc)
{
    for (int j = 3; j >= 0; --j)
        if (theta[j] != arc[j]) return theta[j] < arc[j];
    return false;
}

// a -= b over four limbs; returns the borrow out of limb 3.
inline bool subtract4(Limb* a, const Limb* b)
{
    bool borrow = false;
    for (int j = 0; j < 4; ++j) {
        const Limb taken = b[j] + borrow;
        borrow = a[j] < taken;
        a[j] = a[j] - taken + (borrow ? limb_base : 0);
    }
    return borrow;
}

// A carry out of y's limb 3 runs on through limbs 4 and 5 into limb 6, whose digits 124 and 125
// it never reaches.
[[gnu::noinline]] inline void carry_into_y_top(Limb* y)
{
    for (int j = 4; j < 6; ++j) {
        if (++y[j] < limb_base) return;
        y[j] = 0;
    }
    const Limb low = y[6] % y_added_top;
    y[6] += (low + 1 == y_added_top) ? 1 - y_added_top : 1;
}

// One turn of row k = R/2 + 9 m (R = 2k mod 18, m = 2k div 18): the vector times (1 + i 10^-k),
// every part from the old values. copy = floor(y / 10^(2k)) (Q limbs, `copy_top` bounding the
// last), y += x, x -= copy.
template <int R, int Q>
inline void turn(PseudoState& v, int m, Limb copy_top)
{
    constexpr Limb p = power_of_ten(R);
    constexpr Limb up = limb_base / p;
    const Limb* ym = v.y + m;
    Limb* copy = v.copy;
    if constexpr (R == 0) {
        for (int i = 0; i < Q; ++i) copy[i] = ym[i];
    } else {
        Limb high = ym[0] / p;
        for (int i = 0; i < Q; ++i) {
            const Limb next = ym[i + 1];
            const Limb next_high = next / p;
            copy[i] = high + (next - next_high * p) * up;
            high = next_high;
        }
    }
    // Only a y of ten or more (an angle beyond the reductions' range) has digits past the copy's.
    if (copy[Q - 1] >= copy_top) [[unlikely]]
        copy[Q - 1] %= copy_top;

    Limb x_top = v.x[3];
    if (x_top >= x_added_top) [[unlikely]]
        x_top %= x_added_top;
    bool carry = false;
    for (int j = 0; j < 4; ++j) {
        const Limb sum = v.y[j] + (j == 3 ? x_top : v.x[j]) + carry;
        carry = sum >= limb_base;
        v.y[j] = sum - (carry ? limb_base : 0);
    }
    if (carry) [[unlikely]]
        carry_into_y_top(v.y);

    bool borrow = false;
    for (int j = 0; j < 4; ++j) {
        if (j >= Q && !borrow) break;
        const Limb taken = (j < Q ? copy[j] : 0) + borrow;
        const Limb base = j == 3 ? top_limb_base : limb_base;
        borrow = v.x[j] < taken;
        v.x[j] = v.x[j] - taken + (borrow ? base : 0);
    }
}

// Row k: theta loses the arc as often as it holds it and the vector turns as often; the row then
// ends as a subtraction that borrowed and an add-back of only the arc's first 62 digits would
// leave it: theta less the arc's last four digits, or zero should that be below zero. Then y
// times ten.
template <int R, int Q>
void turn_row(PseudoState& v, int k)
{
    const Limb* arc = bcd_trig_arcs[k];
    int turns = 0;
    while (turns < max_turns_per_row && !below(v.theta, arc)) {
        subtract4(v.theta, arc);
        ++turns;
    }
    if (turns > 0) {
        const Limb copy_top = power_of_ten(copy_digits(k) - 18 * (Q - 1));
        const int m = 2 * k / 18;
        for (int t = 0; t < turns; ++t) turn<R, Q>(v, m, copy_top);
        v.copy_used = Q;
    }
    const Limb low_part[4] = {arc[0] % 10000, 0, 0, 0};
    if (subtract4(v.theta, low_part))
        for (Limb& limb : v.theta) limb = 0;

    Limb carry = 0;
    for (int j = 0; j < 7; ++j) {
        const Limb t = v.y[j] * 10 + carry;
        carry = t / limb_base;
        v.y[j] = t - carry * limb_base;
    }
}

using Row = void (*)(PseudoState&, int);

template <int... K>
constexpr auto make_rows(std::integer_sequence<int, K...>)
{
    return std::array<Row, sizeof...(K)>{&turn_row<2 * K % 18, copy_limbs(K)>...};
}

// The row routines, each specialised to its division and its copy's limbs.
inline constexpr auto rows = make_rows(std::make_integer_sequence<int, pseudo_steps>{});

// Nine packed bytes (18 digits) as a limb, and back.
inline Limb limb_from_bytes(const std::uint8_t* p, int count)
{
    Limb v = 0;
    for (int i = 0; i < count; ++i) v = v * 100 + static_cast<Limb>(bcd_byte_to_bin(p[i]));
    return v;
}

inline void limb_to_bytes(Limb v, std::uint8_t* p, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        const Limb pair = v % 100;
        v /= 100;
        p[i] = bcd_bin_to_byte(static_cast<int>(pair));
    }
}

// A 66-digit string whose last byte is `last` (theta, x, the copy) read as four limbs, and back:
// limb j is bytes last - 9j - 8 ... last - 9j, limb 3 the six bytes from last - 32.
inline void read66(const std::uint8_t* buffer, int last, Limb* limbs)
{
    for (int j = 0; j < 3; ++j) limbs[j] = limb_from_bytes(buffer + last - 9 * j - 8, 9);
    limbs[3] = limb_from_bytes(buffer + last - 32, 6);
}

inline void write66(const Limb* limbs, std::uint8_t* buffer, int last)
{
    for (int j = 0; j < 3; ++j) limb_to_bytes(limbs[j], buffer + last - 9 * j - 8, 9);
    limb_to_bytes(limbs[3], buffer + last - 32, 6);
}

// y into bytes 0-62 (limb j in bytes 54 - 9j ... 62 - 9j) and a zero byte 63.
inline void write_y(const Limb* y, std::uint8_t* buffer)
{
    for (int j = 0; j < 7; ++j) limb_to_bytes(y[j], buffer + 54 - 9 * j, 9);
    buffer[63] = 0;
}

}  // namespace
}  // namespace bcd_trig_pseudo
