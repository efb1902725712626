// The polyroots program run as a user runs it: input files on standard input, standard output
// compared byte for byte with the recorded runs, prompts and diagnostics on standard error, the
// exit status, and what happens when the input cannot be read or the output cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "console/dialogue.h"
#include "run_program.h"
#include "tests/support/vectors.h"

namespace {

namespace fs = std::filesystem;

const std::string order_prompt = "Order of polynomial (order < 20): ";
const std::string coefficients_prompt = "Enter coefficients (high to low order)\n";

std::string read_file(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot open " << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every NAME.in of a fixture folder, run through the program, prints exactly NAME.out.
void expect_recorded_runs(const std::string& folder)
{
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(fixture_path(folder)))
        if (entry.path().extension() == ".in") inputs.push_back(entry.path());
    ASSERT_FALSE(inputs.empty()) << "no inputs in " << folder;
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        const ProgramRun run = run_polyroots(read_file(input));
        fs::path expected = input;
        expected.replace_extension(".out");
        EXPECT_EQ(run.out, read_file(expected)) << folder << "/" << input.filename().string();
        EXPECT_EQ(run.exit_status, dialogue_done) << folder << "/" << input.filename().string();
    }
}

std::string prompts_for(int order)
{
    std::string text = order_prompt + coefficients_prompt;
    for (int i = 0; i <= order; ++i) text += "c[" + std::to_string(i) + "] = ";
    return text;
}

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(RecordedRuns, PolynomialsOfOrderOneToNineteen) { expect_recorded_runs("dialogue"); }

TEST(RecordedRuns, PolynomialsOnWhichTheFirstTwentyShiftsFail) { expect_recorded_runs("dialogue-fallback"); }

// Orders 20, beyond 32 bits, zero and negative; -1 with its zero slots; a polynomial on which all
// forty shifts fail (count 0, every slot zero: the run ends); slot order; the order
// read as formatted extraction reads it.
TEST(RecordedRuns, DialogueEdgeCases) { expect_recorded_runs("console"); }

TEST(Dialogue, PromptsGoToStandardErrorAndNothingElse)
{
    const struct {
        std::string input;
        std::string prompts;
    } cases[] = {
        {"20\n", order_prompt},
        {"-1\n", order_prompt + coefficients_prompt},
        {"0\n3\n", prompts_for(0)},
        {"1\n2\n-4\n", prompts_for(1)},
        {read_file(fixture_path("dialogue/random_decimals_deg19.in")), prompts_for(19)},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_polyroots(c.input);
        EXPECT_EQ(run.err, c.prompts) << c.input;
        EXPECT_EQ(run.exit_status, dialogue_done) << c.input;
    }
}

// An unread order or coefficient is never used: one line on standard error says what is missing,
// standard output stays empty and the status tells the caller.
TEST(Dialogue, InputThatCannotBeReadEndsTheRunWithAMessage)
{
    const struct {
        std::string input;
        std::string message;
    } cases[] = {
        {"", "polyroots: cannot read the order: the input ended before it\n"},
        {" \n\t\n", "polyroots: cannot read the order: the input ended before it\n"},
        {"abc\n3\n", "polyroots: cannot read the order: it is not an integer\n"},
        {"-x 1 2\n", "polyroots: cannot read the order: it is not an integer\n"},
        {"+", "polyroots: cannot read the order: it is not an integer\n"},
        {".5\n", "polyroots: cannot read the order: it is not an integer\n"},
        {"3", "polyroots: cannot read coefficient c[0]: the input ended before it\n"},
        {"2\n1\n-3\n", "polyroots: cannot read coefficient c[2]: the input ended before it\n"},
        {"1 2 \n\n", "polyroots: cannot read coefficient c[1]: the input ended before it\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_polyroots(c.input);
        EXPECT_EQ(run.out, "") << c.input;
        EXPECT_EQ(run.exit_status, dialogue_unreadable_input) << c.input;
        EXPECT_TRUE(ends_with(run.err, "\n" + c.message)) << c.input << " gave: " << run.err;
    }
}

TEST(Dialogue, OutputThatCannotBeWrittenEndsTheRunWithAMessage)
{
    const std::string message = "polyroots: cannot write the results to standard output\n";
    for (const std::string input : {"20\n", "1\n2\n-4\n", "3\n1\n0\n-1\n0\n"}) {
        for (const Destination destination : {Destination::full_device, Destination::closed_pipe}) {
            const ProgramRun run = run_polyroots(input, destination);
            EXPECT_EQ(run.exit_status, dialogue_output_failed) << input;
            EXPECT_TRUE(ends_with(run.err, "\n" + message)) << input << " gave: " << run.err;
        }
    }
}

// Megabytes of digits in the order or in one coefficient word are read in a fixed amount of
// memory, and still give the right order and value.
TEST(Dialogue, LongOrdersAndWordsAreReadInBoundedMemory)
{
    constexpr std::size_t length = std::size_t{32} << 20;
    const long baseline_kib = run_polyroots("1\n2\n-4\n").peak_kib;
    const std::string two_x_minus_4 = read_file(fixture_path("console/two_x_minus_4.out"));
    std::string one_e_9999 = two_x_minus_4;  // the root of x - 1E+9999
    one_e_9999.replace(one_e_9999.find("+2.0"), 2, "+1");
    one_e_9999.replace(one_e_9999.find("E+0000"), 6, "E+9999");

    const struct {
        const char* what;
        ProgramInput input;
        std::string out;
    } cases[] = {
        {"order of nines", {"", '9', length, "\n"}, "Order exceeds limit.\n"},
        {"order after leading zeros", {"", '0', length, "1 2 -4\n"}, two_x_minus_4},
        {"white space before the order", {"", '\n', length, "1 2 -4\n"}, two_x_minus_4},
        {"coefficient of trailing zeros", {"1 2.", '0', length, " -4\n"}, two_x_minus_4},
        {"coefficient beyond the exponent range", {"1 1 -1", '0', length, "\n"}, one_e_9999},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_polyroots(c.input);
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.exit_status, dialogue_done) << c.what;
        EXPECT_LT(run.peak_kib, baseline_kib + static_cast<long>(length >> 11)) << c.what;
    }
}

// The same dialogue runs in-process on any streams.
TEST(Dialogue, RunsInProcessOnAnyStreams)
{
    std::istringstream in("1 2 -4");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run_dialogue(in, out, err), dialogue_done);
    EXPECT_EQ(out.str(), read_file(fixture_path("console/two_x_minus_4.out")));
    EXPECT_EQ(err.str(), prompts_for(1));

    std::istringstream again("1 2 -4");
    std::ostream unwritable(nullptr);
    std::ostringstream diagnostics;
    EXPECT_EQ(run_dialogue(again, unwritable, diagnostics), dialogue_output_failed);
    EXPECT_TRUE(ends_with(diagnostics.str(), "\npolyroots: cannot write the results to standard output\n"));
}

}  // namespace
