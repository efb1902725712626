// Speed of the arithmetic core on full 58-digit operands: addition, subtraction, multiplication,
// division and comparison, each cycling over a prepared array of operand pairs with mixed signs
// and exponents, so that no single alignment or shortcut dominates; multiplication and division
// also as chains in which each result is the next operand, and multiplication by factors prepared
// once as a loop prepares them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "decimal/core/add.h"
#include "decimal/core/compare.h"
#include "decimal/core/divide.h"
#include "decimal/core/multiplier.h"
#include "decimal/core/multiply.h"
#include "decimal/format/record.h"

namespace {

constexpr std::size_t pair_count = 1024;  // a power of two, to cycle by masking

// A normalised value with 58 random digits, a random sign and an exponent in -40 ... +40.
BcdReal random_value(std::mt19937_64& rng)
{
    BcdReal x;
    for (int i = 0; i < 58; ++i) {
        const int d = i == 0 ? 1 + static_cast<int>(rng() % 9) : static_cast<int>(rng() % 10);
        x.mantissa[i / 2] |= static_cast<std::uint8_t>(i & 1 ? d : d << 4);
    }
    const int e = static_cast<int>(rng() % 81) - 40;
    const int m = e < 0 ? -e : e;
    x.exponent[1] = static_cast<std::uint8_t>((m / 10) << 4 | (m % 10));
    x.flags = static_cast<std::uint8_t>((e < 0 ? bcd_flag_exp_sign : 0) | (rng() & 1 ? bcd_flag_sign : 0));
    return x;
}

// Pairs whose exponents differ by 0 ... 3 in a quarter of the cases, so that additions really
// combine digits, and freely otherwise.
const std::vector<BcdReal>& operands()
{
    static const std::vector<BcdReal> values = [] {
        std::mt19937_64 rng(58);
        std::vector<BcdReal> v;
        for (std::size_t i = 0; i < 2 * pair_count; i += 2) {
            BcdReal a = random_value(rng), b = random_value(rng);
            if (i % 8 == 0) {
                b.exponent[1] = a.exponent[1];
                b.flags = static_cast<std::uint8_t>((b.flags & bcd_flag_sign) | (a.flags & bcd_flag_exp_sign));
            }
            v.push_back(a);
            v.push_back(b);
        }
        return v;
    }();
    return values;
}

template <typename Op>
void run(benchmark::State& state, Op op)
{
    const std::vector<BcdReal>& v = operands();
    BcdReal r;
    std::size_t i = 0;
    for (auto _ : state) {
        op(&v[2 * i], &v[2 * i + 1], &r);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (pair_count - 1);
    }
}

// Each result is the next call's first operand, as in a Horner step, so that a call's latency is
// timed rather than its throughput; the chain starts again from the first value after every pass
// over the set (exponents of -40 ... 40 keep it in range).
template <typename Op>
void run_chained(benchmark::State& state, Op op)
{
    const std::vector<BcdReal>& v = operands();
    BcdReal r = v[0];
    std::size_t i = 0;
    for (auto _ : state) {
        op(&r, &v[2 * i + 1], &r);
        i = (i + 1) & (pair_count - 1);
        if (i == 0) r = v[0];
    }
    benchmark::DoNotOptimize(r);
}

// A chain as run_chained over sixteen second operands, each passed as its record (bcd_mul) or
// prepared once (bcd_mul_by), as a loop multiplies by its own factor.
constexpr std::size_t factor_count = 16;

const std::vector<BcdMultiplier>& prepared_factors()
{
    static const std::vector<BcdMultiplier> factors = [] {
        std::vector<BcdMultiplier> f;
        for (std::size_t i = 0; i < factor_count; ++i) f.emplace_back(operands()[2 * i + 1]);
        return f;
    }();
    return factors;
}

template <typename Op>
void run_chained_factors(benchmark::State& state, Op op)
{
    const std::vector<BcdReal>& v = operands();
    BcdReal r = v[0];
    std::size_t i = 0;
    for (auto _ : state) {
        op(&r, i % factor_count, &r);
        i = (i + 1) & (pair_count - 1);
        if (i == 0) r = v[0];
    }
    benchmark::DoNotOptimize(r);
}

void BM_mul_chained_factor_records(benchmark::State& state)
{
    const std::vector<BcdReal>& v = operands();
    run_chained_factors(state, [&v](const BcdReal* a, std::size_t k, BcdReal* r) { bcd_mul(a, &v[2 * k + 1], r); });
}

void BM_mul_chained_prepared_factors(benchmark::State& state)
{
    const std::vector<BcdMultiplier>& f = prepared_factors();
    run_chained_factors(state, [&f](const BcdReal* a, std::size_t k, BcdReal* r) { bcd_mul_by(a, &f[k], r); });
}

void BM_add(benchmark::State& state) { run(state, bcd_add); }
void BM_sub(benchmark::State& state) { run(state, bcd_sub); }
void BM_mul(benchmark::State& state) { run(state, bcd_mul); }
void BM_div(benchmark::State& state) { run(state, bcd_div); }
void BM_mul_chained(benchmark::State& state) { run_chained(state, bcd_mul); }
void BM_div_chained(benchmark::State& state) { run_chained(state, bcd_div); }
void BM_cmp(benchmark::State& state)
{
    run(state,
        [](const BcdReal* a, const BcdReal* b, BcdReal* r) { r->flags = static_cast<std::uint8_t>(bcd_cmp(a, b)); });
}

}  // namespace

BENCHMARK(BM_add);
BENCHMARK(BM_sub);
BENCHMARK(BM_mul);
BENCHMARK(BM_div);
BENCHMARK(BM_mul_chained);
BENCHMARK(BM_div_chained);
BENCHMARK(BM_mul_chained_factor_records);
BENCHMARK(BM_mul_chained_prepared_factors);
BENCHMARK(BM_cmp);
