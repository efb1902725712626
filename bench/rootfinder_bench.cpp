// Speed of the whole root finder on a degree-10 polynomial with the integer zeros 1 ... 10 and on
// the three order-19 polynomials of order19_polynomials.h (random decimal coefficients of the
// console fixtures, Wilkinson's, random 50-digit coefficients).
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/order19_polynomials.h"
#include "rootfinder/driver.h"

namespace {

void solve(benchmark::State& state, const std::vector<const char*>& words)
{
    const std::vector<BcdReal> coefficients = coefficients_of(words);
    const int order = static_cast<int>(coefficients.size()) - 1;
    std::vector<BcdReal> re(order), im(order);
    for (auto _ : state) {
        const int found = find_polynomial_roots(coefficients.data(), order, re.data(), im.data());
        benchmark::DoNotOptimize(found);
        if (found != order) state.SkipWithError("not every root found");
    }
}

void BM_FindRootsDegree10(benchmark::State& state)
{
    // (x - 1)(x - 2) ... (x - 10)
    solve(state, {"1", "-55", "1320", "-18150", "157773", "-902055", "3416930", "-8409500", "12753576", "-10628640",
                  "3628800"});
}

void BM_FindRootsDegree19(benchmark::State& state) { solve(state, random_19); }

void BM_FindRootsWilkinson19(benchmark::State& state) { solve(state, wilkinson_19); }

void BM_FindRootsRandom50Digit19(benchmark::State& state) { solve(state, random_50_digit_19); }

}  // namespace

BENCHMARK(BM_FindRootsDegree10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRootsDegree19)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRootsWilkinson19)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRootsRandom50Digit19)->Unit(benchmark::kMillisecond);
