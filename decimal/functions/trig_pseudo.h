// The limb engine of the tangent's pseudo-division: the angle, x and y as exact decimal integers
// in base-10^18 limbs, turned row by row, with the conversions from and to the packed digits of
// the wide buffers. Internal to the library; bcd_tan_pseudo (trig_pseudo.cpp) is its only user.
#pragma once

#include <algorithm>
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

inline constexpr Limb ten_pow17 = power_of_ten(17);
inline constexpr Limb top_limb_base = power_of_ten(12);  // x's and theta's limb 3: digits 54-65
inline constexpr Limb x_added_top = power_of_ten(10);    // x's digits 54-63, those a turn adds to y
inline constexpr Limb y_added_top = power_of_ten(16);    // y's digits 108-123, those a turn reaches

// The vector and the angle while the pseudo-division runs. y sits in limbs 1-7 of `y_limbs`
// with a zero limb on either side, so that the shifted copy may read one limb past each end.
struct PseudoState {
    Limb theta[4];
    Limb x[4] = {0, 0, 0, power_of_ten(8)};  // x = 1
    Limb y_limbs[9] = {};
    Limb copy[4] = {};
    int copy_used = 0;  // limbs of the last shifted copy; 0 while the vector has not turned
    Limb* y() { return y_limbs + 1; }
};

// Digits of the shifted copy in row k, and the limbs that hold them.
constexpr int copy_digits(int k) { return 63 - k + (k % 2 == 0 ? 1 : 0); }
constexpr int copy_limbs(int k) { return (copy_digits(k) + 17) / 18; }

// Division of a limb by 10^d (d = 1 ... 18) as a multiplication: with L = 61 + ceil(log2 10^d)
// and M = ceil(2^L / 10^d) (below 2^62), floor(v M / 2^L) = floor(v / 10^d) for every v < 2^60,
// since v (M 10^d - 2^L) < v 10^d < 2^L.
struct LimbDivisor {
    Limb magic;
    int shift;  // L - 64
    Limb divisor;
};

constexpr LimbDivisor limb_divisor(int d)
{
    const Limb divisor = power_of_ten(d);
    int log2 = 0;
    while ((Limb{1} << log2) < divisor) ++log2;
    const int l = 61 + log2;
    // ceil(2^l / divisor), with 2^l = 2^(l - 64) * 2^64 as a 128-bit quotient.
    const unsigned __int128 power = static_cast<unsigned __int128>(1) << l;
    const Limb magic = static_cast<Limb>((power + divisor - 1) / divisor);
    return {magic, l - 64, divisor};
}

inline Limb divide(Limb v, const LimbDivisor& d)
{
    return static_cast<Limb>((static_cast<unsigned __int128>(v) * d.magic) >> 64) >> d.shift;
}

// The shifted copy floor(y / 10^(2k)) in row k is y's limbs from 2k div 18 on, moved down by
// 2k mod 18 digits; a row with 2k mod 18 = 0 takes them as a move of 18 digits from the limb
// below, so that every row runs the same division.
struct RowShift {
    int first;  // index into y_limbs of the limb whose high part is copy limb 0
    LimbDivisor down;
    Limb up;        // 10^(18 - moved digits)
    Limb copy_top;  // the bound of its last limb
};

constexpr RowShift row_shift(int k)
{
    const int moved = 2 * k % 18 == 0 ? 18 : 2 * k % 18;
    const int first = (2 * k - moved) / 18 + 1;
    const int q = copy_limbs(k);
    return {first, limb_divisor(moved), power_of_ten(18 - moved), power_of_ten(copy_digits(k) - 18 * (q - 1))};
}

template <int... K>
constexpr auto make_row_shifts(std::integer_sequence<int, K...>)
{
    return std::array<RowShift, sizeof...(K)>{row_shift(K)...};
}

inline constexpr auto row_shifts = make_row_shifts(std::make_integer_sequence<int, pseudo_steps>{});
inline constexpr LimbDivisor by_ten_pow17 = limb_divisor(17);

// sum = a + b + carry in base 10^18, the carry out left in `carry`; a and b below 10^18. The result
// is a choice between the two candidates (a conditional move), not a masked correction, which
// keeps the turns' chains of limbs shorter. The sum is below 2^63, so sum - 10^18 read as a signed
// word is negative exactly when nothing carries: the subtraction's own sign decides, with no
// comparison of its own and no constant 10^18 - 1 held for one.
inline Limb add_limb(Limb a, Limb b, Limb& carry)
{
    const Limb sum = a + b + carry;
    const Limb reduced = sum - limb_base;
    const bool over = static_cast<std::int64_t>(reduced) >= 0;
    carry = static_cast<Limb>(over);
    return over ? reduced : sum;
}

