// The record-field helpers against the record bytes: the two exponent decodes agree on every
// four-nibble exponent, and the sixteen-digit sum and difference agree with digit-by-digit
// arithmetic, carries and borrows included.
#include "decimal/format/record_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

// Takes the exponent as four packed nibbles, not as a number: 0x1234 is stored as the bytes 0x12
// and 0x34. The mantissa byte keeps the record from being zero.
BcdReal with_exponent(unsigned digits, bool negative)
{
    BcdReal v;
    v.mantissa[0] = 0x12;
    v.exponent[0] = static_cast<std::uint8_t>(digits >> 8);
    v.exponent[1] = static_cast<std::uint8_t>(digits);
    v.flags = negative ? bcd_flag_exp_sign : 0;
    return v;
}

TEST(RecordFields, ExponentFromBytesAndFromFirstWordAgreeOnEveryNibblePattern)
{
    // Nibbles above 9 are included and count with their full weight, so 0xFFFF decodes to 15000 +
    // 1500 + 150 + 15 = 16665.
    for (unsigned digits = 0; digits <= 0xFFFF; ++digits)
        for (bool negative : {false, true}) {
            BcdReal v = with_exponent(digits, negative);
            const int m = static_cast<int>((digits >> 12) * 1000 + (digits >> 8 & 15) * 100 + (digits >> 4 & 15) * 10 +
                                           (digits & 15));
            ASSERT_EQ(bcd_field::exponent_magnitude(v), m) << std::hex << digits;
            // The first eight bytes hold the flags and both exponent bytes, so the word alone is
            // enough to get the signed exponent.
            const std::uint64_t w0 = bcd_field::load_word(reinterpret_cast<const std::uint8_t*>(&v));
            ASSERT_EQ(bcd_field::word_exponent(w0), negative ? -m : m) << std::hex << digits;
            ASSERT_EQ(bcd_field::signed_exponent(v), negative ? -m : m);
        }
}

TEST(RecordFields, ExponentEncodeRoundTripsAndTableDecodeMatchesOnDigits)
{
    // Only magnitudes of four decimal digits are tried, since the table decode is held to the
    // nibble decode on those alone. low_exponent gives the last two digits, 34 for 1234.
    for (int m = 0; m <= 9999; ++m) {
        BcdReal v;
        bcd_field::set_exponent_magnitude(v, m);
        ASSERT_EQ(bcd_field::exponent_magnitude(v), m);
        ASSERT_EQ(bcd_field::table_exponent_magnitude(v), m);
        ASSERT_EQ(bcd_field::low_exponent(v), m % 100);
    }
}

TEST(RecordFields, WordStoreIsBigEndian)
{
    std::uint8_t bytes[8];
    bcd_field::store_word(0x0123456789ABCDEFull, bytes);
    // The single bytes pin the order; a store and load that both used the opposite order would
    // still pass the round trip below.
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[7], 0xEF);
    EXPECT_EQ(bcd_field::load_word(bytes), 0x0123456789ABCDEFull);
}

TEST(RecordFields, NegationKeepsZeroUnsigned)
{
    BcdReal zero;
    EXPECT_EQ(bcd_field::negated(zero).flags, 0);
    // Its non-zero mantissa is what matters here: negation must set the sign, and a second
    // negation must clear it again.
    BcdReal one = with_exponent(0, false);
    EXPECT_TRUE(bcd_field::is_negative(bcd_field::negated(one)));
    EXPECT_FALSE(bcd_field::is_negative(bcd_field::negated(bcd_field::negated(one))));
}

// Sixteen decimal digits as a binary number, and back.
std::uint64_t value_of(std::uint64_t w)
{
    std::uint64_t v = 0;
    for (int i = 15; i >= 0; --i) v = v * 10 + (w >> (4 * i) & 15);
    return v;
}

// Expects v below 10^16; higher digits would be dropped.
std::uint64_t digits_of(std::uint64_t v)
{
    std::uint64_t w = 0;
    for (int i = 0; i < 16; ++i, v /= 10) w |= (v % 10) << (4 * i);
    return w;
}

TEST(RecordFields, SixteenDigitSumAndDifferenceMatchDecimalArithmetic)
{
    constexpr std::uint64_t ten16 = 10000000000000000ull;
    std::mt19937_64 rng(16);
    const std::uint64_t edges[] = {0, 1, ten16 - 1, ten16 / 2, 5000000000000001ull};
    for (int i = 0; i < 20000; ++i) {
        // The first 25 rounds pair every edge with every edge: i = 11 gives x = ten16 - 1 and y =
        // 1, whose carry runs through all sixteen digits. Later rounds draw from the fixed seed,
        // so a failure repeats.
        const std::uint64_t x = i < 25 ? edges[i / 5] : rng() % ten16;
        const std::uint64_t y = i < 25 ? edges[i % 5] : rng() % ten16;
        for (unsigned in : {0u, 1u}) {
            // The same variable passes the carry in and brings the new one out, so it is set
            // afresh for each call.
            unsigned carry = in;
            const std::uint64_t sum = bcd_field::add_digits(digits_of(x), digits_of(y), carry);
            ASSERT_EQ(value_of(sum), (x + y + in) % ten16);
            ASSERT_EQ(carry, (x + y + in) / ten16);
            unsigned borrow = in;
            const std::uint64_t diff = bcd_field::sub_digits(digits_of(x), digits_of(y), borrow);
            // Adding ten16 first keeps the unsigned expression from wrapping: x = 0, y = ten16 - 1
            // and a borrow of 1 give 0, with a borrow out.
            ASSERT_EQ(value_of(diff), (x + ten16 - y - in) % ten16);
            ASSERT_EQ(borrow, x < y + in ? 1u : 0u);
        }
    }
}

}  // namespace
