// Speed of the arc tangent (pseudo-division, series and reciprocal paths), the arc sine and arc
// cosine, the polar angle, the hyperbolic sine, log-gamma and rounding to n digits.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "decimal/format/record.h"
#include "decimal/format/rounding.h"
#include "decimal/functions/hyperbolic.h"
#include "decimal/functions/invtrig.h"
#include "decimal/functions/lgamma.h"

namespace {

void BM_atan_pseudo_division(benchmark::State& state)
{
    run(state, bcd_atan, "0.7853981633974483096156608458198757210492923498437764552437");
}
void BM_atan_series(benchmark::State& state)
{
    run(state, bcd_atan, "0.0031415926535897932384626433832795028841971693993751058209");
}
void BM_atan_reciprocal(benchmark::State& state)
{
    run(state, bcd_atan, "31.415926535897932384626433832795028841971693993751058209");
}
void BM_asin(benchmark::State& state)
{
    run(state, bcd_asin, "0.4142135623730950488016887242096980785696718753769480731766");
}
void BM_acos(benchmark::State& state)
{
    run(state, bcd_acos, "-0.6180339887498948482045868343656381177203091798057628621354");
}

void BM_polar_angle(benchmark::State& state)
{
    run(state, bcd_polar_angle, "-2.718281828459045235360287471352662497757247093699959574966",
        "1.414213562373095048801688724209698078569671875376948073176");
}

void BM_sinh(benchmark::State& state)
{
    run(state, bcd_sinh, "1.234567890123456789012345678901234567890123456789012345678");
}
void BM_lgamma(benchmark::State& state)
{
    run(state, bcd_lgamma, "123.4567890123456789012345678901234567890123456789012345678");
}

void BM_round(benchmark::State& state)
{
    // 9.99...95 to 57 digits carries through every kept digit; to 20 digits it is a short cut.
    const BcdReal x = bench_record("9.999999999999999999999999999999999999999999999999999999995");
    const int n = static_cast<int>(state.range(0));
    BcdReal r;
    for (auto _ : state) {
        bcd_round(&x, n, &r);
        benchmark::DoNotOptimize(r);
    }
}

}  // namespace

BENCHMARK(BM_atan_pseudo_division);
BENCHMARK(BM_atan_series);
BENCHMARK(BM_atan_reciprocal);
BENCHMARK(BM_asin);
BENCHMARK(BM_acos);
BENCHMARK(BM_polar_angle);
BENCHMARK(BM_sinh);
BENCHMARK(BM_lgamma);
BENCHMARK(BM_round)->Arg(20)->Arg(57);
