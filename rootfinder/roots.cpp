// The program-facing root finder: refuses what the search cannot take, runs
// find_polynomial_roots, and turns its slots and count into a list of roots and a status. The
// search returns -1 both for a refused polynomial and for one whose roots all lie at the origin;
// the refusals are decided here first, so -1 from the search means the second case, in which
// every slot holds a true (zero) root.
#include "rootfinder/roots.h"

#include "rootfinder/driver.h"

namespace {

constexpr int highest_order = 19;

}  // namespace

PolynomialRoots solve_polynomial(std::span<const BcdReal> coefficients, [[maybe_unused]] bool refine)
{
    const int order = static_cast<int>(coefficients.size()) - 1;
    if (order < 1 || order > highest_order || coefficients[0] == 0.0) return {RootStatus::refused, {}};

    std::vector<BcdReal> re(order), im(order);
    const int found = find_polynomial_roots(coefficients.data(), order, re.data(), im.data());
    const int count = found < 0 ? order : found;

    PolynomialRoots result{count == order ? RootStatus::ok : RootStatus::partial, {}};
    result.roots.reserve(count);
    for (int i = 0; i < count; ++i) result.roots.push_back({re[i], im[i], bcd_const_max, 1});
    return result;
}
