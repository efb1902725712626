// Shared pieces of the benchmarks: a record from its number word, and the loop that times one
// routine on fixed arguments, keeping each result alive so that the call is not optimised away.
#pragma once

#include <benchmark/benchmark.h>

#include "decimal/format/record.h"

inline BcdReal bench_record(const char* text)
{
    BcdReal r;
    bcd_from_string(text, &r);
    return r;
}

// Times fn on the record `argument` reads as.
inline void run(benchmark::State& state, void (*fn)(const BcdReal*, BcdReal*), const char* argument)
{
    const BcdReal x = bench_record(argument);
    BcdReal r;
    for (auto _ : state) {
        fn(&x, &r);
        benchmark::DoNotOptimize(r);
    }
}

// Times fn on the records `first` and `second` read as, in that order.
inline void run(benchmark::State& state, void (*fn)(const BcdReal*, const BcdReal*, BcdReal*), const char* first,
                const char* second)
{
    const BcdReal x = bench_record(first);
    const BcdReal y = bench_record(second);
    BcdReal r;
    for (auto _ : state) {
        fn(&x, &y, &r);
        benchmark::DoNotOptimize(r);
    }
}
