// The binary-limb helpers of the exponential and the logarithm against plain arithmetic: the
// repeated subtraction in one multiple (on counts next to an integer, where its estimate is off
// by one, and at the limit), the limb-to-word packing, the shift and the carrying.
#include "decimal/functions/decimal_limbs.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

using bcd_limbs::base;

std::string limbs_text(const std::uint64_t* x, int n)
{
    std::string s;
    for (int j = 0; j < n; ++j) s += std::to_string(x[j]) + (j + 1 < n ? " " : "");
    return s;
}

// x - k y over n limbs by single subtractions, as the passes make it.
int subtract_by_passes(std::uint64_t* x, const std::uint64_t* y, int n, int limit)
{
    int count = 0;
    while (count < limit && bcd_limbs::at_least(x, y, n)) {
        bcd_limbs::sub(x, y, n);
        ++count;
    }
    return count;
}

TEST(DecimalLimbs, SubtractMultipleMatchesSinglePasses)
{
    std::mt19937_64 rng(16);
    auto limb = [&] { return rng() % base; };
    for (int i = 0; i < 20000; ++i) {
        const int n = 2 + static_cast<int>(rng() % 4);
        std::uint64_t y[5], x[5];
        for (int j = 0; j < n; ++j) y[j] = limb();
        y[0] = 1 + rng() % (i % 2 ? 9 : base / 16);  // a short or a long leading limb; 12 y fits
        // x = k y + d for a small k and d in -2 ... 2 units of the last limb (or of a random
        // limb): the counts whose estimate from two limbs is off.
        const std::uint64_t k = rng() % 12;
        for (int j = 0; j < n; ++j) x[j] = 0;
        for (std::uint64_t t = 0; t < k; ++t) bcd_limbs::add(x, y, n);
        std::uint64_t d[5] = {};
        d[rng() % 3 == 0 ? rng() % n : n - 1] = 1 + rng() % 2;
        if (rng() % 2 && bcd_limbs::at_least(x, d, n))
            bcd_limbs::sub(x, d, n);
        else if (x[0] < base - 20)
            bcd_limbs::add(x, d, n);
        const int limit = i % 5 == 0 ? 1 + static_cast<int>(rng() % 10) : 64;
        std::uint64_t fast[5], slow[5];
        for (int j = 0; j < n; ++j) fast[j] = slow[j] = x[j];
        const int got = bcd_limbs::subtract_multiple(fast, y, n, limit);
        const int want = subtract_by_passes(slow, y, n, limit);
        ASSERT_EQ(got, want) << "x " << limbs_text(x, n) << " y " << limbs_text(y, n) << " limit " << limit;
        ASSERT_EQ(limbs_text(fast, n), limbs_text(slow, n)) << "x " << limbs_text(x, n) << " y " << limbs_text(y, n);
    }
}

TEST(DecimalLimbs, LimbToWordPacksTheDigits)
{
    std::mt19937_64 rng(17);
    for (std::uint64_t x :
         {std::uint64_t{0}, std::uint64_t{9}, std::uint64_t{10}, base - 1, base / 10, std::uint64_t{100000000}})
        EXPECT_EQ(bcd_limbs::limb_to_word(x), bcd_fixed::binary_to_word(x)) << x;
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t x = rng() % base;
        ASSERT_EQ(bcd_limbs::limb_to_word(x), bcd_fixed::binary_to_word(x)) << x;
    }
}

// floor(x / 10^places) of three eighteen-digit limbs against the same shift of its digits as text.
TEST(DecimalLimbs, ShiftRightIsTheFloorOfTheQuotient)
{
    std::mt19937_64 rng(18);
    const std::uint64_t b18 = bcd_limbs::power_of_ten(18);
    auto digits = [&](const std::uint64_t* x) {
        std::string s;
        for (int j = 0; j < 3; ++j) {
            const std::string part = std::to_string(x[j]);
            s += std::string(18 - part.size(), '0') + part;
        }
        return s;
    };
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t x[3] = {rng() % b18, rng() % b18, rng() % b18};
        std::uint64_t got[3][3];
        bcd_limbs::shift_right<0, 3, 18>(got[0], x);
        bcd_limbs::shift_right<7, 3, 18>(got[1], x);
        bcd_limbs::shift_right<25, 3, 18>(got[2], x);
        const std::string s = digits(x);
        EXPECT_EQ(digits(got[0]), s);
        EXPECT_EQ(digits(got[1]), std::string(7, '0') + s.substr(0, 54 - 7));
        EXPECT_EQ(digits(got[2]), std::string(25, '0') + s.substr(0, 54 - 25));
    }
}

TEST(DecimalLimbs, CarryPassesOnTheExcess)
{
    const std::uint64_t b18 = bcd_limbs::power_of_ten(18);
    std::uint64_t x[4] = {5, 3 * b18 + 7, 11 * b18 + 2, 12 * b18 - 1};
    bcd_limbs::carry<18>(x, 4);
    EXPECT_EQ(limbs_text(x, 4), limbs_text(std::array<std::uint64_t, 4>{8, 18, 13, b18 - 1}.data(), 4));
}

}  // namespace