// a - b - borrow in base `base`, the borrow out left in `borrow`; a and b + borrow below 2^63, so
// the difference read as a signed word is negative exactly when a < b + borrow.
inline Limb sub_limb(Limb a, Limb b, Limb& borrow, Limb base = limb_base)
{
    const Limb taken = b + borrow;
    const Limb difference = a - taken;
    const bool under = static_cast<std::int64_t>(difference) < 0;
    borrow = static_cast<Limb>(under);
    return under ? difference + base : difference;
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

// copy = floor(y / 10^(2k)) over Q limbs, from y's limbs at `from` on.
template <int Q>
inline void shifted_copy(const Limb* from, const LimbDivisor& down, Limb up, Limb* copy)
{
    Limb high = divide(from[0], down);
    for (int i = 0; i < Q; ++i) {
        const Limb next = from[i + 1];
        const Limb next_high = divide(next, down);
        copy[i] = high + (next - next_high * down.divisor) * up;
        high = next_high;
    }
}

// x -= copy (Q limbs) modulo 10^66. The borrow runs on through every limb above the copy's: a
// branch on whether it is still set costs more than the limb steps it would skip.
template <int Q>
inline void subtract_copy(Limb* x, const Limb* copy)
{
    Limb borrow = 0;
    for (int j = 0; j < Q; ++j) x[j] = sub_limb(x[j], copy[j], borrow, j == 3 ? top_limb_base : limb_base);
    for (int j = Q; j < 4; ++j) x[j] = sub_limb(x[j], 0, borrow, j == 3 ? top_limb_base : limb_base);
}

// y's limbs 0-3 += x's low 64 digits; returns the carry out of limb 3. Between the limbs the
// carry runs as `kept`, all ones when nothing carried and zero when one did (the carry less one):
// the sum is below 2^63, so sum - 10^18 is negative exactly when nothing carries, and its sign
// spread over the word is the next limb's `kept`, with no step to turn it into a carry first.
inline bool add_x_to_y(Limb* y, const Limb* x, Limb x_top)
{
    const Limb added[4] = {x[0], x[1], x[2], x_top};
    Limb kept = ~Limb{0};
    for (int j = 0; j < 4; ++j) {
        const Limb sum = y[j] + added[j] + 1 + kept;
        const Limb reduced = sum - limb_base;
        kept = static_cast<Limb>(static_cast<std::int64_t>(reduced) >> 63);
        y[j] = kept != 0 ? sum : reduced;
    }
    return kept == 0;
}

// The turns of row k with the copy taken once, for the rows in which y seldom crosses a multiple
// of 10^(2k) (2k beyond x's 64 digits). Every turn adds x, a number of at least zero, so y never
// falls during the row, and the copies floor(y / 10^(2k)) the turns would take lie between the
// first and the one after the last turn; when those two are equal, every turn took the first.
// y's limbs 0-3 gather the turns' x without carrying (at most 16 turns of limbs below 10^18 stay
// below 2^64) and carry once at the end. With no carry past limb 3, y's limbs from 4 on stay as
// they were, and the copy (y's digits from 2k >= 64 on) can change only through the digits of
// limb 3 it takes, those from 2k - 54 on (none from row 36 on). Returns false, with x and y as
// they were, when the copies differ, when x wraps below zero or reaches past 64 digits, or when y
// carries past its limb 3 (the exact turns then run instead).
template <int Q>
bool turns_with_one_copy(PseudoState& v, const RowShift& shift, Limb copy_top, int turns)
{
    const Limb* from = v.y_limbs + shift.first;
    Limb* y = v.y();
    Limb copy[Q];
    shifted_copy<Q>(from, shift.down, shift.up, copy);
    if (copy[Q - 1] >= copy_top || v.x[3] >= x_added_top) return false;
    Limb sum[4] = {y[0], y[1], y[2], y[3]};
    Limb x[4] = {v.x[0], v.x[1], v.x[2], v.x[3]};
    Limb wrapped = 0;
    for (int t = 0; t < turns; ++t) {
        for (int j = 0; j < 4; ++j) sum[j] += x[j];
        Limb borrow = 0;
        for (int j = 0; j < Q; ++j) x[j] = sub_limb(x[j], copy[j], borrow);
        for (int j = Q; j < 4 && borrow; ++j) x[j] = sub_limb(x[j], 0, borrow);
        wrapped |= borrow;
    }
    const Limb y_before[4] = {y[0], y[1], y[2], y[3]};
    Limb carry = 0;
    for (int j = 0; j < 4; ++j) {
        const Limb total = sum[j] + carry;  // below 17 10^18 + 16
        carry = total / limb_base;
        y[j] = total - carry * limb_base;
    }
    // from[0] is y's limb 3 up to row 36 and a higher limb after it.
    const bool copy_kept = from != y + 3 || divide(y[3], shift.down) == divide(y_before[3], shift.down);
    if (wrapped != 0 || carry != 0 || !copy_kept) {
        for (int j = 0; j < 4; ++j) y[j] = y_before[j];
        return false;
    }
    for (int j = 0; j < 4; ++j) v.x[j] = x[j];
    for (int i = 0; i < Q; ++i) v.copy[i] = copy[i];
    return true;
}

// The exact turns of row k: the vector times (1 + i 10^-k) `turns` times, every part of a turn
// from the old values: copy = floor(y / 10^(2k)) (Q limbs, `copy_top` bounding the last), y += x,
// x -= copy. The copy reads y_limbs from First on, y's limbs First - 1 ... First - 1 + Q; the turns
// change only y's limbs 0-3 (the higher ones only through a carry past limb 3), so the higher
// limbs' parts for the copy are split once and again only after such a carry.
template <int Q, int First>
void exact_turns(PseudoState& v, const RowShift& shift, Limb copy_top, int turns)
{
    // from[i] is y's limb First - 1 + i, or a zero limb past either end.
    constexpr auto changing = [](int i) { return First - 1 + i >= 0 && First - 1 + i <= 3; };
    const LimbDivisor down = shift.down;
    const Limb up = shift.up;
    const Limb* from = v.y_limbs + First;
    Limb* y = v.y();
    Limb low_y[4] = {y[0], y[1], y[2], y[3]};
    Limb high[Q + 1];
    Limb low_up[Q + 1];  // the low part moved up into the copy limb below, (limb mod 10^m) 10^(18 - m)
    auto split = [&](int i) {
        const Limb limb = changing(i) ? low_y[First - 1 + i] : from[i];
        high[i] = divide(limb, down);
        low_up[i] = (limb - high[i] * down.divisor) * up;
    };
    for (int i = 0; i <= Q; ++i)
        if (!changing(i)) split(i);
    Limb x[4] = {v.x[0], v.x[1], v.x[2], v.x[3]};
    Limb copy[Q] = {};
    for (int left = turns; left > 0; --left) {
        for (int i = 0; i <= Q; ++i)
            if (changing(i)) split(i);
        for (int i = 0; i < Q; ++i) copy[i] = high[i] + low_up[i + 1];
        // Only a y of ten or more (an angle beyond the reductions' range) has digits past the
        // copy's.
        if (copy[Q - 1] >= copy_top) [[unlikely]]
            copy[Q - 1] %= copy_top;
        Limb x_top = x[3];
        if (x_top >= x_added_top) [[unlikely]]
            x_top %= x_added_top;
        if (add_x_to_y(low_y, x, x_top)) [[unlikely]] {
            for (int j = 0; j < 4; ++j) y[j] = low_y[j];
            carry_into_y_top(y);
            for (int i = 0; i <= Q; ++i)
                if (!changing(i)) split(i);
        }
        subtract_copy<Q>(x, copy);
    }
    for (int j = 0; j < 4; ++j) y[j] = low_y[j];
    for (int j = 0; j < 4; ++j) v.x[j] = x[j];
    for (int i = 0; i < Q; ++i) v.copy[i] = copy[i];
}

// exact_turns made for the row's `first`, which lies in FirstLow ... FirstHigh for every row whose
// copies take Q limbs.
template <int Q, int FirstLow, int FirstHigh>
void exact_turns_from(PseudoState& v, const RowShift& shift, Limb copy_top, int turns)
{
    if constexpr (FirstLow < FirstHigh) {
        if (shift.first != FirstLow) return exact_turns_from<Q, FirstLow + 1, FirstHigh>(v, shift, copy_top, turns);
    }
    exact_turns<Q, FirstLow>(v, shift, copy_top, turns);
}

inline constexpr int one_copy_from = 32;

// The lowest (or highest) `first` of the rows whose copies take q limbs.
constexpr int first_of_copies(int q, bool highest)
{
    int found = highest ? 0 : 9;
    for (int k = 0; k < pseudo_steps; ++k)
        if (copy_limbs(k) == q)
            found = highest ? std::max(found, row_shifts[k].first) : std::min(found, row_shifts[k].first);
    return found;
}

// The turns of a row whose copies take Q limbs; rows from `one_copy_from` on (OneCopy) try
// turns_with_one_copy first.
template <int Q, bool OneCopy>
void turn(PseudoState& v, const RowShift& shift, Limb copy_top, int turns)
{
    if (!(OneCopy && turns_with_one_copy<Q>(v, shift, copy_top, turns)))
        exact_turns_from<Q, first_of_copies(Q, false), first_of_copies(Q, true)>(v, shift, copy_top, turns);
    v.copy_used = Q;
}

// Theta as a double from the two highest limbs it can fill in row k: limbs 3 and 2 before
// first_row_below_limb_3, limbs 2 and 1 from it on (theta is then below row 11's arc, below
// 10^54). The limbs left out weigh below 10^36 (10^18), below 10^-18 of the row's arc (above
// 10^45 up to row 20), and the two kept hold at least 19 digits, so the double is within five
// roundings (6 10^-16) of theta; every limb is below 2^63, so it converts as a signed number.
inline constexpr int first_row_below_limb_3 = 12;

inline double approximate(const Limb* n, int k)
{
    auto d = [](Limb limb) { return static_cast<double>(static_cast<std::int64_t>(limb)); };
    return k < first_row_below_limb_3 ? (d(n[3]) * 1e18 + d(n[2])) * 1e36 : (d(n[2]) * 1e18 + d(n[1])) * 1e18;
}

// In row k theta is below the previous row's arc (below 10^66 in row 0), and n arc (n <= 16) below
// 16 10^(65 - k): both below 10^(67 - k), so limbs from ceil((67 - k) / 18) on are zero in both and
// the angle's arithmetic of the row runs over the limbs below.
constexpr int theta_limbs(int k) { return (67 - k + 17) / 18 < 4 ? (67 - k + 17) / 18 : 4; }

// theta -= n arc exactly; returns the borrow out (theta was below n arc).
inline bool subtract_multiple(Limb* theta, const Limb* arc, Limb n, int limbs)
{
    Limb carry = 0;
    Limb borrow = 0;
    for (int j = 0; j < limbs; ++j) {
        const Limb product = arc[j] * n + carry;
        carry = product / limb_base;
        theta[j] = sub_limb(theta[j], product - carry * limb_base, borrow);
    }
    return borrow != 0;
}

// theta < arc.
inline bool below(const Limb* theta, const Limb* arc, int limbs)
{
    for (int j = limbs - 1; j >= 0; --j)
        if (theta[j] != arc[j]) return theta[j] < arc[j];
    return false;
}

// theta -= arc (theta >= arc), theta -= any four limbs (returning the borrow), theta += arc.
inline void subtract_arc(Limb* theta, const Limb* arc, int limbs)
{
    Limb borrow = 0;
    for (int j = 0; j < limbs; ++j) theta[j] = sub_limb(theta[j], arc[j], borrow);
}

inline bool subtract4(Limb* theta, const Limb* b)
{
    Limb borrow = 0;
    for (int j = 0; j < 4; ++j) theta[j] = sub_limb(theta[j], b[j], borrow);
    return borrow != 0;
}

// The sum is below the arc, so no carry leaves the live limbs.
inline void add_arc(Limb* theta, const Limb* arc, int limbs)
{
    Limb carry = 0;
    for (int j = 0; j < limbs; ++j) theta[j] = add_limb(theta[j], arc[j], carry);
}

// y times ten over its limbs below L (limbs from L on are zero and stay zero), without a loop's
// branches; over all seven limbs the digit carried past limb 6 is dropped.
template <int L>
void y_times_ten_over(PseudoState& v)
{
    Limb* y = v.y();
    Limb carry = 0;
#pragma GCC unroll 7
    for (int j = 0; j < L; ++j) {
        const Limb digit = divide(y[j], by_ten_pow17);  // the top digit moves into the next limb
        y[j] = (y[j] - digit * ten_pow17) * 10 + carry;
        carry = digit;
    }
}

// The limbs y can fill by the end of row k. Each turn adds below 10^64, row 0 takes at most twelve
// turns and every later row at most nine (theta is below the previous arc, below ten of its own),
// so y_k, y after row k's factor of ten, has y_0 < 1.2 10^66 and y_k < 10 y_(k-1) + 9 10^65:
// y_k + 10^65 < 10^k (y_0 + 10^65) < 1.3 10^(66 + k), at most 67 + k digits.
constexpr int y_live_limbs(int k) { return (67 + k + 17) / 18; }

inline void y_times_ten(PseudoState& v, int k)
{
    static_assert(y_live_limbs(5) == 4 && y_live_limbs(23) == 5 && y_live_limbs(41) == 6 &&
                  y_live_limbs(pseudo_steps - 1) == 7);
    if (k <= 5)
        y_times_ten_over<4>(v);
    else if (k <= 23)
        y_times_ten_over<5>(v);
    else if (k <= 41)
        y_times_ten_over<6>(v);
    else
        y_times_ten_over<7>(v);
}

// Row k's count of arcs: theta loses the arc as often as it holds it (at most max_turns_per_row
// times), and the row then ends as a subtraction that borrowed and an add-back of only the arc's
// first 62 digits would leave it: theta less the arc's last four digits, or zero should that be
// below zero. Returns the count, the turns the vector takes.
// The count is the quotient of `estimate`, a double close to theta as the row finds it, by the
// arc's double; off by at most one, it is made exact by the remainder's sign and size. The
// estimate of the next row's theta is this row's approximate() less the count's arcs as doubles,
// which leaves the rows' counts on a chain of a few double operations while the exact limbs,
// which only decide whether a correction runs, follow off it. A correction takes the estimate
// again from the exact limbs.
// Why one off at most: theta as a row finds it is below 13 of its arcs (theta below 10^66 in row
// 0, below the previous arc, below 10 arcs, from row 1 on), so approximate() is within 8
// 10^-15 arcs; the arc's double, the product by a count of at most 16 and the difference add at
// most 6 10^-15, and theta's loss of the arc's last four digits (below 10^-40 of the arc) nothing
// visible: the next row's estimate is within 1.5 10^-14 of this row's arc, below 1.5 10^-13 of
// its own (each arc is more than a tenth of the one before), and the quotient's rounding adds at
// most 16 2^-52. The estimate of row 0 is approximate() itself.
inline int count_arcs(Limb* theta, int k, double& estimate)
{
    const Limb* arc = bcd_trig_arcs[k];
    const double found = approximate(theta, k);
    int turns = static_cast<int>(estimate / bcd_trig_arc_estimates[k]);
    if (turns > max_turns_per_row) turns = max_turns_per_row;
    const int limbs = theta_limbs(k);
    estimate = found - turns * bcd_trig_arc_estimates[k];
    if (subtract_multiple(theta, arc, static_cast<Limb>(turns), limbs)) {
        add_arc(theta, arc, limbs);
        --turns;
        estimate = approximate(theta, k + 1);
    } else if (turns < max_turns_per_row && !below(theta, arc, limbs)) {
        subtract_arc(theta, arc, limbs);
        ++turns;
        estimate = approximate(theta, k + 1);
    }
    const Limb low_part = arc[0] % 10000;
    if (theta[0] >= low_part) {
        theta[0] -= low_part;
    } else {
        const Limb low[4] = {low_part, 0, 0, 0};
        if (subtract4(theta, low))
            for (int j = 0; j < 4; ++j) theta[j] = 0;
    }
    return turns;
}

// Rows whose arc is exactly 10^(65 - k), from this row on (the test of the arcs checks it). theta
// as read is below 10^66 (a byte outside the digits reads as zero), so row 0 takes at most twelve
// arcs, below the bound, and every row leaves theta below its own arc: row k finds it below
// 10^(66 - k), takes theta's digit 65 - k arcs, clears that digit, and subtracts nothing more, as
// its arc's last four digits are zero. Their counts are thus theta's digits 44 ... 7 as the first
// of them finds it, and theta keeps digits 0-6.
inline constexpr int first_power_row = 21;
inline constexpr int kept_theta_digits = 65 - (pseudo_steps - 1);

// The counts of rows first_power_row ... 58 from theta's digits, theta cut to its digits 0-6.
inline void counts_from_digits(Limb* theta, std::uint8_t* counts)
{
    constexpr Limb kept = power_of_ten(kept_theta_digits);
    int k = pseudo_steps - 1;
    Limb digits = theta[0] / kept;
    for (int i = kept_theta_digits; i < 18; ++i, --k) {
        counts[k] = static_cast<std::uint8_t>(digits % 10);
        digits /= 10;
    }
    for (int j = 1; j < 3; ++j) {
        digits = theta[j];
        for (int i = 0; i < 18 && k >= first_power_row; ++i, --k) {
            counts[k] = static_cast<std::uint8_t>(digits % 10);
            digits /= 10;
        }
    }
    theta[0] %= kept;
    theta[1] = 0;
    theta[2] = 0;
}

// Rows from .. to - 1, whose shifted copies all take Q limbs, with their counts given: each turns
// the vector and multiplies y by ten.
template <int Q, bool OneCopy = false>
void turn_rows(PseudoState& v, int from, int to, const std::uint8_t* counts)
{
    for (int k = from; k < to; ++k) {
        if (counts[k] > 0) {
            const RowShift& shift = row_shifts[k];
            turn<Q, OneCopy>(v, shift, shift.copy_top, counts[k]);
        }
        y_times_ten(v, k);
    }
}

// Rows from .. to - 1 counting their arcs themselves.
template <int Q>
void count_and_turn_rows(PseudoState& v, int from, int to, double& estimate)
{
    std::uint8_t counts[pseudo_steps];
    for (int k = from; k < to; ++k) {
        counts[k] = static_cast<std::uint8_t>(count_arcs(v.theta, k, estimate));
        turn_rows<Q>(v, k, k + 1, counts);
    }
}

// The first row of each copy width: rows 0-8 take four limbs, 9-26 three, 27-44 two, 45-58 one.
inline constexpr int first_row_of_limbs[5] = {pseudo_steps, 45, 27, 9, 0};

constexpr bool rows_of_limbs_hold()
{
    for (int q = 1; q <= 4; ++q)
        for (int k = first_row_of_limbs[q]; k < first_row_of_limbs[q - 1]; ++k)
            if (copy_limbs(k) != q) return false;
    return true;
}
static_assert(rows_of_limbs_hold());
static_assert(first_row_of_limbs[3] < first_power_row && first_power_row < first_row_of_limbs[2] &&
              first_row_of_limbs[2] < one_copy_from && one_copy_from < first_row_of_limbs[1]);

// turns_with_one_copy takes y's digits from 2k >= 64 on, from limb 3 on.
constexpr bool one_copy_rows_read_from_limb_3()
{
    for (int k = one_copy_from; k < pseudo_steps; ++k)
        if (2 * k < 64 || row_shifts[k].first < 4) return false;
    return true;
}
static_assert(one_copy_rows_read_from_limb_3());

// Rows one_copy_from ... 58 in closed form across the rows. With Y, X and q_k the y, x and counts
// as row 32 begins, C_k = floor(Y / 10^(32 + k)) (Y's digits from 32 + k on), P_k the sum of
// q_j C_j over rows j < k, P = P_59 and T_k = q_k (q_k - 1) / 2, every copy of row k is C_k, so
//   x after the rows = X - P,
//   y after the rows = 10^27 Y + sum_k 10^(59 - k) (q_k (X - P_k) - T_k C_k)
//                    = 10^27 Y + 10 X Q - S,  Q = sum_k q_k 10^(58 - k) (theta's 27 digits),
//                      S = sum_k 10^(59 - k) (q_k P_k + T_k C_k),
// row k adding q_k turns of x less 0, 1, ... q_k - 1 copies and each row's end the factor ten,
// and the last shifted copy is C of the last row with a turn. That holds when
//   (a) Y < 10^95 and X < 10^63, (b) X >= P, and
//   (c) (Y mod 10^64) + (q_32 - 1) X < 10^64 (needed only when q_32 > 0),
//       (Y mod 10^65) + (q_32 + 1) X < 10^65.
// Proof, by induction over the turns: while every copy so far was its C, x stays within
// X - P ... X (b), so each turn adds x's 64 digits, 0 ... X, to y, and before turn t of row k
// y = 10^(k - 32) Y + A with 0 <= A <= X (sum_(j < k) q_j 10^(k - j) + t), t <= q_k - 1. The copy
// floor(y / 10^(2k)) is C_k when (Y mod 10^(k + 32)) + A / 10^(k - 32) < 10^(k + 32). In row 32
// that is the first test of (c); in a later row A / 10^(k - 32) < (q_32 + 1) X, since the
// counts after row 32 are digits worth below one there, and (Y mod 10^(k + 32)) is at most
// (Y mod 10^65) + 10^(k + 32) - 10^65, which the second test of (c) covers. Nothing is cut
// modulo a width: C_k < 10^(63 - k) fits the copy's digits, x never wraps, and y stays below
// 10^27 Y + 10^28 X < 10^123, so no digit passes 123 and each row's factor of ten over the
// limbs y_live_limbs counts loses none. Row 32 may carry the copy into C_32 + 1 when the digits
// of Y below 10^64 are close to nines; (c) then fails and the rows run one by one.
// Returns false, with the state unchanged, when a condition fails.
using Wide = unsigned __int128;

// Quotient and remainder of n by 10^18, for n below 10^18 2^64, without a 128-bit division: both
// scaled by 16 so that the divisor's top bit is set, the quotient is estimated from a fixed
// reciprocal (floor((2^128 - 1) / d) - 2^64) and set right by at most two corrections, the
// division of two words by one with a precomputed inverse of Moller and Granlund.
struct LimbSplit {
    Limb quotient;
    Limb remainder;
};

inline constexpr int limb_base_scale = 4;
inline constexpr Limb scaled_limb_base = limb_base << limb_base_scale;
inline constexpr Limb limb_base_inverse = static_cast<Limb>(~Wide{0} / scaled_limb_base);

inline LimbSplit split_by_limb_base(Wide n)
{
    const Wide scaled = n << limb_base_scale;
    const Limb high = static_cast<Limb>(scaled >> 64);
    const Limb low = static_cast<Limb>(scaled);
    const Wide estimate = static_cast<Wide>(limb_base_inverse) * high + ((static_cast<Wide>(high + 1) << 64) + low);
    Limb quotient = static_cast<Limb>(estimate >> 64);
    Limb remainder = low - quotient * scaled_limb_base;
    if (remainder > static_cast<Limb>(estimate)) {
        --quotient;
        remainder += scaled_limb_base;
    }
    if (remainder >= scaled_limb_base) {
        ++quotient;
        remainder -= scaled_limb_base;
    }
    return {quotient, remainder >> limb_base_scale};
}

// Division by 10^d, indexed by d = 1 ... 18.
inline constexpr auto limb_divisors = [] {
    std::array<LimbDivisor, 19> d{};
    for (int i = 1; i <= 18; ++i) d[i] = limb_divisor(i);
    return d;
}();

// 10^d, indexed by d = 0 ... 18.
inline constexpr auto limb_powers = [] {
    std::array<Limb, 19> p{};
    for (int i = 0; i <= 18; ++i) p[i] = power_of_ten(i);
    return p;
}();

// (Y mod 10^digits) + mult X < 10^digits, for digits 64 or 65, mult at most ten and X < 10^63.
inline bool low_sum_fits(const Limb* y, const Limb* x, Limb mult, int digits)
{
    const Limb top = power_of_ten(digits - 54);
    Limb carry = 0;
    for (int j = 0; j < 3; ++j) carry = (y[j] + mult * x[j] + carry) / limb_base;  // below 1.2 10^19
    return y[3] % top + mult * x[3] + carry < top;
}

// S = sum_m 10^(closed_rows - m) u_m (m = 0 ... closed_rows - 1, each u_m below 1.3 10^33) as
// four limbs. The rows go in blocks of five, each block's Horner sum below 1.3 10^33 11112 <
// 1.5 10^37 (below the 10^18 2^64 a split takes), so that the blocks run side by side; each
// block's sum is split into two limbs, those are moved up by the block's weight (a split of each
// times 10^(weight mod 18), below 1.5 10^36) and gathered per limb in 128-bit sums, and one
// carrying pass leaves the limbs. S is below 1.3 10^61, within limbs 0-3.
inline constexpr int closed_rows = pseudo_steps - one_copy_from;
inline constexpr int closed_block_rows = 5;

template <int First>
void add_block(const Wide* u, Wide* sum)
{
    constexpr int last = std::min(First + closed_block_rows, closed_rows) - 1;
    constexpr int weight = closed_rows - last;
    constexpr int limb = weight / 18;
    constexpr int moved = weight % 18;
    Wide value = 0;
    for (int m = First; m <= last; ++m) value = value * 10 + u[m];
    const LimbSplit v = split_by_limb_base(value);
    if constexpr (moved == 0) {
        sum[limb] += v.remainder;
        sum[limb + 1] += v.quotient;
    } else {
        const LimbSplit low = split_by_limb_base(static_cast<Wide>(v.remainder) * power_of_ten(moved));
        const LimbSplit high = split_by_limb_base(static_cast<Wide>(v.quotient) * power_of_ten(moved));
        sum[limb] += low.remainder;
        sum[limb + 1] += static_cast<Wide>(low.quotient) + high.remainder;
        sum[limb + 2] += high.quotient;
    }
    if constexpr (First + closed_block_rows < closed_rows) add_block<First + closed_block_rows>(u, sum);
}

inline void weighted_sum(const Wide* u, Limb* s)
{
    Wide sum[4] = {};
    add_block<0>(u, sum);
    Wide carry = 0;
    for (int i = 0; i < 4; ++i) {
        const LimbSplit split = split_by_limb_base(sum[i] + carry);
        s[i] = split.remainder;
        carry = split.quotient;
    }
}

inline constexpr int closed_rows_split = 41;  // Q = digits of rows 32-40 times 10^18 + rows 41-58

inline bool rows_in_closed_form(PseudoState& v, const std::uint8_t* counts)
{
    Limb* y = v.y();
    const Limb* x = v.x;
    if (y[6] != 0 || y[5] >= power_of_ten(5) || x[3] >= power_of_ten(9)) return false;
    const int q32 = counts[one_copy_from];
    if (q32 > 0 && !low_sum_fits(y, x, static_cast<Limb>(q32 - 1), 64)) return false;
    if (!low_sum_fits(y, x, static_cast<Limb>(q32 + 1), 65)) return false;

    // C_32 = floor(Y / 10^64) = h1 10^18 + h0, below 10^31; P < 10 C_32 and every q_k P_k + T_k C_k
    // below 1.3 10^33, so they are exact as 128-bit words, and S < 1.3 10^61 in four limbs. h1 is
    // below 10^13 and h0 below 10^18, so the prefixes of C_32 take the limb divisions (multiplications).
    constexpr Limb ten_pow10 = power_of_ten(10);
    const Limb h0 = y[3] / ten_pow10 + (y[4] % ten_pow10) * power_of_ten(8);
    const Limb h1 = y[4] / ten_pow10 + y[5] * power_of_ten(8);
    Wide p = 0;
    Wide u[closed_rows];
    int last = -1;
    Wide last_copy = 0;
    for (int k = one_copy_from; k < pseudo_steps; ++k) {
        const int m = k - one_copy_from;
        Wide c;
        if (m == 0)
            c = static_cast<Wide>(h1) * limb_base + h0;
        else if (m <= 18) {
            const Limb h1_high = divide(h1, limb_divisors[m]);
            c = static_cast<Wide>(h1_high) * limb_base +
                (h1 - h1_high * limb_divisors[m].divisor) * limb_powers[18 - m] + divide(h0, limb_divisors[m]);
        } else
            c = divide(h1, limb_divisors[m - 18]);
        const Limb q = counts[k];
        u[m] = q * p + (q * (q - 1) / 2) * c;
        p += q * c;
        if (q > 0) {
            last = k;
            last_copy = c;
        }
    }

    const LimbSplit p_split = split_by_limb_base(p);
    const Limb p_limbs[2] = {p_split.remainder, p_split.quotient};
    Limb new_x[4];
    Limb borrow = 0;
    for (int j = 0; j < 4; ++j)
        new_x[j] = sub_limb(x[j], j < 2 ? p_limbs[j] : 0, borrow, j == 3 ? top_limb_base : limb_base);
    if (borrow != 0) return false;

    Limb s[4];
    weighted_sum(u, s);

    // 10 X Q, with 10 Q as 10 q_high 10^18 + 10 q_low (below 10^10 and 10^19): each column below
    // 10^18 10^19 + 10^18 10^10 < 1.1 10^37, split on its own; a limb of the sum, the low part of
    // its column and the high part of the one below, is below 1.2 10^19, and the carry from it at
    // most 11.
    Limb q_high = 0;
    Limb q_low = 0;
    for (int k = one_copy_from; k < closed_rows_split; ++k) q_high = q_high * 10 + counts[k];
    for (int k = closed_rows_split; k < pseudo_steps; ++k) q_low = q_low * 10 + counts[k];
    q_high *= 10;
    q_low *= 10;
    LimbSplit column[5];
    for (int j = 0; j < 5; ++j)
        column[j] = split_by_limb_base((j < 4 ? static_cast<Wide>(x[j]) * q_low : 0) +
                                       (j > 0 ? static_cast<Wide>(x[j - 1]) * q_high : 0));
    Limb product[6];
    Limb carry = 0;
    for (int j = 0; j < 6; ++j) {
        const Limb sum = (j < 5 ? column[j].remainder : 0) + (j > 0 ? column[j - 1].quotient : 0) + carry;
        carry = sum / limb_base;
        product[j] = sum - carry * limb_base;
    }

    // 10^27 Y: one limb up and nine digits more.
    constexpr Limb ten_pow9 = power_of_ten(9);
    Limb new_y[7];
    for (int j = 6; j >= 1; --j) new_y[j] = (y[j - 1] % ten_pow9) * ten_pow9 + (j >= 2 ? y[j - 2] / ten_pow9 : 0);
    new_y[0] = 0;
    Limb up = 0;
    for (int j = 0; j < 7; ++j) new_y[j] = add_limb(new_y[j], j < 6 ? product[j] : 0, up);
    Limb down = 0;
    for (int j = 0; j < 7; ++j) y[j] = sub_limb(new_y[j], j < 4 ? s[j] : 0, down);
    for (int j = 0; j < 4; ++j) v.x[j] = new_x[j];
    if (last >= 0) {
        const LimbSplit copy_split = split_by_limb_base(last_copy);
        v.copy[0] = copy_split.remainder;
        v.copy[1] = copy_split.quotient;
        v.copy_used = copy_limbs(last);
    }
    return true;
}

// Rows 0 ... one_copy_from - 1: those before first_power_row count their arcs, the rest take
// theta's digits, whose counts for all later rows this leaves in `counts`.
inline void turn_first_rows(PseudoState& v, std::uint8_t* counts)
{
    double estimate = approximate(v.theta, 0);
    count_and_turn_rows<4>(v, 0, first_row_of_limbs[3], estimate);
    count_and_turn_rows<3>(v, first_row_of_limbs[3], first_power_row, estimate);
    counts_from_digits(v.theta, counts);
    turn_rows<3>(v, first_power_row, first_row_of_limbs[2], counts);
    turn_rows<2>(v, first_row_of_limbs[2], one_copy_from, counts);
}

// Rows one_copy_from ... 58 one by one.
inline void turn_last_rows(PseudoState& v, const std::uint8_t* counts)
{
    turn_rows<2, true>(v, one_copy_from, first_row_of_limbs[1], counts);
    turn_rows<1, true>(v, first_row_of_limbs[1], pseudo_steps, counts);
}

// All rows, the last in closed form where they can.
inline void turn_all_rows(PseudoState& v)
{
    std::uint8_t counts[pseudo_steps];
    turn_first_rows(v, counts);
    if (!rows_in_closed_form(v, counts)) turn_last_rows(v, counts);
}

// Nine packed bytes (18 digits) as a limb, and back.
inline Limb limb_from_bytes(const std::uint8_t* p, int count)
{
    Limb v = 0;
    for (int i = 0; i < count; ++i) v = v * 100 + static_cast<Limb>(bcd_byte_to_bin(p[i]));
    return v;
}

// Eight digits (below 10^8) into four packed bytes, the pairs of digits worked in the lanes of
// one word: the two halves of four digits in 32-bit lanes are split by 100 (x 5243 / 2^19 is
// x / 100 for x below 43699), the four pairs in 16-bit lanes gain six per ten (x 103 / 2^10 is
// x / 10 for x below 1000), and the low byte of each lane is a packed byte.
inline void eight_digits_to_bytes(std::uint32_t v, std::uint8_t* p)
{
    const std::uint64_t halves = v / 10000 | static_cast<std::uint64_t>(v % 10000) << 32;
    const std::uint64_t hundreds = (halves * 5243 >> 19) & 0x0000007F0000007Full;
    const std::uint64_t pairs = hundreds | (halves - hundreds * 100) << 16;
    const std::uint64_t packed = pairs + ((pairs * 103 >> 10) & 0x000F000F000F000Full) * 6;
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(packed >> (16 * i));
}

// The last `count` (6 or 9) bytes of a limb's 18 digits.
inline void limb_to_bytes(Limb v, std::uint8_t* p, int count)
{
    constexpr Limb ten_pow16 = power_of_ten(16);
    constexpr Limb ten_pow8 = power_of_ten(8);
    const Limb high = v / ten_pow16;  // digits 16 and 17
    const Limb rest = v - high * ten_pow16;
    const Limb middle = rest / ten_pow8;
    eight_digits_to_bytes(static_cast<std::uint32_t>(rest - middle * ten_pow8), p + count - 4);
    if (count == 6) {
        const auto pair = static_cast<std::uint32_t>(middle % 100);
        const auto next = static_cast<std::uint32_t>(middle / 100 % 100);
        p[1] = static_cast<std::uint8_t>(pair + pair / 10 * 6);
        p[0] = static_cast<std::uint8_t>(next + next / 10 * 6);
        return;
    }
    eight_digits_to_bytes(static_cast<std::uint32_t>(middle), p + 1);
    p[0] = static_cast<std::uint8_t>(high + high / 10 * 6);
}

// A 66-digit string whose last byte is `last` (theta, x, the copy) read as four limbs, and back:
// limb j is bytes last - 9j - 8 ... last - 9j, limb 3 the six bytes from last - 32.
inline void read66(const std::uint8_t* buffer, int last, Limb* limbs)
{
    for (int j = 0; j < 3; ++j) limbs[j] = limb_from_bytes(buffer + last - 9 * j - 8, 9);
    limbs[3] = limb_from_bytes(buffer + last - 32, 6);
}

// Only the first `count` limbs are written: the caller knows the others to be zero and their bytes
// to be zero already.
inline void write66(const Limb* limbs, int count, std::uint8_t* buffer, int last)
{
    for (int j = 0; j < count && j < 3; ++j) limb_to_bytes(limbs[j], buffer + last - 9 * j - 8, 9);
    if (count == 4) limb_to_bytes(limbs[3], buffer + last - 32, 6);
}

// y into bytes 0-62 (limb j in bytes 54 - 9j ... 62 - 9j) and a zero byte 63.
inline void write_y(const Limb* y, std::uint8_t* buffer)
{
    for (int j = 0; j < 7; ++j) limb_to_bytes(y[j], buffer + 54 - 9 * j, 9);
    buffer[63] = 0;
}

}  // namespace
}  // namespace bcd_trig_pseudo
