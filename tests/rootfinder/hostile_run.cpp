// A tool run over many hostile polynomials, beyond the suite's share: hostile_run FILE reads
// hostile polynomials with their exact or proven roots, as written by
// `python3 tools/gen_refine_random_reference.py hostile COUNT SEED MAX_ORDER > FILE`, and prints,
// kind by kind, how many the stages leave with a root whose backward error is not shown to be at
// most 1E-20 (bounded from the reference roots, tests/support/root_bounds) or with fewer roots
// than the order, how many the default mode refines, how many of the roots it keeps as found are
// bad (must be 0), how many the refinement leaves unproven, bad, or with a disc that misses its
// reference roots (must be 0), and the time of the stages and of the refinement. Exit status 1
// when a must-be-zero count is not.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "rootfinder/driver.h"
#include "rootfinder/refine.h"
#include "tests/support/polynomial_references.h"
#include "tests/support/root_bounds.h"

namespace {

struct Counts {
    int polynomials = 0, stages_bad = 0, stages_short = 0, refined_by_default = 0, default_bad = 0, unproven = 0,
        refined_bad = 0, discs_missing = 0;
    double stage_seconds = 0, refine_seconds = 0;
};

bool any_backward_error_above_1e_20(const std::vector<BcdReal>& c, const std::vector<BcdReal>& re,
                                    const std::vector<BcdReal>& im, int count, const ReferencePolynomial& p)
{
    for (int i = 0; i < count; ++i)
        if (!backward_error_at_most(c, re[i], im[i], p, 20)) return true;
    return false;
}

// True unless each disc holds as many reference roots as its multiplicity.
bool any_disc_missing(const std::vector<BcdReal>& re, const std::vector<BcdReal>& im,
                      const std::vector<BcdReal>& radius, const std::vector<int>& multiplicity, int count,
                      const ReferencePolynomial& p)
{
    for (int i = 0; i < count; ++i) {
        int inside = 0;
        for (const ReferenceRoot& root : p.roots) inside += certainly_within(re[i], im[i], root, p, radius[i]);
        if (inside < std::max(multiplicity[i], 1)) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: hostile_run FILE\n");
        return 2;
    }
    std::map<std::string, Counts> kinds;
    for (const ReferencePolynomial& p : load_reference_polynomials(argv[1])) {
        const std::vector<BcdReal> c = coefficient_records(p);
        const int order = static_cast<int>(c.size()) - 1;
        std::vector<BcdReal> re(order), im(order), radius(order);
        std::vector<int> multiplicity(order);
        Counts& k = kinds[p.name];
        ++k.polynomials;

        const auto t0 = std::chrono::steady_clock::now();
        const int found = find_polynomial_roots(c.data(), order, re.data(), im.data());
        const auto t1 = std::chrono::steady_clock::now();
        const int count = found < 0 ? order : found;
        const bool bad = any_backward_error_above_1e_20(c, re, im, count, p);
        k.stages_bad += bad;
        k.stages_short += count < order;
        if (roots_pass_backward_check(c.data(), order, count, re.data(), im.data()))
            k.default_bad += bad;
        else
            ++k.refined_by_default;

        const auto t2 = std::chrono::steady_clock::now();
        const int proven =
            refine_approximations(c.data(), order, count, re.data(), im.data(), radius.data(), multiplicity.data());
        const auto t3 = std::chrono::steady_clock::now();
        k.stage_seconds += std::chrono::duration<double>(t1 - t0).count();
        k.refine_seconds += std::chrono::duration<double>(t3 - t2).count();
        k.unproven += proven < order;
        k.refined_bad += any_backward_error_above_1e_20(c, re, im, proven, p);
        k.discs_missing += any_disc_missing(re, im, radius, multiplicity, proven, p);
    }
    std::printf("%-20s %6s %10s %12s %10s %11s %9s %11s %13s %9s %9s\n", "kind", "count", "stages bad", "stages short",
                "refined", "default bad", "unproven", "refined bad", "discs missing", "stages s", "refine s");
    int failures = 0;
    for (const auto& [kind, k] : kinds) {
        std::printf("%-20s %6d %10d %12d %10d %11d %9d %11d %13d %9.2f %9.2f\n", kind.c_str(), k.polynomials,
                    k.stages_bad, k.stages_short, k.refined_by_default, k.default_bad, k.unproven, k.refined_bad,
                    k.discs_missing, k.stage_seconds, k.refine_seconds);
        failures += k.default_bad + k.unproven + k.refined_bad + k.discs_missing;
    }
    return failures == 0 ? 0 : 1;
}
