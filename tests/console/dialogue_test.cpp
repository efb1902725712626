// The polyroots dialogue run as a user runs it: input files on standard input, standard output
// compared byte for byte with the recorded runs, prompts and diagnostics on standard error, the
// exit status, and what happens when the input cannot be read or the output cannot be written.
#include <poll.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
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

// Every NAME.in of a fixture folder, run through the program, prints exactly NAME.out and exits
// with the status `statuses` gives NAME (exit_ok when it names none).
void expect_recorded_runs(const std::string& folder, const std::map<std::string, int>& statuses = {})
{
    for (const fs::path& input : fixture_files(folder, ".in")) {
        const ProgramRun run = run_polyroots(read_file(input));
        fs::path expected = input;
        expected.replace_extension(".out");
        EXPECT_EQ(run.out, read_file(expected)) << folder << "/" << input.filename().string();
        const auto status = statuses.find(input.stem().string());
        EXPECT_EQ(run.exit_status, status == statuses.end() ? exit_ok : status->second)
            << folder << "/" << input.filename().string();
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

// Orders 20, beyond 32 bits, zero and negative, and a zero leading coefficient: refused with the
// text unchanged; zeros only at the origin (every slot a true root, the count the order); a
// polynomial on which all forty shifts fail (count 0, every slot zero: fewer roots); slot order.
TEST(RecordedRuns, DialogueEdgeCases)
{
    expect_recorded_runs("console", {{"order_20", exit_refused},
                                     {"order_beyond_int", exit_refused},
                                     {"order_below_int", exit_refused},
                                     {"order_negative", exit_refused},
                                     {"order_zero", exit_refused},
                                     {"leading_zero_cubic", exit_refused},
                                     {"root_below_range", exit_fewer_roots}});
}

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
        const ProgramRun quiet = run_polyroots({"-q"}, c.input);
        EXPECT_EQ(quiet.err, "") << c.input;
        EXPECT_EQ(quiet.out, run.out) << c.input;
    }
}

