// A tool run over many hostile polynomials, beyond the suite's share: hostile_run COUNT SEED
// [MAX_ORDER] draws COUNT polynomials from the hostile generator (orders 2 ... MAX_ORDER, 19 by
// default) and prints, kind by kind, how many the stages leave with a root of backward error above
// 1E-20 or with fewer roots than the order, how many the default mode refines, how many of the
// roots it keeps as found are still bad (must be 0), and how many the refinement leaves unproven
// or bad (must be 0), with the time of the stages and of the refinement. Exit status 1 when a
// must-be-zero count is not.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "rootfinder/driver.h"
#include "rootfinder/refine.h"
#include "tests/support/random_polynomials.h"
#include "tests/support/records.h"

namespace {

struct Counts {
    int polynomials = 0, stages_bad = 0, stages_short = 0, refined_by_default = 0, default_bad = 0, unproven = 0,
        refined_bad = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: hostile_run COUNT SEED [MAX_ORDER]\n");
        return 2;
    }
    const int total = std::atoi(argv[1]);
    std::mt19937_64 random(std::strtoull(argv[2], nullptr, 10));
    const int max_order = argc > 3 ? std::atoi(argv[3]) : 19;
    std::map<std::string, Counts> kinds;
    double stage_seconds = 0, refine_seconds = 0;
    for (int run = 0; run < total; ++run) {
        const HostilePolynomial h = random_hostile_polynomial(random, max_order);
        std::vector<BcdReal> c;
        for (const std::string& w : h.coefficients) c.push_back(record_from_text(w));
        const int order = static_cast<int>(c.size()) - 1;
        std::vector<BcdReal> re(order), im(order), radius(order);
        std::vector<int> multiplicity(order);
        Counts& k = kinds[h.kind];
        ++k.polynomials;

        const auto t0 = std::chrono::steady_clock::now();
        const int found = find_polynomial_roots(c.data(), order, re.data(), im.data());
        const auto t1 = std::chrono::steady_clock::now();
        const int count = found < 0 ? order : found;
        const bool bad = any_backward_error_above(c, re, im, count, 20);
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
        stage_seconds += std::chrono::duration<double>(t1 - t0).count();
        refine_seconds += std::chrono::duration<double>(t3 - t2).count();
        k.unproven += proven < order;
        k.refined_bad += any_backward_error_above(c, re, im, proven, 20);
    }
    std::printf("%-20s %6s %10s %12s %10s %11s %9s %11s\n", "kind", "count", "stages bad", "stages short", "refined",
                "default bad", "unproven", "refined bad");
    int failures = 0;
    for (const auto& [kind, k] : kinds) {
        std::printf("%-20s %6d %10d %12d %10d %11d %9d %11d\n", kind.c_str(), k.polynomials, k.stages_bad,
                    k.stages_short, k.refined_by_default, k.default_bad, k.unproven, k.refined_bad);
        failures += k.default_bad + k.unproven + k.refined_bad;
    }
    std::printf("stages %.1f s, refinement %.1f s\n", stage_seconds, refine_seconds);
    return failures == 0 ? 0 : 1;
}
