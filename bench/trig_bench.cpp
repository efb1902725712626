// Speed of the square root and of the sine, cosine and tangent on each of their paths: series,
// near pi/2, pseudo-division, and arguments that need a real reduction.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "decimal/format/record.h"
#include "decimal/functions/sqrt.h"
#include "decimal/functions/trig.h"

namespace {

// Each benchmark hands one library function and one decimal text to run, and the BENCHMARK lines
// at the end register them. The argument alone selects the path being timed, so changing a literal
// can silently move a benchmark to another path. This shared value, about 1.23, lies below pi/2
// (about 1.57).
constexpr const char* full_digits = "1.234567890123456789012345678901234567890123456789012345678";

void BM_sqrt(benchmark::State& state) { run(state, bcd_sqrt, full_digits); }
void BM_sqrt_odd_exponent(benchmark::State& state)
{
    // An odd exponent does not halve evenly: the root of 2.718E+101 is that of 27.18E+100, about
    // 5.21E+50.
    run(state, bcd_sqrt, "2.718281828459045235360287471352662497757247093699959574966E+0101");
}
void BM_sin_pseudo_division(benchmark::State& state) { run(state, bcd_sin, full_digits); }
void BM_sin_series(benchmark::State& state) { run(state, bcd_sin, "7.5E-0004"); }
// About 2.7E-8 below pi/2.
void BM_sin_near_half_pi(benchmark::State& state) { run(state, bcd_sin, "1.5707963"); }
// Close to 60 quarter turns (94.248), which leaves about -0.124 after reduction.
void BM_sin_reduced(benchmark::State& state) { run(state, bcd_sin, "94.12345678901234567890123456789"); }
void BM_cos(benchmark::State& state) { run(state, bcd_cos, full_digits); }
void BM_tan_pseudo_division(benchmark::State& state) { run(state, bcd_tan, full_digits); }
void BM_tan_series(benchmark::State& state) { run(state, bcd_tan, "7.5E-0004"); }
// Only about 4.9E-12 below pi/2, where the tangent is about 2E+11.
void BM_tan_near_half_pi(benchmark::State& state) { run(state, bcd_tan, "1.57079632679"); }

}  // namespace

BENCHMARK(BM_sqrt);
BENCHMARK(BM_sqrt_odd_exponent);
BENCHMARK(BM_sin_pseudo_division);
BENCHMARK(BM_sin_series);
BENCHMARK(BM_sin_near_half_pi);
BENCHMARK(BM_sin_reduced);
BENCHMARK(BM_cos);
BENCHMARK(BM_tan_pseudo_division);
BENCHMARK(BM_tan_series);
BENCHMARK(BM_tan_near_half_pi);
