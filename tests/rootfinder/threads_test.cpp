// Many threads at once: every record-level routine and the root finder, each thread on its own
// random inputs, must give byte for byte what the same inputs give on one thread. Threads that
// shared the register file, the work area or the root finder's state would overwrite each
// other's operands between the loads and the result.
#include <cstdint>
#include <cstring>
#include <latch>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/records_dispatch.h"
#include "rootfinder/roots.h"
#include "tests/support/vectors.h"

namespace {

constexpr int thread_count = 8;
constexpr int inputs_per_thread = 12;  // operand pairs, each through every routine
constexpr int polynomials_per_thread = 3;

// A normalised record of 58 random digits, a random sign and a decimal exponent in -12 ... 12
// (with `wide`, one in eight in -400 ... 400), read from its text.
BcdReal random_value(std::mt19937_64& random, bool wide)
{
    std::string text = random() % 2 ? "-" : "+";
    text += static_cast<char>('1' + random() % 9);
    text += '.';
    for (int i = 1; i < 58; ++i) text += static_cast<char>('0' + random() % 10);
    const int range = wide && random() % 8 == 0 ? 400 : 12;
    text += 'e';
    text += std::to_string(static_cast<int>(random() % (2 * range + 1)) - range);
    return record_from_text(text);
}

// The results of one thread's work in order: for every operand pair the output of every routine
// of the record dispatch, then for every polynomial its status and roots as bytes.
std::vector<std::string> run_work(unsigned seed)
{
    std::mt19937_64 random(seed);
    std::vector<std::string> results;
    constexpr int routines =
        records_dispatch::unary_count + records_dispatch::binary_count + records_dispatch::other_count;
    for (int i = 0; i < inputs_per_thread; ++i) {
        const BcdReal a = random_value(random, true), b = random_value(random, true);
        std::uint8_t input[66];
        std::memcpy(input + 1, &a, sizeof a);
        std::memcpy(input + 33, &b, sizeof b);
        input[65] = static_cast<std::uint8_t>(random() % 70);
        for (int routine = 0; routine < routines; ++routine) {
            input[0] = static_cast<std::uint8_t>(routine);
            results.push_back(records_dispatch::run(input, sizeof input));
        }
    }
    for (int p = 0; p < polynomials_per_thread; ++p) {
        std::vector<BcdReal> coefficients(3 + random() % 10);
        for (auto& c : coefficients) c = random_value(random, false);
        const PolynomialRoots solved = solve_polynomial(coefficients);
        std::string bytes(1, static_cast<char>(solved.status));
        for (const Root& root : solved.roots)
            bytes += record_to_hex(root.re) + record_to_hex(root.im) + record_to_hex(root.radius);
        results.push_back(bytes);
    }
    return results;
}

}  // namespace

TEST(Threads, EightThreadsGiveTheBytesOfOne)
{
    std::vector<std::vector<std::string>> expected(thread_count), got(thread_count);
    for (int t = 0; t < thread_count; ++t) expected[t] = run_work(1000 + t);

    std::latch start(thread_count);
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t)
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            got[t] = run_work(1000 + t);
        });
    for (auto& thread : threads) thread.join();

    for (int t = 0; t < thread_count; ++t) {
        ASSERT_EQ(got[t].size(), expected[t].size());
        int wrong = 0, first = -1;
        for (std::size_t i = 0; i < got[t].size(); ++i)
            if (got[t][i] != expected[t][i] && wrong++ == 0) first = static_cast<int>(i);
        EXPECT_EQ(wrong, 0) << "thread " << t << ": " << wrong << " of " << got[t].size()
                            << " results differ, the first at result " << first;
    }
}
