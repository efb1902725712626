// Speed of the library beside two general-purpose peers on the same operands: MPFR at 193 bits
// (58 decimal digits) and Boost's cpp_dec_float<58>. Every routine runs over one prepared set of
// 58-digit values (mixed signs and exponents; for the functions, arguments spread over their
// ranges), which each peer reads from our record's text, so that every ratio comes from one run
// of one program. Prints one table: nanoseconds per call, the best of several rounds, and the
// ratio of ours to each peer.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <boost/multiprecision/cpp_dec_float.hpp>
#include <mpfr.h>

#include "decimal/bcd.h"

namespace {

using DecFloat = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<58>>;

constexpr std::size_t set_size = 1024;
constexpr int rounds = 7;
constexpr mpfr_prec_t bits = 193;

// A value with 58 random digits, a random sign when `signed_values`, and an exponent in
// [low, high].
BcdReal random_value(std::mt19937_64& rng, int low, int high, bool signed_values)
{
    char text[80];
    int n = 0;
    if (signed_values && rng() % 2) text[n++] = '-';
    text[n++] = static_cast<char>('1' + rng() % 9);
    text[n++] = '.';
    for (int i = 1; i < 58; ++i) text[n++] = static_cast<char>('0' + rng() % 10);
    std::snprintf(text + n, sizeof text - n, "E%d",
                  low + static_cast<int>(rng() % static_cast<unsigned>(high - low + 1)));
    BcdReal r;
    bcd_from_string(text, &r);
    return r;
}

std::string text_of(const BcdReal& x)
{
    BcdText t;
    bcd_to_text(&x, &t);
    return t.chars;
}

// One operand set in the three forms.
struct Operands {
    std::vector<BcdReal> ours;
    std::vector<mpfr_t> mpfr;
    std::vector<DecFloat> boost;

    explicit Operands(const std::vector<BcdReal>& values) : ours(values), mpfr(values.size()), boost(values.size())
    {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string t = text_of(values[i]);
            mpfr_init2(mpfr[i], bits);
            if (mpfr_set_str(mpfr[i], t.c_str(), 10, MPFR_RNDN) != 0) {
                std::fprintf(stderr, "peer_bench: MPFR does not read %s\n", t.c_str());
                std::exit(1);
            }
            boost[i] = DecFloat(t);
        }
    }
    ~Operands()
    {
        for (auto& v : mpfr) mpfr_clear(v);
    }
    Operands(const Operands&) = delete;
    Operands& operator=(const Operands&) = delete;
};

// Nanoseconds per call of body(i) for i over the set, the best of the rounds.
double time_per_call(const std::function<void(std::size_t)>& body)
{
    int repeat = 1;
    for (;;) {  // enough passes for about 20 ms a round
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < repeat; ++r)
            for (std::size_t i = 0; i < set_size; ++i) body(i);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed > 0.02) break;
        repeat *= 2;
    }
    double best = 1e30;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < repeat; ++r)
            for (std::size_t i = 0; i < set_size; ++i) body(i);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, elapsed * 1e9 / (static_cast<double>(repeat) * set_size));
    }
    return best;
}

void row(const char* name, double ours, double mpfr, double boost)
{
    std::printf("| %-5s | %9.0f | %9.0f | %9.0f | %6.2f | %6.2f |\n", name, ours, mpfr, boost, ours / mpfr,
                ours / boost);
}

// A routine of two operands, pairs (2i, 2i + 1) of the set.
void binary(const char* name, const Operands& v, void (*ours)(const BcdReal*, const BcdReal*, BcdReal*),
            int (*mpfr)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t),
            DecFloat (*boost)(const DecFloat&, const DecFloat&))
{
    const std::size_t half = set_size / 2;
    BcdReal r;
    mpfr_t m;
    mpfr_init2(m, bits);
    DecFloat b;
    const double t_ours = time_per_call([&](std::size_t i) {
        const std::size_t k = 2 * (i % half);
        ours(&v.ours[k], &v.ours[k + 1], &r);
    });
    const double t_mpfr = time_per_call([&](std::size_t i) {
        const std::size_t k = 2 * (i % half);
        mpfr(m, v.mpfr[k], v.mpfr[k + 1], MPFR_RNDN);
    });
    const double t_boost = time_per_call([&](std::size_t i) {
        const std::size_t k = 2 * (i % half);
        b = boost(v.boost[k], v.boost[k + 1]);
    });
    mpfr_clear(m);
    row(name, t_ours, t_mpfr, t_boost);
}

