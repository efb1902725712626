// Speed of the refinement beside the three stages: the refinement alone, started from the stages'
// roots of the degree-19 polynomial of rootfinder_bench.cpp (the stages themselves are
// BM_FindRootsDegree19 there), and the whole of refine_roots on it.
#include <vector>

#include <benchmark/benchmark.h>

#include "rootfinder/driver.h"
#include "rootfinder/refine.h"

namespace {

const std::vector<const char*> random_19 = {
    "-5.1115109549413482690e-1", "9.1884718720743961627e2",   "9.6854312189007944021e3",   "-7.1766675985898090549e3",
    "-3.4760475872251444628e1",  "-3.1715169392194796860e-3", "6.2267540674150480291e3",   "3.9743470853739630464e0",
    "-5.6320038276861775043e1",  "-8.7867089244655522159e3",  "-6.2267594170987257755e-2", "-1.2723319478598141431e0",
    "1.7766047212476240697e-2",  "3.2090678192267150885e-1",  "9.2516212354388110806e2",   "-7.8820213407898430853e2",
    "-7.5275469395879022036e-1", "-2.0503536532150994073e-2", "6.1379464271159493232e-2",  "-5.0542986340080509262e3"};

std::vector<BcdReal> coefficients_of(const std::vector<const char*>& words)
{
    std::vector<BcdReal> c(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) bcd_from_string(words[i], &c[i]);
    return c;
}

void BM_RefineAfterStagesDegree19(benchmark::State& state)
{
    const std::vector<BcdReal> c = coefficients_of(random_19);
    const int order = static_cast<int>(c.size()) - 1;
    std::vector<BcdReal> stage_re(order), stage_im(order), re(order), im(order), radius(order);
    std::vector<int> multiplicity(order);
    const int found = find_polynomial_roots(c.data(), order, stage_re.data(), stage_im.data());
    for (auto _ : state) {
        re = stage_re;
        im = stage_im;
        const int proven =
            refine_approximations(c.data(), order, found, re.data(), im.data(), radius.data(), multiplicity.data());
        benchmark::DoNotOptimize(proven);
        if (proven != order) state.SkipWithError("not every root proven");
    }
}

void refine_whole(benchmark::State& state, const std::vector<const char*>& words)
{
    const std::vector<BcdReal> c = coefficients_of(words);
    const int order = static_cast<int>(c.size()) - 1;
    std::vector<BcdReal> re(order), im(order), radius(order);
    std::vector<int> multiplicity(order);
    for (auto _ : state) {
        const int proven = refine_roots(c.data(), order, re.data(), im.data(), radius.data(), multiplicity.data());
        benchmark::DoNotOptimize(proven);
        if (proven != order) state.SkipWithError("not every root proven");
    }
}

void BM_RefineRootsDegree19(benchmark::State& state) { refine_whole(state, random_19); }

}  // namespace

BENCHMARK(BM_RefineAfterStagesDegree19)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefineRootsDegree19)->Unit(benchmark::kMillisecond);
