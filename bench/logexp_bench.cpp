// Speed of the natural logarithm (pseudo-division and series paths), the exponential (small and
// large arguments, the reciprocal of a negative one), the power and polynomial evaluation.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_support.h"
#include "decimal/format/record.h"
#include "decimal/functions/exp.h"
#include "decimal/functions/log.h"
#include "decimal/functions/pow.h"

namespace {

// The text becomes a record before the timed loop starts, so only bcd_log is measured; the same
// holds for the other routines that go through run.
void BM_log_pseudo_division(benchmark::State& state)
{
    run(state, bcd_log, "3.141592653589793238462643383279502884197169399375105820974");
}
// The decimal exponent adds its own share to the result: ln 6.02214 + 23 ln 10 is about 1.7954 +
// 52.9595 = 54.7549.
void BM_log_pseudo_division_large(benchmark::State& state)
{
    run(state, bcd_log, "6.022140760000000000000000000000000000000000000000000000000e23");
}
// The argument lies just above 1, where the logarithm is small: ln 1.05 is about 0.0488.
void BM_log_series(benchmark::State& state)
{
    run(state, bcd_log, "1.050000000000000000000000000000000000000000000000000000001");
}
void BM_exp_small(benchmark::State& state)
{
    run(state, bcd_exp, "1.234567890123456789012345678901234567890123456789012345678");
}
// The result is near 10^536, since 1234.568 × 0.43429 is about 536.17, so it needs a three-digit
// decimal exponent.
void BM_exp_large(benchmark::State& state)
{
    run(state, bcd_exp, "1234.567890123456789012345678901234567890123456789012345678");
}
// The result is about 0.066, the reciprocal of e^2.71828 = 15.154.
void BM_exp_negative(benchmark::State& state)
{
    run(state, bcd_exp, "-2.718281828459045235360287471352662497757247093699959574967");
}

void BM_pow(benchmark::State& state)
{
    run(state, bcd_pow, "2.718281828459045235360287471352662497757247093699959574967",
        "3.141592653589793238462643383279502884197169399375105820974");
}

// Short integer operands with the exact result 100, to set beside the full-length operands of
// BM_pow.
void BM_pow_ten_squared(benchmark::State& state) { run(state, bcd_pow, "10", "2"); }

void BM_poly_degree_10(benchmark::State& state)
{
    // Degree 10 needs eleven coefficients; bcd_poly is given the degree, not the count.
    BcdReal c[11];
    // Signs alternate while x is positive, so neighbouring terms have opposite signs; the lengths
    // alternate too, 39 digits and 19.
    for (int i = 0; i <= 10; ++i)
        c[i] = bench_record(i % 2 ? "-1.234567890123456789" : "9.87654321012345678901234567890123456789");
    const BcdReal x = bench_record("0.7071067811865475244008443621048490392848359376884740365883");
    BcdReal r;
    for (auto _ : state) {
        bcd_poly(c, &x, &r, 10);
        benchmark::DoNotOptimize(r);
    }
}

}  // namespace

BENCHMARK(BM_log_pseudo_division);
BENCHMARK(BM_log_pseudo_division_large);
BENCHMARK(BM_log_series);
BENCHMARK(BM_exp_small);
BENCHMARK(BM_exp_large);
BENCHMARK(BM_exp_negative);
BENCHMARK(BM_pow);
BENCHMARK(BM_pow_ten_squared);
BENCHMARK(BM_poly_degree_10);
