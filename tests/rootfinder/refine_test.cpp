// Refined roots against the 150-digit references of tools/gen_refine_reference.py: every root to
// the digits its polynomial demands, relative to its modulus, and every radius holding its
// reference root (and, for a cluster, as many reference roots as its multiplicity), checked in
// 200-digit decimal arithmetic, far beyond the references' last digit.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <boost/multiprecision/cpp_dec_float.hpp>

#include "rootfinder/refine.h"
#include "tests/support/files.h"
#include "tests/support/records.h"

namespace {

using Wide = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<200>>;

struct ReferenceRoot {
    Wide first, second;  // real and imaginary part
    bool exact = false;
};

// The significant digits of a number word.
std::size_t significant_digits(const std::string& word)
{
    std::string digits;
    for (char c : word.substr(0, word.find_first_of("eE")))
        if (c >= '0' && c <= '9') digits += c;
    const auto first = digits.find_first_not_of('0');
    return first == std::string::npos ? 0 : digits.find_last_not_of('0') - first + 1;
}

struct Reference {
    std::string name;
    int digits = 0;
    bool exact = false;  // the roots are exact decimals, not rounded to 80 digits
    std::vector<std::string> coefficients;
    std::vector<ReferenceRoot> roots;
};

std::vector<Reference> load_references()
{
    std::ifstream file(fixture_path("reference/refine_roots.txt"));
    EXPECT_TRUE(file) << "missing reference/refine_roots.txt";
    std::vector<Reference> references;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "polynomial") {
            references.emplace_back();
            std::string kind;
            words >> references.back().name >> references.back().digits >> kind;
            references.back().exact = kind == "exact";
        } else if (kind == "coefficients") {
            for (std::string w; words >> w;) references.back().coefficients.push_back(w);
        } else if (kind == "root") {
            std::string re, im;
            words >> re >> im;
            references.back().roots.push_back(
                {Wide(re), Wide(im), significant_digits(re) < 100 && significant_digits(im) < 100});
        }
    }
    return references;
}

Wide wide_of(const BcdReal& x) { return Wide(record_to_text(x)); }

Wide distance(const Wide& re, const Wide& im, const ReferenceRoot& root)
{
    return sqrt((re - root.first) * (re - root.first) + (im - root.second) * (im - root.second));
}

// The reference's own error: none for exact roots, nor for computed ones printed in fewer than
// 100 digits (they agree with that short decimal to all of mpmath's 300), else its 150 printed
// digits, relative to the root's modulus.
Wide reference_slack(const Reference& reference, const ReferenceRoot& root)
{
    if (reference.exact || root.exact) return 0;
    return sqrt(root.first * root.first + root.second * root.second) * Wide("1e-148");
}

TEST(RefineRoots, EveryRootToItsDigitsWithinItsRadius)
{
    const std::vector<Reference> references = load_references();
    ASSERT_FALSE(references.empty());
    for (const Reference& reference : references) {
        const int order = static_cast<int>(reference.coefficients.size()) - 1;
        std::vector<BcdReal> c(order + 1);
        for (int i = 0; i <= order; ++i) c[i] = record_from_text(reference.coefficients[i]);
        std::vector<BcdReal> re(order), im(order), radius(order);
        std::vector<int> multiplicity(order);
        const int proven = refine_roots(c.data(), order, re.data(), im.data(), radius.data(), multiplicity.data());
        EXPECT_EQ(proven, order) << reference.name;

        std::vector<bool> taken(reference.roots.size(), false);
        for (int i = 0; i < order; ++i) {
            const Wide zr = wide_of(re[i]), zi = wide_of(im[i]);
            std::size_t best = reference.roots.size();
            for (std::size_t j = 0; j < reference.roots.size(); ++j)
                if (!taken[j] && (best == reference.roots.size() ||
                                  distance(zr, zi, reference.roots[j]) < distance(zr, zi, reference.roots[best])))
                    best = j;
            ASSERT_LT(best, reference.roots.size()) << reference.name;
            taken[best] = true;
            const auto& root = reference.roots[best];
            const Wide error = distance(zr, zi, root);
            const Wide modulus = sqrt(root.first * root.first + root.second * root.second);
            const double digits = error == 0 ? 99.0 : static_cast<double>(log10(modulus) - log10(error));
            EXPECT_GE(digits, reference.digits)
                << reference.name << " root " << i << ": " << record_to_text(re[i]) << " " << record_to_text(im[i]);
            const Wide r = wide_of(radius[i]);
            EXPECT_LE(error + reference_slack(reference, root), r)
                << reference.name << " root " << i << " radius " << record_to_text(radius[i]);
            int inside = 0;
            for (const auto& other : reference.roots)
                inside += distance(zr, zi, other) + reference_slack(reference, other) <= r;
            EXPECT_GE(inside, multiplicity[i]) << reference.name << " root " << i;
        }
    }
}

}  // namespace
