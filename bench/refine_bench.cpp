// Speed of the refinement beside the three stages, on the order-19 polynomials of
// order19_polynomials.h: the refinement alone, started from the stages' roots (the stages
// themselves are BM_FindRootsDegree19, BM_FindRootsWilkinson19 and BM_FindRootsRandom50Digit19 of
// rootfinder_bench.cpp), and the whole of refine_roots on the first.
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/order19_polynomials.h"
#include "rootfinder/driver.h"
#include "rootfinder/refine.h"

namespace {

// The three stages run once, outside the timed loop, and only refine_approximations is measured.
// It works in place on re and im, so the stages' output is kept apart in stage_re and stage_im as
// the common starting point of the iterations.
void refine_after_stages(benchmark::State& state, const std::vector<const char*>& words)
{
    const std::vector<BcdReal> c = coefficients_of(words);
    // A polynomial of order n has n + 1 coefficients: 20 words give order 19, and each result
    // array has one place per root.
    const int order = static_cast<int>(c.size()) - 1;
    std::vector<BcdReal> stage_re(order), stage_im(order), re(order), im(order), radius(order);
    std::vector<int> multiplicity(order);
    const int found = find_polynomial_roots(c.data(), order, stage_re.data(), stage_im.data());
    for (auto _ : state) {
        // Without this reset, later iterations would start from roots already refined and time a
        // different task. The vectors have equal sizes, so the copy allocates nothing, though it
        // is part of the measured time.
        re = stage_re;
        im = stage_im;
        const int proven =
            refine_approximations(c.data(), order, found, re.data(), im.data(), radius.data(), multiplicity.data());
        benchmark::DoNotOptimize(proven);
        // A run that leaves a root unproven is reported as an error, so its time cannot pass for
        // that of a full refinement.
        if (proven != order) state.SkipWithError("not every root proven");
    }
}

void BM_RefineAfterStagesDegree19(benchmark::State& state) { refine_after_stages(state, random_19); }

void BM_RefineAfterStagesWilkinson19(benchmark::State& state) { refine_after_stages(state, wilkinson_19); }

void BM_RefineAfterStagesRandom50Digit19(benchmark::State& state) { refine_after_stages(state, random_50_digit_19); }

// Uses the same polynomial as BM_RefineAfterStagesDegree19, so the difference between the two
// times shows what refine_roots costs beyond the refinement alone.
void BM_RefineRootsDegree19(benchmark::State& state)
{
    const std::vector<BcdReal> c = coefficients_of(random_19);
    const int order = static_cast<int>(c.size()) - 1;
    std::vector<BcdReal> re(order), im(order), radius(order);
    std::vector<int> multiplicity(order);
    for (auto _ : state) {
        const int proven = refine_roots(c.data(), order, re.data(), im.data(), radius.data(), multiplicity.data());
        benchmark::DoNotOptimize(proven);
        if (proven != order) state.SkipWithError("not every root proven");
    }
}

}  // namespace

BENCHMARK(BM_RefineAfterStagesDegree19)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefineAfterStagesWilkinson19)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefineAfterStagesRandom50Digit19)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefineRootsDegree19)->Unit(benchmark::kMillisecond);
