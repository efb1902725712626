// Speed of the whole root finder on a degree-10 polynomial with the integer zeros 1 ... 10 and on
// the degree-19 polynomial with random decimal coefficients of the console fixtures.
#include <vector>

#include <benchmark/benchmark.h>

#include "rootfinder/driver.h"

namespace {

std::vector<BcdReal> coefficients_of(const std::vector<const char*>& words)
{
    std::vector<BcdReal> c(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) bcd_from_string(words[i], &c[i]);
    return c;
}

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

void BM_FindRootsDegree19(benchmark::State& state)
{
    solve(state, {"-5.1115109549413482690e-1", "9.1884718720743961627e2",   "9.6854312189007944021e3",
                  "-7.1766675985898090549e3",  "-3.4760475872251444628e1",  "-3.1715169392194796860e-3",
                  "6.2267540674150480291e3",   "3.9743470853739630464e0",   "-5.6320038276861775043e1",
                  "-8.7867089244655522159e3",  "-6.2267594170987257755e-2", "-1.2723319478598141431e0",
                  "1.7766047212476240697e-2",  "3.2090678192267150885e-1",  "9.2516212354388110806e2",
                  "-7.8820213407898430853e2",  "-7.5275469395879022036e-1", "-2.0503536532150994073e-2",
                  "6.1379464271159493232e-2",  "-5.0542986340080509262e3"});
}

}  // namespace

BENCHMARK(BM_FindRootsDegree10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRootsDegree19)->Unit(benchmark::kMillisecond);
