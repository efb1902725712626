// Accuracy of the whole program: polynomials whose roots are known exactly or from the committed
// 70-digit reference of tools/gen_poly_reference.py. Every printed root must agree with a
// reference root to 45 significant digits (relative to the root's modulus), each reference root
// taken once, and the count must equal the order.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "tests/support/reference.h"
#include "tests/support/vectors.h"

namespace {

// log10 |a - b| for two decimal texts (the program's 66-character form or the reference's plain or
// exponent form), exact up to the conversion of its leading digits; -infinity when a = b.
double log10_difference(const std::string& a, const std::string& b)
{
    const DecimalDigits difference = exact_difference(decimal_digits(a), decimal_digits(b));
    if (difference.digits.empty()) return -std::numeric_limits<double>::infinity();
    std::string leading;
    for (std::size_t k = 0; k < difference.digits.size() && k < 17; ++k)
        leading += static_cast<char>('0' + difference.digits[k]);
    // The first digit's weight: the places from it down to the last one, then the last one's weight.
    const auto places = static_cast<int>(difference.digits.size()) - 1;
    return std::log10(std::stod(leading)) - static_cast<double>(leading.size() - 1) + static_cast<double>(places) +
           static_cast<double>(difference.exponent - places);
}

struct Root {
    std::string re;
    std::string im;
};

struct Reference {
    std::string name;
    std::vector<std::string> coefficients;
    std::vector<Root> roots;
};

std::vector<Reference> load_references()
{
    std::ifstream file(fixture_path("console/roots_reference.txt"));
    EXPECT_TRUE(file) << "missing console/roots_reference.txt";
    std::vector<Reference> references;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "polynomial") {
            references.emplace_back();
            words >> references.back().name;
        } else if (kind == "coefficients") {
            for (std::string w; words >> w;) references.back().coefficients.push_back(w);
        } else if (kind == "root") {
            Root root;
            words >> root.re >> root.im;
            references.back().roots.push_back(root);
        }
    }
    return references;
}

// The printed roots: "Number of roots: N", then real part, imaginary part with "*I", empty line.
std::vector<Root> printed_roots(const std::string& out, int& count)
{
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    count = std::stoi(line.substr(line.find(':') + 1));
    std::vector<Root> roots;
    for (Root root; std::getline(lines, root.re) && std::getline(lines, root.im) && std::getline(lines, line);) {
        EXPECT_EQ(root.im.substr(root.im.size() - 2), "*I");
        EXPECT_EQ(line, "");
        root.im.resize(root.im.size() - 2);
        roots.push_back(root);
    }
    return roots;
}

TEST(Accuracy, DifferencesOfDecimalsAreExact)
{
    const struct {
        const char* a;
        const char* b;
        double log10_expected;
    } cases[] = {
        {"1.0", "0.999", -3.0},
        {"+1.000E-0011", "-1.0e-11", std::log10(2.0) - 11},
        {"+3.140000000000000000000000000000000000000000000000000000000E+0002",
         "314.0000000000000000000000000000000000000000000000001", -49.0},
        {"-7.5e3", "-7500.00000000000000000000000000000000000000000000000000000000000000000003", std::log10(3.0) - 68},
    };
    for (const auto& c : cases) EXPECT_NEAR(log10_difference(c.a, c.b), c.log10_expected, 1e-12) << c.a << " " << c.b;
    EXPECT_EQ(log10_difference("2.5", "+2.500E+0000"), -std::numeric_limits<double>::infinity());
}

TEST(Accuracy, EveryRootToFortyFiveDigits)
{
    const std::vector<Reference> references = load_references();
    ASSERT_FALSE(references.empty());
    for (const Reference& reference : references) {
        const int order = static_cast<int>(reference.coefficients.size()) - 1;
        std::string input = std::to_string(order) + "\n";
        for (const std::string& c : reference.coefficients) input += c + "\n";
        const ProgramRun run = run_polyroots(input);
        ASSERT_EQ(run.exit_status, 0) << reference.name;

        int count = 0;
        const std::vector<Root> printed = printed_roots(run.out, count);
        EXPECT_EQ(count, order) << reference.name;
        ASSERT_EQ(printed.size(), reference.roots.size()) << reference.name;

        std::vector<bool> taken(reference.roots.size(), false);
        for (const Root& root : printed) {
            // The nearest reference root not yet taken, then its agreement in exact decimals.
            std::size_t best = reference.roots.size();
            double best_distance = std::numeric_limits<double>::infinity();
            for (std::size_t j = 0; j < reference.roots.size(); ++j) {
                const double distance = std::hypot(std::stod(root.re) - std::stod(reference.roots[j].re),
                                                   std::stod(root.im) - std::stod(reference.roots[j].im));
                if (!taken[j] && distance < best_distance) best = j, best_distance = distance;
            }
            ASSERT_LT(best, reference.roots.size()) << reference.name;
            taken[best] = true;
            const Root& exact = reference.roots[best];
            const double log10_modulus = std::log10(std::hypot(std::stod(exact.re), std::stod(exact.im)));
            const double error = std::max(log10_difference(root.re, exact.re), log10_difference(root.im, exact.im));
            EXPECT_LE(error, log10_modulus - 45.0)
                << reference.name << ": printed " << root.re << " " << root.im << "\n  reference " << exact.re << " "
                << exact.im << "\n  agrees to " << log10_modulus - error << " digits";
        }
    }
}

}  // namespace
