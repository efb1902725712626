// Speed of one whole dialogue in process: the order and the coefficients read from the text of a
// recorded run, the polynomial solved as the program solves it (with the default mode's check of
// the stages' roots) and the result formatted, on the order-19 inputs that bench/time_run times
// as whole runs of the program. The difference between the two is the program's start-up and exit.
#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "console/dialogue.h"

namespace {

void dialogue(benchmark::State& state, const char* relative)
{
    std::ifstream file(std::string(BCD_SOURCE_DIR "/") + relative);
    const std::string input{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (input.empty()) state.SkipWithError("the input file cannot be read");
    const DialogueSettings settings;
    for (auto _ : state) {
        std::istringstream in(input);
        std::ostringstream out, err;
        const int status = run_dialogue(in, out, err, settings);
        benchmark::DoNotOptimize(status);
        if (status != exit_ok) state.SkipWithError("the dialogue did not find every root");
    }
}

void BM_DialogueDegree19(benchmark::State& state)
{
    dialogue(state, "tests/fixtures/dialogue/random_decimals_deg19.in");
}

void BM_DialogueWilkinson19(benchmark::State& state) { dialogue(state, "bench/peers/wilkinson19.in"); }

}  // namespace

BENCHMARK(BM_DialogueDegree19)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogueWilkinson19)->Unit(benchmark::kMillisecond);