// A function of one argument over the set.
void unary(const char* name, const Operands& v, void (*ours)(const BcdReal*, BcdReal*),
           int (*mpfr)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), DecFloat (*boost)(const DecFloat&))
{
    BcdReal r;
    mpfr_t m;
    mpfr_init2(m, bits);
    DecFloat b;
    const double t_ours = time_per_call([&](std::size_t i) { ours(&v.ours[i], &r); });
    const double t_mpfr = time_per_call([&](std::size_t i) { mpfr(m, v.mpfr[i], MPFR_RNDN); });
    const double t_boost = time_per_call([&](std::size_t i) { b = boost(v.boost[i]); });
    mpfr_clear(m);
    row(name, t_ours, t_mpfr, t_boost);
}

std::vector<BcdReal> value_set(std::uint64_t seed, int low, int high, bool signed_values)
{
    std::mt19937_64 rng(seed);
    std::vector<BcdReal> v(set_size);
    for (auto& x : v) x = random_value(rng, low, high, signed_values);
    return v;
}

}  // namespace

int main()
{
    // The arithmetic: exponents -40 ... 40, and a quarter of the pairs with equal exponents so
    // that sums really combine digits.
    std::vector<BcdReal> pairs = value_set(58, -40, 40, true);
    for (std::size_t i = 0; i < set_size; i += 8) {
        pairs[i + 1].exponent[0] = pairs[i].exponent[0];
        pairs[i + 1].exponent[1] = pairs[i].exponent[1];
        pairs[i + 1].flags =
            static_cast<std::uint8_t>((pairs[i + 1].flags & bcd_flag_sign) | (pairs[i].flags & bcd_flag_exp_sign));
    }
    const Operands arithmetic(pairs);
    const Operands positive(value_set(59, -40, 40, false));  // sqrt, log
    const Operands moderate(value_set(60, -4, 1, true));     // exp, sin, cos, tan: |x| below 100
    const Operands spread(value_set(61, -20, 20, true));     // atan

    std::printf("| op    | ours (ns) | MPFR (ns) | Boost (ns) | /MPFR | /Boost |\n");
    std::printf("|-------|----------:|----------:|----------:|-------:|-------:|\n");
    binary("add", arithmetic, bcd_add, mpfr_add, [](const DecFloat& a, const DecFloat& b) { return DecFloat(a + b); });
    binary("sub", arithmetic, bcd_sub, mpfr_sub, [](const DecFloat& a, const DecFloat& b) { return DecFloat(a - b); });
    binary("mul", arithmetic, bcd_mul, mpfr_mul, [](const DecFloat& a, const DecFloat& b) { return DecFloat(a * b); });
    binary("div", arithmetic, bcd_div, mpfr_div, [](const DecFloat& a, const DecFloat& b) { return DecFloat(a / b); });
    unary("sqrt", positive, bcd_sqrt, mpfr_sqrt, [](const DecFloat& a) { return DecFloat(sqrt(a)); });
    unary("exp", moderate, bcd_exp, mpfr_exp, [](const DecFloat& a) { return DecFloat(exp(a)); });
    unary("log", positive, bcd_log, mpfr_log, [](const DecFloat& a) { return DecFloat(log(a)); });
    unary("sin", moderate, bcd_sin, mpfr_sin, [](const DecFloat& a) { return DecFloat(sin(a)); });
    unary("cos", moderate, bcd_cos, mpfr_cos, [](const DecFloat& a) { return DecFloat(cos(a)); });
    unary("tan", moderate, bcd_tan, mpfr_tan, [](const DecFloat& a) { return DecFloat(tan(a)); });
    unary("atan", spread, bcd_atan, mpfr_atan, [](const DecFloat& a) { return DecFloat(atan(a)); });
    mpfr_free_cache();
    return 0;
}
