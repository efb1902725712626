// Gerschgorin-type inclusion discs: each radius never below n U_i / (|c_0| prod |z_i - z_j|), the
// formula it bounds, and within 1e-10 of it, on well separated points (distances in doubles), on
// close pairs (distances from the 58-digit differences), at the ends of the exponent range and with
// exact zeros; a radius is no bound where two approximations coincide; groups join the discs that
// meet.
#include "rootfinder/inclusion.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/records.h"

namespace {

// n U_i / (|c_0| prod_{j != i} |z_i - z_j|) rounded up in 58-digit directed arithmetic, the
// distances bounded below by inclusion.h's distance_down: above the exact value by about 1e-54.
WideBound reference_radius(const BcdReal& leading, const std::vector<ComplexBcd>& z, const WideBound& value, int i)
{
    WideBound denominator = wide(leading);
    for (std::size_t j = 0; j < z.size(); ++j)
        if (static_cast<int>(j) != i) denominator = mul_down(denominator, distance_down(z[i], z[j]));
    const WideBound count = wide(num(std::to_string(z.size())));
    return div_up(mul_up(count, value), denominator);
}

ComplexBcd point(const std::string& re, const std::string& im) { return {num(re), num(im)}; }

struct Case {
    const char* what;
    std::string leading;
    std::vector<ComplexBcd> z;
    std::vector<std::string> values;  // U_i, as words; one word for all
};

std::vector<Case> cases()
{
    const auto p = point;
    return {
        {"five separate points",
         "3",
         {p("1", "0"), p("-2", "0.5"), p("-2", "-0.5"), p("0.25", "3"), p("7", "1")},
         {"1e-50"}},
        {"a pair 1e-25 apart",
         "-1.5",
         {p("1", "0"), p("1.0000000000000000000000001", "0"), p("3", "1"), p("3", "-1")},
         {"2e-60", "3e-60", "1e-57", "1e-57"}},
        {"points apart in the 20th digit",
         "1",
         {p("1.2345678901234567890123", "0.5"), p("1.2345678901234567891123", "0.5"), p("-4", "0")},
         {"1e-70"}},
        {"moduli near 1e-9000",
         "1e5000",
         {p("1e-9000", "0"), p("-3e-9000", "1e-9000"), p("-3e-9000", "-1e-9000")},
         {"1e-9990"}},
        {"moduli near 1e9000", "1e-3000", {p("1e9000", "0"), p("2e9000", "5e8999")}, {"1e9990"}},
        {"moduli 1e-80 ... 1e80", "1", {p("1e-80", "0"), p("1", "1e-3"), p("1e80", "0")}, {"1e-60"}},
        {"an exact root", "2", {p("1", "0"), p("5", "0"), p("-5", "0")}, {"0", "1e-55", "1e-55"}},
    };
}

}  // namespace

TEST(InclusionDiscs, RadiiBoundTheirFormulaTightly)
{
    std::vector<Case> all = cases();
    std::mt19937_64 rng(17);
    for (int run = 0; run < 200; ++run) {
        Case c{"random", "1", {}, {}};
        const int n = 2 + static_cast<int>(rng() % 18);
        c.leading =
            std::to_string(1 + static_cast<int>(rng() % 9)) + "e" + std::to_string(static_cast<int>(rng() % 41) - 20);
        for (int i = 0; i < n; ++i) {
            auto word = [&rng](int spread) {
                std::string w = rng() % 2 ? "-" : "";
                w += std::to_string(1 + rng() % 9) + "." + std::to_string(rng() % 100000000000000ull) +
                     std::to_string(rng() % 100000000000000ull) + "e" +
                     std::to_string(static_cast<int>(rng() % (2 * spread + 1)) - spread);
                return w;
            };
            c.z.push_back(point(word(30), rng() % 3 == 0 ? "0" : word(30)));
            c.values.push_back(word(40).substr(0, 4) + "e-" + std::to_string(40 + rng() % 30));
            if (c.values.back()[0] == '-') c.values.back().erase(0, 1);
        }
        all.push_back(c);
    }
    for (const Case& c : all) {
        const int n = static_cast<int>(c.z.size());
        std::vector<BcdReal> coefficients(static_cast<std::size_t>(n) + 1);
        coefficients[0] = num(c.leading);
        std::vector<WideBound> values;
        for (int i = 0; i < n; ++i) values.push_back(wide(num(c.values[c.values.size() == 1 ? 0 : i])));
        const InclusionDiscs discs = inclusion_discs(coefficients.data(), n, c.z.data(), values.data());
        const WideBound slack = wide(num("1.0000000001"));
        for (int i = 0; i < n; ++i) {
            const WideBound reference = reference_radius(coefficients[0], c.z, values[i], i);
            ASSERT_TRUE(reference.finite && discs.radius[i].finite) << c.what << " " << i;
            EXPECT_TRUE(at_most(reference, discs.radius[i]))
                << c.what << " " << i << ": " << record_to_text(record_up(discs.radius[i])) << " below "
                << record_to_text(record_up(reference));
            EXPECT_TRUE(at_most(discs.radius[i], mul_up(reference, slack)))
                << c.what << " " << i << ": " << record_to_text(record_up(discs.radius[i])) << " far above "
                << record_to_text(record_up(reference));
        }
    }
}

// Two approximations that coincide prove nothing: their radii are no bound and they join one
// group. Discs that meet join; discs apart stay single, and a group's enclosing disc holds all of it.
TEST(InclusionDiscs, CoincidentPointsAndGroups)
{
    const BcdReal one = num("1");
    const ComplexBcd same[] = {point("2", "1"), point("2", "1"), point("-1", "0")};
    const WideBound small[] = {wide(num("1e-50")), wide(num("1e-50")), wide(num("1e-50"))};
    const BcdReal leading[] = {one, BcdReal(), BcdReal(), BcdReal()};
    const InclusionDiscs coincident = inclusion_discs(leading, 3, same, small);
    EXPECT_FALSE(coincident.radius[0].finite);
    EXPECT_FALSE(coincident.radius[1].finite);
    EXPECT_EQ(coincident.group[1], 0);
    EXPECT_EQ(coincident.size[0], 3);  // a disc of no bound meets every other

    // 0, 1e-20 and 5: r = 3 U / (|z_i - z_j| |z_i - z_k|); with U = 1e-45 the first two discs
    // (radii about 6e-26) stay apart; with U = 1e-38 (radii about 6e-19) they meet.
    const ComplexBcd close[] = {point("0", "0"), point("1e-20", "0"), point("5", "0")};
    for (const auto& [value, joined] : {std::pair{"1e-45", false}, std::pair{"1e-38", true}}) {
        const WideBound u[] = {wide(num(value)), wide(num(value)), wide(num(value))};
        const InclusionDiscs discs = inclusion_discs(leading, 3, close, u);
        EXPECT_EQ(discs.group[1] == discs.group[0], joined) << value;
        EXPECT_EQ(discs.size[0], joined ? 2 : 1) << value;
        EXPECT_EQ(discs.size[2], 1) << value;
        if (joined) {
            // The enclosing disc about z_0 reaches z_1's disc: at least |z_0 - z_1| + r_1.
            EXPECT_TRUE(at_most(add_up(distance_down(close[0], close[1]), discs.radius[1]), discs.enclosing[0]));
        }
    }
}
