// Addition and subtraction of BcdReal values.
// Method: the operand with the larger signed exponent goes to A; B's mantissa is placed d digits
//   further down a 62-digit window (58 digits and four guard digits, behind two digits of carry
//   room), d being the exponent difference. Equal signs add the windows with decimal carry, a
//   carry out of the leading digit shifts the sum one place down; unequal signs subtract B from A
//   (exchanging them when B turns out larger at equal exponents) and shift the difference up to
//   its first nonzero digit. The first 58 digits are kept. The window is one 256-bit packed
//   decimal number in four words: alignment is a shift by four bits per digit, the digit
//   arithmetic is binary with the add-six correction, the normalisation counts leading zero
//   nibbles. It gives the same digits as the byte-by-byte walk over the wide buffers.
// Accuracy: truncated towards zero in magnitude; the guard digits and B's digits beyond the window
//   are dropped, never rounded. A difference below A's last digit becomes zero.
// Special cases: a zero operand gives the other one unchanged; an exponent difference of 58 or
//   more gives A; the result takes the flags of A (the operand that supplied the exponent);
//   exponents beyond +9999 give the largest value of the result's sign, below -9999 zero.
#include "decimal/core/add.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "decimal/core/limbs.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/format/record_fields.h"

namespace {

using bcd_field::load_word;
using bcd_field::store_word;
using bcd_field::sub_digits;

constexpr int max_exponent = 9999;
constexpr int mantissa_digits = 58;

// Packed decimal byte arithmetic with a carry (borrow) in and out, for the exponent helpers.
std::uint8_t add_bcd_byte(std::uint8_t x, std::uint8_t y, int& carry)
{
    int lo = (x & 15) + (y & 15) + carry;
    int hi = (x >> 4) + (y >> 4);
    if (lo > 9) {
        lo -= 10;
        ++hi;
    }
    carry = hi > 9;
    if (carry) hi -= 10;
    return static_cast<std::uint8_t>(hi << 4 | lo);
}

std::uint8_t sub_bcd_byte(std::uint8_t x, std::uint8_t y, int& borrow)
{
    int lo = (x & 15) - (y & 15) - borrow;
    int hi = (x >> 4) - (y >> 4);
    if (lo < 0) {
        lo += 10;
        --hi;
    }
    borrow = hi < 0;
    if (borrow) hi += 10;
    return static_cast<std::uint8_t>(hi << 4 | lo);
}

// 32 bytes as a 256-bit big-endian number in four words, most significant first. A record: the
// flags in the top byte of w0, the exponent in the next two, then the mantissa. A window: the
// 62-digit working window behind two digits of carry room, so that nibble j (j = 0 ... 63, from
// the top) is digit position j - 2; positions 58 ... 61 are the guard digits.
struct Words {
    std::uint64_t w0, w1, w2, w3;  // named words rather than an array, so that they stay in registers
};

constexpr std::uint64_t nines = 0x9999999999999999;

// Records are read and written as four whole words, so that a record just written is read back
// from the same stores.
Words load_record(const BcdReal& x)
{
    const auto* p = reinterpret_cast<const unsigned char*>(&x);
    return {load_word(p), load_word(p + 8), load_word(p + 16), load_word(p + 24)};
}

void store_record(BcdReal& x, const Words& v)
{
    auto* p = reinterpret_cast<unsigned char*>(&x);
    store_word(v.w0, p);
    store_word(v.w1, p + 8);
    store_word(v.w2, p + 16);
    store_word(v.w3, p + 24);
}

// A record is zero when the first mantissa byte (d0 and d1) of its first word is.
bool is_zero(std::uint64_t w0) { return (w0 >> 32 & 0xFF) == 0; }

// The mantissa of a record at positions 0 ... 57 of a window: the record moved two bytes up,
// the exponent's low byte cleared from the carry room.
Words window_of(const Words& r)
{
    return {(r.w0 << 16 | r.w1 >> 48) & 0x00FFFFFFFFFFFFFF, r.w1 << 16 | r.w2 >> 48, r.w2 << 16 | r.w3 >> 48,
            r.w3 << 16};
}

// The mantissa of a record alone, the flags and exponent cleared: window_of moved 16 bits down.
Words mantissa_of(const Words& r) { return {r.w0 & 0x000000FFFFFFFFFF, r.w1, r.w2, r.w3}; }

// The mantissa moved s bits up (0 < s < 64): with s = 16 - 4d for d = 0 ... 3 it is the window
// of the record moved d digits towards the end, no digit lost.
Words mantissa_shifted_left(const Words& r, int s)
{
    const Words m = mantissa_of(r);
    return {m.w0 << s | m.w1 >> (64 - s), m.w1 << s | m.w2 >> (64 - s), m.w2 << s | m.w3 >> (64 - s), m.w3 << s};
}

// The weight of an exponent's high byte, a hundred times its two digits (a nibble above 9
// weighing as it is, as in bcd_field::digit_pair_value), so that a magnitude is two loads and an
// addition.
constexpr auto hundreds_value = [] {
    std::array<std::uint16_t, 256> t{};
    for (unsigned b = 0; b < 256; ++b) t[b] = static_cast<std::uint16_t>(100 * bcd_field::digit_pair_value[b]);
    return t;
}();

// The exponent magnitude of a record, from its bytes in memory: two byte loads beside the word
// loads rather than extractions from the first word, which come later.
int exponent_magnitude(const BcdReal& r)
{
    return hundreds_value[r.exponent[0]] + bcd_field::digit_pair_value[r.exponent[1]];
}

// A record of the given top three bytes (flags and exponent) and the 58 nibbles 1 ... 58 of a
// window whose nibble 0 is zero.
Words record_of(std::uint64_t header, const Words& x)
{
    return {header << 40 | x.w0 >> 20, x.w0 << 44 | x.w1 >> 20, x.w1 << 44 | x.w2 >> 20, x.w2 << 44 | x.w3 >> 20};
}

// The top three bytes of a record with the given flags and signed exponent (within the four
// digits).
std::uint64_t header_of(std::uint8_t flags, int e)
{
    const int m = e < 0 ? -e : e;
    const unsigned f = (flags & ~bcd_flag_exp_sign) | (e < 0 ? bcd_flag_exp_sign : 0);
    return std::uint64_t{f} << 16 | bcd_limbs::packed4[m];
}

// The window moved n digits towards the end (0 <= n < 64); digits past position 61 are lost.
// Whole words first, by two and by one, then the bits within a word; every step is a selection,
// not a branch, since the digit count is different on every call.
Words shift_right_digits(Words x, int n)
{
    const bool by2 = n & 32, by1 = n & 16;
    x = {by2 ? 0 : x.w0, by2 ? 0 : x.w1, by2 ? x.w0 : x.w2, by2 ? x.w1 : x.w3};
    x = {by1 ? 0 : x.w0, by1 ? x.w0 : x.w1, by1 ? x.w1 : x.w2, by1 ? x.w2 : x.w3};
    const int s = 4 * (n & 15);
    // (y << 1) << (63 - s) is y << (64 - s), and 0 when s is 0.
    return {x.w0 >> s, x.w1 >> s | (x.w0 << 1) << (63 - s), x.w2 >> s | (x.w1 << 1) << (63 - s),
            x.w3 >> s | (x.w2 << 1) << (63 - s)};
}

// The window moved n digits towards the front (0 <= n < 64); zeros enter at position 61.
Words shift_left_digits(Words x, int n)
{
    const bool by2 = n & 32, by1 = n & 16;
    x = {by2 ? x.w2 : x.w0, by2 ? x.w3 : x.w1, by2 ? 0 : x.w2, by2 ? 0 : x.w3};
    x = {by1 ? x.w1 : x.w0, by1 ? x.w2 : x.w1, by1 ? x.w3 : x.w2, by1 ? 0 : x.w3};
    const int s = 4 * (n & 15);
    return {x.w0 << s | (x.w1 >> 1) >> (63 - s), x.w1 << s | (x.w2 >> 1) >> (63 - s),
            x.w2 << s | (x.w3 >> 1) >> (63 - s), x.w3 << s};
}

// The window of record r moved d digits towards the end (0 <= d < 58), as B enters the sum: the
// mantissa moved up by 16 - 4d bits for d below 4, else down by d - 4 digits.
[[gnu::always_inline]] inline Words aligned_window(const Words& r, int d)
{
    return d < 4 ? mantissa_shifted_left(r, 16 - 4 * d) : shift_right_digits(mantissa_of(r), d - 4);
}

// x + y + carry in one word; `carry` (0 or 1) becomes the carry out.
[[gnu::always_inline]] inline std::uint64_t add_with_carry(std::uint64_t x, std::uint64_t y, unsigned char& carry)
{
#if defined(__SSE2__) && defined(__x86_64__)
    unsigned long long sum;
    carry = _addcarry_u64(carry, x, y, &sum);
    return sum;
#else
    const std::uint64_t partial = x + y, sum = partial + carry;
    carry = (partial < x) | (sum < partial);
    return sum;
#endif
}

// x + y + carry modulo 10^64, digit for digit what add_digits gives word by word (nibbles above 9
// included); `carry` is left as the carry out of the window. Every digit of x is offset by six and
// the four words are summed in one binary carry chain; whether digit i of a word carried shows in
// bit 4i + 4 of the carries that entered each bit, bit 0 of the next word up for the top digit, so
// the six is taken back where that bit is clear.
[[gnu::always_inline]] inline Words add_windows(const Words& x, const Words& y, unsigned& carry)
{
    constexpr std::uint64_t sixes = 0x6666666666666666, units = 0x1111111111111111;
    const std::uint64_t o0 = x.w0 + sixes, o1 = x.w1 + sixes, o2 = x.w2 + sixes, o3 = x.w3 + sixes;
    const std::uint64_t t0 = o0 ^ y.w0, t1 = o1 ^ y.w1, t2 = o2 ^ y.w2, t3 = o3 ^ y.w3;  // the carries are sum ^ t
    unsigned char c = static_cast<unsigned char>(carry);
    const std::uint64_t s3 = add_with_carry(o3, y.w3, c);
    const std::uint64_t s2 = add_with_carry(o2, y.w2, c);
    const std::uint64_t s1 = add_with_carry(o1, y.w1, c);
    const std::uint64_t s0 = add_with_carry(o0, y.w0, c);
    carry = c;
    const std::uint64_t k0 = s0 ^ t0, k1 = s1 ^ t1, k2 = s2 ^ t2, k3 = s3 ^ t3;
    // sum - 6 kept = (sum - sixes) + 6 carried, kept and carried splitting the units bits.
    auto carried = [](std::uint64_t k, std::uint64_t above) { return (k >> 4 | above << 60) & units; };
    return {s0 - sixes + 6 * carried(k0, c), s1 - sixes + 6 * carried(k1, k0), s2 - sixes + 6 * carried(k2, k1),
            s3 - sixes + 6 * carried(k3, k2)};
}

// x - y; true when a borrow leaves the window (y was the larger).
[[gnu::always_inline]] inline bool sub_windows(const Words& x, const Words& y, Words& r)
{
    unsigned borrow = 0;
    r.w3 = sub_digits(x.w3, y.w3, borrow);
    r.w2 = sub_digits(x.w2, y.w2, borrow);
    r.w1 = sub_digits(x.w1, y.w1, borrow);
    r.w0 = sub_digits(x.w0, y.w0, borrow);
    return borrow != 0;
}

// Leading zero nibbles of the whole window, carry room included (64 for an empty window).
int leading_zero_nibbles(const Words& x)
{
    const int c0 = std::countl_zero(x.w0), c1 = std::countl_zero(x.w1);
    const int c2 = std::countl_zero(x.w2), c3 = std::countl_zero(x.w3);
    const int low = c2 < 64 ? c2 : 64 + c3;
    return (c0 < 64 ? c0 : 64 + (c1 < 64 ? c1 : 64 + low)) / 4;
}

// The 32 bytes of a record as they lie in memory, for the register stores: the operands go to A
// and B as they came (b with its sign bit flipped for a difference), so they are copied whole
// rather than rebuilt from the words.
#if defined(__SSE2__)
struct Bytes {
    __m128i low, high;
};

Bytes bytes_of(const BcdReal& x)
{
    const auto* p = reinterpret_cast<const __m128i*>(&x);
    return {_mm_loadu_si128(p), _mm_loadu_si128(p + 1)};
}

void store_bytes(BcdReal& x, const Bytes& v)
{
    auto* p = reinterpret_cast<__m128i*>(&x);
    _mm_storeu_si128(p, v.low);
    _mm_storeu_si128(p + 1, v.high);
}

// The sign bit of the flags byte flipped when flip is bcd_flag_sign.
Bytes with_sign_flipped(Bytes v, std::uint8_t flip)
{
    v.low = _mm_xor_si128(v.low, _mm_cvtsi32_si128(flip));
    return v;
}

// x when `take_y` is false, else y; a mask rather than a branch.
Bytes select(bool take_y, const Bytes& x, const Bytes& y)
{
    const __m128i mask = _mm_set1_epi32(-static_cast<int>(take_y));
    return {_mm_xor_si128(x.low, _mm_and_si128(mask, _mm_xor_si128(x.low, y.low))),
            _mm_xor_si128(x.high, _mm_and_si128(mask, _mm_xor_si128(x.high, y.high)))};
}

// The record of the given words, as two 16-byte halves.
Bytes bytes_of(const Words& w)
{
    auto half = [](std::uint64_t first, std::uint64_t second) {
        return _mm_set_epi64x(static_cast<long long>(__builtin_bswap64(second)),
                              static_cast<long long>(__builtin_bswap64(first)));
    };
    return {half(w.w0, w.w1), half(w.w2, w.w3)};
}
#else
struct Bytes {
    Words w;
};

Bytes bytes_of(const BcdReal& x) { return {load_record(x)}; }
void store_bytes(BcdReal& x, const Bytes& v) { store_record(x, v.w); }
Bytes with_sign_flipped(Bytes v, std::uint8_t flip)
{
    v.w.w0 ^= std::uint64_t{flip} << 56;
    return v;
}
Bytes select(bool take_y, const Bytes& x, const Bytes& y) { return take_y ? y : x; }
Bytes bytes_of(const Words& w) { return {w}; }
#endif

// R = A + B for the operand records x and y, y's sign bit flipped by `flip` (0 or
// bcd_flag_sign): A and B receive them (exchanged where the addition exchanges them), R the sum,
// and *out as well when it is given. x, y and out may be the same records, or the registers: every
// load comes before the first store.
//
// The sum and the difference are one decimal addition, of B or of its complement, since the
// signs decide afresh on every call. Either way the leading digit of the result then lies at
// nibble z, z counting the leading zero nibbles: z = 1 after a carry out of d0, z = 2 for a sum
// without carry, z = 2 + k for a difference with k leading zeros. One shift by z - 1 digits puts
// it at nibble 1, the exponent moves by 2 - z, and bcd_shift_count is |z - 2|.
//
// One copy serves every form, the flip a value: it measured faster than a copy for each form with
// the flip folded in, and it is a quarter of the code.
[[gnu::noinline]] void add_records(const BcdReal& x, const BcdReal& y, std::uint8_t flip, BcdReal* out)
{
    const auto* px = reinterpret_cast<const unsigned char*>(&x);
    const auto* py = reinterpret_cast<const unsigned char*>(&y);
    const std::uint64_t hx = load_word(px), hy = load_word(py) ^ std::uint64_t{flip} << 56;
    auto finish = [out](const Bytes& r) {
        store_bytes(bcd_reg_r, r);
        if (out) store_bytes(*out, r);
    };
    const bool zero_x = is_zero(hx), zero_y = is_zero(hy);
    if (zero_x || zero_y) {
        const Bytes bytes_x = bytes_of(x), bytes_y = with_sign_flipped(bytes_of(y), flip);
        store_bytes(bcd_reg_a, bytes_x);
        store_bytes(bcd_reg_b, bytes_y);
        finish(zero_x ? (zero_y ? bytes_of(Words{}) : bytes_y) : bytes_x);
        return;
    }
    // A gets the larger signed exponent; at equal exponents a negative sign of x's exchanges
    // them (so equal negative exponents exchange the operands, and -0000 goes behind +0000). d is
    // the difference, as bcd_exp_add / bcd_exp_sub leave it. The signed exponents are formed
    // without a branch, since the signs change from call to call.
    const int x_negative = hx >> 62 & 1, y_negative = hy >> 62 & 1;
    const int ex = (exponent_magnitude(x) ^ -x_negative) + x_negative;
    const int ey = (exponent_magnitude(y) ^ -y_negative) + y_negative;
    const bool exchange = ex < ey || (ex == ey && x_negative);
    const int d = ex < ey ? ey - ex : ex - ey;
    const int e_first = exchange ? ey : ex;
    // Both records are read whole before their order is known, so that no load waits for the
    // exponents; the exchange is then a selection of words.
    const Words wx = {hx, load_word(px + 8), load_word(px + 16), load_word(px + 24)};
    const Words wy = {hy, load_word(py + 8), load_word(py + 16), load_word(py + 24)};
    const Words a = {exchange ? wy.w0 : wx.w0, exchange ? wy.w1 : wx.w1, exchange ? wy.w2 : wx.w2,
                     exchange ? wy.w3 : wx.w3};
    const Words b = {exchange ? wx.w0 : wy.w0, exchange ? wx.w1 : wy.w1, exchange ? wx.w2 : wy.w2,
                     exchange ? wx.w3 : wy.w3};
    // The register copies as two stores of each record in one order or the other: a branch,
    // which the processor follows ahead, measured faster than stores that wait for a selection.
    const Bytes bytes_x = bytes_of(x), bytes_y = with_sign_flipped(bytes_of(y), flip);
    const Bytes first = select(exchange, bytes_x, bytes_y), second = select(exchange, bytes_y, bytes_x);
    if (exchange) {
        store_bytes(bcd_reg_a, bytes_y);
        store_bytes(bcd_reg_b, bytes_x);
    } else {
        store_bytes(bcd_reg_a, bytes_x);
        store_bytes(bcd_reg_b, bytes_y);
    }
    // The last four digits of d, high pair first; d is below 2 10^4, or below 4 10^4 for
    // exponents with nibbles above 9, whose digits weigh as they are.
    int last4 = d;
    if (last4 >= 10000) [[unlikely]]
        last4 %= 10000;
    const unsigned delta = bcd_limbs::packed4[last4];
    bcd_exp_delta[0] = static_cast<std::uint8_t>(delta >> 8);
    bcd_exp_delta[1] = static_cast<std::uint8_t>(delta);
    if (d >= mantissa_digits) {
        finish(first);
        return;
    }

    const Words wb = aligned_window(b, d);
    const Words wa = window_of(a);
    const bool subtract = (a.w0 ^ b.w0) >> 63;
    // The difference as A + (10^64 - 1 - B) + 1, B's nines' complement taken digit by digit, so
    // that one decimal addition serves both signs; its carry out says that B was not the larger.
    auto operand = [subtract](std::uint64_t w) { return subtract ? nines - w : w; };
    unsigned carry = subtract;
    Words sum = add_windows(wa, {operand(wb.w0), operand(wb.w1), operand(wb.w2), operand(wb.w3)}, carry);
    std::uint64_t header = a.w0 >> 40;
    if (subtract && !carry) {
        // B larger: B - A (mostly at equal exponents; an unnormalised A, as a record from outside
        // the library may be, makes it possible at others), from the registers just written, which
        // then exchange their records. The windows are formed again rather than kept through the
        // sum, which needs every register it can get.
        const Words first_words = load_record(bcd_reg_a), second_words = load_record(bcd_reg_b);
        store_bytes(bcd_reg_a, second);
        store_bytes(bcd_reg_b, first);
        sub_windows(aligned_window(second_words, d), window_of(first_words), sum);
        header = second_words.w0 >> 40;
    }

    // z = 2, a sum without carry or a difference without cancellation, read from the top 12 bits
    // (nibbles 0 and 1 zero, nibble 2 not), which the exponent's range test beside it does not
    // wait for: digit 0 of the result is already at nibble 2, the exponent is A's, and the window
    // moves 16 bits down under the header of the operand that supplied the exponent.
    if ((sum.w0 >> 52) - 1 < 15 && e_first <= max_exponent && e_first >= -max_exponent) {
        bcd_shift_count = 0;
        finish(bytes_of(Words{header << 40 | sum.w0 >> 16, sum.w0 << 48 | sum.w1 >> 16, sum.w1 << 48 | sum.w2 >> 16,
                              sum.w2 << 48 | sum.w3 >> 16}));
        return;
    }
    const int z = leading_zero_nibbles(sum);
    if (z >= 2 + mantissa_digits) {
        // The difference lies below A's last digit.
        bcd_shift_count = mantissa_digits;
        finish(bytes_of(Words{}));
        return;
    }
    bcd_shift_count = static_cast<std::uint8_t>(z < 2 ? 2 - z : z - 2);
    const int e = e_first + 2 - z;
    const std::uint8_t flags = static_cast<std::uint8_t>(header >> 16);
    if (e > max_exponent || e < -max_exponent) {
        finish(e > 0 ? bytes_of(flags & bcd_flag_sign ? bcd_const_neg_max : bcd_const_max) : bytes_of(Words{}));
        return;
    }
    finish(bytes_of(record_of(header_of(flags, e), shift_left_digits(sum, z - 1))));
}

}  // namespace