// Standard error of the program, read until it ends with `expected` (or holds more) or ten
// seconds pass without a byte: what arrived.
std::string read_until(int fd, const std::string& expected)
{
    std::string text;
    char chunk[256];
    while (text.size() < expected.size()) {
        pollfd query{fd, POLLIN, 0};
        if (::poll(&query, 1, 10000) <= 0) break;
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    return text;
}

// At a console, each prompt is shown before the program waits for its answer: the program is
// answered one word at a time, each only once its prompt has arrived.
TEST(Dialogue, EachPromptArrivesBeforeTheProgramWaitsForItsAnswer)
{
    std::signal(SIGPIPE, SIG_IGN);
    int to_program[2], from_program[2];
    ASSERT_EQ(::pipe(to_program), 0);
    ASSERT_EQ(::pipe(from_program), 0);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        ::dup2(to_program[0], 0);
        ::dup2(::fileno(out), 1);
        ::dup2(from_program[1], 2);
        for (const int fd : {to_program[0], to_program[1], from_program[0], from_program[1]}) ::close(fd);
        ::execl(POLYROOTS_EXE, "polyroots", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    ::close(to_program[0]);
    ::close(from_program[1]);

    const struct {
        std::string prompt;
        std::string answer;
    } steps[] = {
        {order_prompt, "1\n"},
        {coefficients_prompt + "c[0] = ", "2\n"},
        {"c[1] = ", "-4\n"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(read_until(from_program[0], step.prompt), step.prompt);
        ASSERT_EQ(::write(to_program[1], step.answer.data(), step.answer.size()),
                  static_cast<ssize_t>(step.answer.size()));
    }
    ::close(to_program[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == exit_ok);
    EXPECT_EQ(read_until(from_program[0], "more"), "");  // nothing after the last prompt
    ::close(from_program[0]);
    std::rewind(out);
    std::string printed;
    for (int c; (c = std::fgetc(out)) != EOF;) printed += static_cast<char>(c);
    std::fclose(out);
    EXPECT_EQ(printed, read_file(fixture_path("console/two_x_minus_4.out")));
}

// Fewer roots than the order: the text unchanged, a line after the prompts saying how many.
TEST(Dialogue, FewerRootsAreNamedOnStandardError)
{
    const ProgramRun run = run_polyroots(read_file(fixture_path("console/root_below_range.in")));
    EXPECT_EQ(run.err, prompts_for(2) + "\npolyroots: found 1 of the 2 roots\n");
    EXPECT_EQ(run.exit_status, exit_fewer_roots);
}

// An unread order or coefficient is never used: one line on standard error says what is missing
// or quotes the word that is not a number, standard output stays empty and the status tells the
// caller. The order is a whole word: "2.0" is not order 2 followed by the coefficient ".0".
TEST(Dialogue, InputThatCannotBeReadEndsTheRunWithAMessage)
{
    const struct {
        std::string input;
        std::string message;
    } cases[] = {
        {"", "polyroots: cannot read the order: the input ended before it\n"},
        {" \n\t\n", "polyroots: cannot read the order: the input ended before it\n"},
        {"abc\n3\n", "polyroots: cannot read the order: 'abc' is not an integer\n"},
        {"-x 1 2\n", "polyroots: cannot read the order: '-x' is not an integer\n"},
        {"+", "polyroots: cannot read the order: '+' is not an integer\n"},
        {".5\n", "polyroots: cannot read the order: '.5' is not an integer\n"},
        {"2.0 1 -3 2\n", "polyroots: cannot read the order: '2.0' is not an integer\n"},
        {"1x 5\n", "polyroots: cannot read the order: '1x' is not an integer\n"},
        {"2 1 1.5.3 2\n", "polyroots: cannot read coefficient c[1]: '1.5.3' is not a decimal number\n"},
        {"1 abc 2\n", "polyroots: cannot read coefficient c[0]: 'abc' is not a decimal number\n"},
        {"3", "polyroots: cannot read coefficient c[0]: the input ended before it\n"},
        {"2\n1\n-3\n", "polyroots: cannot read coefficient c[2]: the input ended before it\n"},
        {"1 2 \n\n", "polyroots: cannot read coefficient c[1]: the input ended before it\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_polyroots(c.input);
        EXPECT_EQ(run.out, "") << c.input;
        EXPECT_EQ(run.exit_status, exit_unreadable_input) << c.input;
        EXPECT_TRUE(ends_with(run.err, "\n" + c.message)) << c.input << " gave: " << run.err;
    }
}

TEST(Dialogue, OutputThatCannotBeWrittenEndsTheRunWithAMessage)
{
    const std::string message = "polyroots: cannot write the results to standard output\n";
    for (const std::string input : {"20\n", "1\n2\n-4\n", "3\n1\n0\n-1\n0\n"}) {
        for (const Destination destination : {Destination::full_device, Destination::closed_pipe}) {
            const ProgramRun run = run_polyroots(input, destination);
            EXPECT_EQ(run.exit_status, exit_output_failed) << input;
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
        int status = exit_ok;
    } cases[] = {
        {"order of nines", {"", '9', length, "\n"}, "Order exceeds limit.\n", exit_refused},
        {"order after leading zeros", {"", '0', length, "1 2 -4\n"}, two_x_minus_4},
        {"white space before the order", {"", '\n', length, "1 2 -4\n"}, two_x_minus_4},
        {"coefficient of trailing zeros", {"1 2.", '0', length, " -4\n"}, two_x_minus_4},
        {"coefficient beyond the exponent range", {"1 1 -1", '0', length, "\n"}, one_e_9999},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_polyroots(c.input);
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.exit_status, c.status) << c.what;
        EXPECT_LT(run.peak_kib, baseline_kib + static_cast<long>(length >> 11)) << c.what;
    }
}

// The same dialogue runs in-process on any streams.
TEST(Dialogue, RunsInProcessOnAnyStreams)
{
    std::istringstream in("1 2 -4");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run_dialogue(in, out, err), exit_ok);
    EXPECT_EQ(out.str(), read_file(fixture_path("console/two_x_minus_4.out")));
    EXPECT_EQ(err.str(), prompts_for(1));

    std::istringstream again("1 2 -4");
    std::ostream unwritable(nullptr);
    std::ostringstream diagnostics;
    EXPECT_EQ(run_dialogue(again, unwritable, diagnostics), exit_output_failed);
    EXPECT_TRUE(ends_with(diagnostics.str(), "\npolyroots: cannot write the results to standard output\n"));
}

}  // namespace
