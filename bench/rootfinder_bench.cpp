// Speed of the whole root finder on a degree-10 polynomial with the integer zeros 1 ... 10, on
// the degree-19 polynomial with random decimal coefficients of the console fixtures, on
// Wilkinson's polynomial of order 19 (zeros 1 ... 19) and on an order-19 polynomial of random
// 50-digit coefficients.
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

void BM_FindRootsWilkinson19(benchmark::State& state)
{
    // (x - 1)(x - 2) ... (x - 19)
    solve(state, {"1",
                  "-190",
                  "16815",
                  "-920550",
                  "34916946",
                  "-973941900",
                  "20692933630",
                  "-342252511900",
                  "4465226757381",
                  "-46280647751910",
                  "381922055502195",
                  "-2503858755467550",
                  "12953636989943896",
                  "-52260903362512720",
                  "161429736530118960",
                  "-371384787345228000",
                  "610116075740491776",
                  "-668609730341153280",
                  "431565146817638400",
                  "-121645100408832000"});
}

void BM_FindRootsRandom50Digit19(benchmark::State& state)
{
    solve(state, {"9.4237170780173010443443754052602066876408486858337e-2",
                  "-4.0017040111635958195499865169527171562379465177390e-2",
                  "-6.6842448616703839017267092933255085565191819121607e0",
                  "6.6550098801857416144659263327520353420390126003176e3",
                  "1.0628872674561139793141143547620463328864490772837e-2",
                  "9.3701785713347028605904193263350693228606540571666e2",
                  "6.4856169041540828380983124105575560658609897093573e-3",
                  "8.7407827443685206413198037244964134461128974404048e-3",
                  "-8.6775344242185922900704370661143998993430389355419e2",
                  "1.7746703973044718238275905198664645032766768451666e3",
                  "1.0523797918018053406198796410871732937264893247432e1",
                  "-8.8415473414959451645922708127291588926592839331956e1",
                  "2.2917135482120836013237826073422000244311649336879e-1",
                  "-5.9154379556817409813315464242551481447393639659888e-3",
                  "5.8612586491459532508879196786854510833810314268025e0",
                  "5.4416171190448960152497326248866746656657820474923e-3",
                  "1.2599803284611530530110867397054821359100843247732e-3",
                  "3.9679365458454617669686476043969010153677970484424e3",
                  "5.6608838325324083475140018434724500030442499301262e-3",
                  "-2.1674986843765262534402095858775431541738381210848e2"});
}

}  // namespace

BENCHMARK(BM_FindRootsDegree10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRootsDegree19)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRootsWilkinson19)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRootsRandom50Digit19)->Unit(benchmark::kMillisecond);