bool bcd_exp_add()
{
    int carry = 0;
    bcd_exp_delta[1] = add_bcd_byte(bcd_reg_a.exponent[1], bcd_reg_b.exponent[1], carry);
    bcd_exp_delta[0] = add_bcd_byte(bcd_reg_a.exponent[0], bcd_reg_b.exponent[0], carry);
    return carry != 0;
}

bool bcd_exp_sub()
{
    const bool a_larger = exponent_magnitude(bcd_reg_a) >= exponent_magnitude(bcd_reg_b);
    const BcdReal& big = a_larger ? bcd_reg_a : bcd_reg_b;
    const BcdReal& small = a_larger ? bcd_reg_b : bcd_reg_a;
    int borrow = 0;
    bcd_exp_delta[1] = sub_bcd_byte(big.exponent[1], small.exponent[1], borrow);
    bcd_exp_delta[0] = sub_bcd_byte(big.exponent[0], small.exponent[0], borrow);
    return a_larger;
}

void bcd_swap_operands()
{
    const Words a = load_record(bcd_reg_a), b = load_record(bcd_reg_b);
    store_record(bcd_reg_a, b);
    store_record(bcd_reg_b, a);
}

void bcd_shift_left_digit(std::uint8_t* buffer, int last)
{
    for (int i = 0; i < last; ++i) buffer[i] = static_cast<std::uint8_t>(buffer[i] << 4 | buffer[i + 1] >> 4);
    buffer[last] = static_cast<std::uint8_t>(buffer[last] << 4);
}

void bcd_shift_right_digit(std::uint8_t* buffer, int last)
{
    for (int i = last; i > 0; --i) buffer[i] = static_cast<std::uint8_t>(buffer[i - 1] << 4 | buffer[i] >> 4);
    buffer[0] = static_cast<std::uint8_t>(buffer[0] >> 4);
}

void bcd_add_core() { add_records(bcd_reg_a, bcd_reg_b, 0, nullptr); }

void bcd_add(const BcdReal* a, const BcdReal* b, BcdReal* r) { add_records(*a, *b, 0, r); }

void bcd_sub(const BcdReal* a, const BcdReal* b, BcdReal* r)
{
    add_records(*a, *b, bcd_field::is_zero(*b) ? 0 : bcd_flag_sign, r);
}

void bcd_add_negated(const BcdReal* a, const BcdReal* b, BcdReal* r) { add_records(*a, *b, bcd_flag_sign, r); }
