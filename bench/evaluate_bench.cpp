// Speed of the accurate evaluation at order 19: the compensated value, derivative and bound at a
// complex and at a real point, the Taylor coefficients at a complex centre, and plain Horner's
// scheme (value and derivative in ordinary 58-digit complex arithmetic) beside them for the ratio,
// and the directed bounds of a complex modulus that proofs of radii take often; the limb routines
// underneath the compensated evaluation.
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "decimal/core/exact.h"
#include "rootfinder/bounds.h"
#include "rootfinder/evaluate.h"

namespace {

// Twenty random 58-digit coefficients of mixed signs and magnitudes 1e-3 ... 1e3.
std::vector<BcdReal> order19()
{
    std::mt19937_64 rng(19);
    std::vector<BcdReal> c(20);
    for (BcdReal& x : c) {
        std::string word = rng() % 2 ? "-" : "";
        word += static_cast<char>('1' + rng() % 9);
        word += '.';
        for (int i = 0; i < 57; ++i) word += static_cast<char>('0' + rng() % 10);
        word += 'e';
        word += std::to_string(static_cast<int>(rng() % 7) - 3);
        bcd_from_string(word.c_str(), &x);
    }
    return c;
}

ComplexBcd point(const char* re, const char* im)
{
    ComplexBcd z;
    bcd_from_string(re, &z.re);
    bcd_from_string(im, &z.im);
    return z;
}

const ComplexBcd complex_point = point("0.8412983746512398471236598172346598712365498127364598712",
                                       "-0.5193847561928374659182736459182736451928374651928374655");
const ComplexBcd real_point = point("1.123456789012345678901234567890123456789012345678901234567", "0");

void BM_evaluate_compensated_complex(benchmark::State& state)
{
    const std::vector<BcdReal> c = order19();
    for (auto _ : state) benchmark::DoNotOptimize(evaluate_polynomial(c.data(), 19, complex_point));
}

void BM_evaluate_compensated_real(benchmark::State& state)
{
    const std::vector<BcdReal> c = order19();
    for (auto _ : state) benchmark::DoNotOptimize(evaluate_polynomial(c.data(), 19, real_point));
}

void BM_evaluate_plain_complex(benchmark::State& state)
{
    const std::vector<BcdReal> c = order19();
    const ComplexBcd z = complex_point;
    for (auto _ : state) {
        ComplexBcd h{c[0], BcdReal()}, d{};
        for (std::size_t i = 1; i < c.size(); ++i) {
            const BcdReal dr = d.re * z.re - d.im * z.im + h.re;
            d.im = d.re * z.im + d.im * z.re + h.im;
            d.re = dr;
            const BcdReal re = h.re * z.re - h.im * z.im + c[i];
            h.im = h.re * z.im + h.im * z.re;
            h.re = re;
        }
        benchmark::DoNotOptimize(h);
        benchmark::DoNotOptimize(d);
    }
}

void BM_taylor_complex(benchmark::State& state)
{
    const std::vector<BcdReal> c = order19();
    std::vector<ComplexBcd> t(20);
    std::vector<BcdReal> e(20);
    for (auto _ : state) benchmark::DoNotOptimize(taylor_coefficients(c.data(), 19, complex_point, t.data(), e.data()));
}

void BM_abs_up(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(abs_up(complex_point.re, complex_point.im));
}

void BM_abs_down(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(abs_down(complex_point.re, complex_point.im));
}

// The same modulus bounded above in about 15 digits.
void BM_magnitude_modulus(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MagnitudeBound::modulus(complex_point.re, complex_point.im).upper_record());
}

// The limb routines the compensated evaluation spends its time in, on full nine-limb values: a
// product's high part times a point's limbs, and the sum of two such values three limbs apart.
BcdLimbValue full_limbs()
{
    BcdLimbValue hi, lo;
    bcd_limb_two_product(bcd_limb_value(&complex_point.re), bcd_limb_value(&complex_point.im), &hi, &lo);
    return hi;
}

void BM_limb_two_product(benchmark::State& state)
{
    const BcdLimbValue a = full_limbs(), b = bcd_limb_value(&real_point.re);
    BcdLimbValue hi, lo;
    for (auto _ : state) {
        bcd_limb_two_product(a, b, &hi, &lo);
        benchmark::DoNotOptimize(hi);
        benchmark::DoNotOptimize(lo);
    }
}

void BM_limb_two_sum(benchmark::State& state)
{
    const BcdLimbValue a = full_limbs();
    BcdLimbValue b = a;
    b.scale -= 3;
    b.negative = !b.negative;
    BcdLimbValue sum, err;
    for (auto _ : state) {
        bcd_limb_two_sum(a, b, &sum, &err);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(err);
    }
}

void BM_limb_value(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(bcd_limb_value(&complex_point.re));
}

}  // namespace

BENCHMARK(BM_evaluate_compensated_complex);
BENCHMARK(BM_evaluate_compensated_real);
BENCHMARK(BM_evaluate_plain_complex);
BENCHMARK(BM_taylor_complex);
BENCHMARK(BM_abs_up);
BENCHMARK(BM_abs_down);
BENCHMARK(BM_magnitude_modulus);
BENCHMARK(BM_limb_two_product);
BENCHMARK(BM_limb_two_sum);
BENCHMARK(BM_limb_value);
