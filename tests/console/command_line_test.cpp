// The polyroots command line: arguments with their output and status, the strict reading of
// coefficient words, a batch file in text and JSON compared with the recorded dialogue runs of the
// same polynomials, and results or help that cannot be written.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "console/exit_status.h"
#include "console/options.h"
#include "run_program.h"
#include "tests/support/vectors.h"

namespace {

std::string fixture(const std::string& relative) { return read_file(fixture_path(relative)); }

std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::string try_help = "\nTry 'polyroots --help' for more information.\n";

TEST(CommandLine, ArgumentsGiveTheirOutputAndStatus)
{
    std::vector<std::string> order_20(21, "0");
    order_20[0] = "1";
    const std::string five_x_cubed = fixture("console/five_x_cubed.out");
    const struct {
        std::vector<std::string> arguments;
        std::string input;  // standard input
        std::string out;
        std::string err;
        int status;
    } cases[] = {
        {{"--version"}, "", "polyroots " POLYROOTS_VERSION "\n", "", exit_ok},
        {{"2", "-4"}, "", fixture("console/two_x_minus_4.out"), "", exit_ok},
        {{"--", "2", "-4"}, "", fixture("console/two_x_minus_4.out"), "", exit_ok},
        {{"-q"}, "1 2 -4", fixture("console/two_x_minus_4.out"), "", exit_ok},
        {{"5", "0", "0", "0"}, "", five_x_cubed, "", exit_ok},
        {{"0", "1", "-3", "2"}, "", fixture("console/leading_zero_cubic.out"), "", exit_refused},
        {{"7"}, "", "Number of roots: -1\n", "", exit_refused},
        {order_20, "", "Order exceeds limit.\n", "", exit_refused},
        {{"3", "12", "4", "3", "1E+9999"}, "", fixture("console/gives_up_after_forty_shifts.out"), "", exit_ok},
        {{"1", "1E+10", "1E-9999"},
         "",
         fixture("console/root_below_range.out"),
         "polyroots: found 1 of the 2 roots\n",
         exit_fewer_roots},
        {{"--digits", "5", "1", "-.5"}, "", "Number of roots: 1\n+5.0000E-0001\n+0.0000E+0000*I\n\n", "", exit_ok},
        // --refine: each root's proven radius rounded up, widened by the rounding of the printed
        // centre, with the multiplicity of a disc holding more than one root.
        {{"--refine", "--digits", "6", "1", "-2", "1"},
         "",
         "Number of roots: 2\n+1.00000E+0000\n+0.00000E+0000*I\nradius +1.00E-0120 multiplicity 2\n\n"
         "+1.00000E+0000\n+0.00000E+0000*I\nradius +1.00E-0120 multiplicity 2\n\n",
         "",
         exit_ok},
        {{"--refine", "--format", "jsonl", "--digits", "3", "1", "0", "-2"},
         "",
         R"({"order":2,"count":2,"status":"ok","roots":[{"re":"+1.41E+0000","im":"+0.00E+0000","radius":"+4.22E-0003",)"
         R"("multiplicity":1},{"re":"-1.41E+0000","im":"+0.00E+0000","radius":"+4.22E-0003","multiplicity":1}]})"
         "\n",
         "",
         exit_ok},
        {{"--refine", "1", "1E+10", "1E-9999"},
         "",
         "Number of roots: 1\n-1.000000000000000000000000000000000000000000000000000000000E+0010\n"
         "+0.000000000000000000000000000000000000000000000000000000000E+0000*I\nradius +8.01E-8990\n\n"
         "+0.000000000000000000000000000000000000000000000000000000000E+0000\n"
         "+0.000000000000000000000000000000000000000000000000000000000E+0000*I\n\n",
         "polyroots: found 1 of the 2 roots\n",
         exit_fewer_roots},

        {{"-q", "--digits", "3"}, "1 2 -4", "Number of roots: 1\n+2.00E+0000\n+0.00E+0000*I\n\n", "", exit_ok},
        {{"--digits", "5", "--format", "jsonl", "1", "-3", "2"},
         "",
         R"({"order":2,"count":2,"status":"ok","roots":[{"re":"+1.0000E+0000","im":"+0.0000E+0000"},)"
         R"({"re":"+2.0000E+0000","im":"+0.0000E+0000"}]})"
         "\n",
         "",
         exit_ok},
        {{"--format", "json", "--digits", "2", "2", "-4"},
         "",
         "{\n  \"order\": 1,\n  \"count\": 1,\n  \"status\": \"ok\",\n  \"roots\": [\n    {\n      \"re\": "
         "\"+2.0E+0000\",\n      \"im\": \"+0.0E+0000\"\n    }\n  ]\n}\n",
         "",
         exit_ok},
        {{"--format", "jsonl", "7"},
         "",
         R"({"order":0,"count":0,"status":"refused","roots":[]})"
         "\n",
         "",
         exit_refused},
        {{"--format", "jsonl", "-q"},
         "20",
         R"({"order":20,"count":0,"status":"refused","roots":[]})"
         "\n",
         "",
         exit_refused},
        {{"--format", "jsonl", "1", "1E+10", "1E-9999"},
         "",
         R"({"order":2,"count":1,"status":"partial","roots":[{"re":"-1.000000000000000000000000000000000000000000000000000000000E+0010","im":"+0.000000000000000000000000000000000000000000000000000000000E+0000"}]})"
         "\n",
         "polyroots: found 1 of the 2 roots\n",
         exit_fewer_roots},
        {{"--digits", "0", "1", "2"},
         "",
         "",
         "polyroots: --digits: Value 0 not in range 1 to 58" + try_help,
         exit_unreadable_input},
        {{"--digits", "59", "1", "2"},
         "",
         "",
         "polyroots: --digits: Value 59 not in range 1 to 58" + try_help,
         exit_unreadable_input},
        {{"--format", "xml", "1", "2"},
         "",
         "",
         "polyroots: --format: xml not in {text,json,jsonl}" + try_help,
         exit_unreadable_input},
        {{"-j", "0", "1", "2"},
         "",
         "",
         "polyroots: --jobs: Value 0 not in range 1 to 4096" + try_help,
         exit_unreadable_input},
        {{"-x"}, "", "", "polyroots: The following argument was not expected: -x" + try_help, exit_unreadable_input},
        {{"1", "2", "-f", "-"},
         "",
         "",
         "polyroots: give the coefficients or -f FILE, not both" + try_help,
         exit_unreadable_input},
        {{"-f", "/nonexistent/batch"},
         "",
         "",
         "polyroots: cannot open the batch file '/nonexistent/batch': No such file or directory\n",
         exit_unreadable_input},
        {{"-f", "-"},
         "\n# nothing\n1 x\n",
         "",
         "polyroots: line 3: cannot read coefficient c[1]: 'x' is not a decimal number\n",
         exit_unreadable_input},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_polyroots(c.arguments, c.input);
        EXPECT_EQ(run.out, c.out) << joined(c.arguments);
        EXPECT_EQ(run.err, c.err) << joined(c.arguments);
        EXPECT_EQ(run.exit_status, c.status) << joined(c.arguments);
    }
}

// No arguments take every setting's default without the parser; those are the settings the
// parser gives when it reads no option ("--" alone).
TEST(CommandLine, NoArgumentsGiveTheParsersDefaults)
{
    const char* const bare[] = {"polyroots"};
    const char* const ended[] = {"polyroots", "--"};
    const CommandLine none = parse_command_line(1, bare);
    const CommandLine parsed = parse_command_line(2, ended);
    ASSERT_EQ(parsed.action, CommandLineAction::run);
    EXPECT_EQ(none.action, parsed.action);
    EXPECT_EQ(none.text, parsed.text);
    EXPECT_EQ(none.options.coefficients, parsed.options.coefficients);
    EXPECT_EQ(none.options.batch_file, parsed.options.batch_file);
    EXPECT_EQ(none.options.style.format, parsed.options.style.format);
    EXPECT_EQ(none.options.style.digits, parsed.options.style.digits);
    EXPECT_EQ(none.options.style.refine, parsed.options.style.refine);
    EXPECT_EQ(none.options.plot_file, parsed.options.plot_file);
    EXPECT_EQ(none.options.jobs, parsed.options.jobs);
    EXPECT_EQ(none.options.quiet, parsed.options.quiet);
}

// --help lists what a user needs; the man page names the version --version prints.
TEST(CommandLine, HelpListsUsageOptionsAndExitStatuses)
{
    std::ifstream man(POLYROOTS_MAN_PAGE);
    std::string title;
    std::getline(man, title);
    EXPECT_TRUE(contains(title, "\"polyroots " POLYROOTS_VERSION "\"")) << title;

    for (const std::string flag : {"--help", "-h"}) {
        const ProgramRun run = run_polyroots({flag}, "");
        EXPECT_EQ(run.exit_status, exit_ok);
        EXPECT_EQ(run.err, "");
        for (const std::string part : {"Usage: polyroots [OPTIONS] [C0 C1 ... Cn]", "-f,--file FILE", "--digits N",
                                       "--format FORMAT", "--plot FILE", "-j,--jobs N", "-q,--quiet", "--version",
                                       "Exit status:\n  0  ", "\n  1  ", "\n  2  ", "\n  3  ", "\n  4  "})
            EXPECT_TRUE(contains(run.out, part)) << flag << " lacks " << part;
    }
}

// A coefficient word is read only when it is a well-formed decimal number, as an argument, on a
// batch line and in the dialogue alike; the word is quoted in the message, nothing is printed.
TEST(CommandLine, CoefficientWordsAreReadStrictly)
{
    const struct {
        std::string word;
        std::string root;  // of x + word, to three digits; empty: refused
    } cases[] = {
        {"1.5.3", ""},
        {"1,5", ""},
        {"+-3", ""},
        {"abc", ""},
        {"inf", ""},
        {"0x10", ""},
        {"1e", ""},
        {"1e+", ""},
        {"e5", ""},
        {".", ""},
        {"-.", ""},
        {"5e1.5", ""},
        {"--5", ""},
        {"1-2", ""},
        {"3.e2x", ""},
        {".5", "-5.00E-0001"},
        {"5.", "-5.00E+0000"},
        {"-.5", "+5.00E-0001"},
        {"+7", "-7.00E+0000"},
        {"-2.5E-3", "+2.50E-0003"},
        {"5.e+2", "-5.00E+0002"},
        {"0012.50", "-1.25E+0001"},
    };
    for (const auto& c : cases) {
        const std::string refusal = "cannot read coefficient c[1]: '" + c.word + "' is not a decimal number\n";
        const std::string printed = "Number of roots: 1\n" + c.root + "\n+0.00E+0000*I\n\n";
        const ProgramRun argument = run_polyroots({"--digits", "3", "--", "1", c.word}, "");
        const ProgramRun dialogue = run_polyroots({"-q", "--digits", "3"}, "1 1 " + c.word + "\n");
        const ProgramRun batch = run_polyroots({"--digits", "3", "-f", "-"}, "1 " + c.word + "\n");
        EXPECT_EQ(argument.out, c.root.empty() ? "" : printed) << c.word;
        EXPECT_EQ(dialogue.out, argument.out) << c.word;
        EXPECT_EQ(batch.out, argument.out) << c.word;
        EXPECT_EQ(argument.err, c.root.empty() ? "polyroots: " + refusal : "") << c.word;
        EXPECT_EQ(dialogue.err, c.root.empty() ? "polyroots: " + refusal : "") << c.word;
        EXPECT_EQ(batch.err, c.root.empty() ? "polyroots: line 1: " + refusal : "") << c.word;
        for (const ProgramRun* run : {&argument, &dialogue, &batch})
            EXPECT_EQ(run->exit_status, c.root.empty() ? exit_unreadable_input : exit_ok) << c.word;
    }
}

// The lines of the batch fixture that hold a polynomial, and the recorded run each one matches.
struct BatchLine {
    int line;
    std::string recorded;  // the fixture holding the dialogue's output; empty: the line is refused
    const char* status;
};

const BatchLine batch_lines[] = {
    {3, "dialogue/cubic_small_ints.out", "ok"},   {5, "dialogue/double_root_half.out", "ok"},
    {7, "console/two_x_minus_4.out", "ok"},       {9, "console/leading_zero_cubic.out", "refused"},
    {10, "console/five_x_cubed.out", "ok"},       {11, "console/order_20.out", "refused"},
    {12, "dialogue/sixth_root_of_two.out", "ok"}, {13, "console/root_below_range.out", "partial"},
};

const std::string batch_messages = "polyroots: line 6: cannot read coefficient c[1]: '1.5.3' is not a decimal number\n"
                                   "polyroots: line 13: found 1 of the 2 roots\n";

// In text form a batch prints each polynomial as the dialogue does, in input order, on one thread
// or on four; the line that cannot be read is named and skipped, and the status is the worst line's.
TEST(Batch, TextIsTheDialoguesOutputOfEachLine)
{
    std::string expected;
    for (const BatchLine& line : batch_lines) expected += fixture(line.recorded);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-j", "1", "-f", fixture_path("console/batch.txt")}, {"-j", "4", "-f", "-"}}) {
        const ProgramRun run = run_polyroots(arguments, fixture("console/batch.txt"));
        EXPECT_EQ(run.out, expected) << joined(arguments);
        EXPECT_EQ(run.err, batch_messages) << joined(arguments);
        EXPECT_EQ(run.exit_status, exit_unreadable_input) << joined(arguments);
    }
}

// The roots a text output lists: real part, imaginary part without "*I", for `count` slots.
std::vector<std::pair<std::string, std::string>> listed_roots(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    const int count = line.rfind("Number of roots: ", 0) == 0 ? std::stoi(line.substr(17)) : 0;
    std::vector<std::pair<std::string, std::string>> roots;
    for (std::string re, im; roots.size() < static_cast<std::size_t>(count > 0 ? count : 0) &&
                             std::getline(lines, re) && std::getline(lines, im) && std::getline(lines, line);)
        roots.emplace_back(re, im.substr(0, im.size() - 2));
    return roots;
}

// In JSON every polynomial line gives one object with its line number and status, its roots the
// recorded run's roots digit for digit; json and jsonl hold the same objects.
TEST(Batch, JsonObjectsCarryTheLineTheStatusAndTheRecordedRoots)
{
    const std::string path = fixture_path("console/batch.txt");
    const ProgramRun lines = run_polyroots({"--format", "jsonl", "-f", path}, "");
    const ProgramRun pretty = run_polyroots({"--format", "json", "-f", path}, "");
    EXPECT_EQ(lines.err, batch_messages);
    EXPECT_EQ(lines.exit_status, exit_unreadable_input);
    EXPECT_EQ(pretty.exit_status, exit_unreadable_input);

    std::istringstream one_a_line(lines.out);
    std::istringstream concatenated(pretty.out);
    std::size_t k = 0;
    for (std::string text; std::getline(one_a_line, text); ++k) {
        ASSERT_LT(k, std::size(batch_lines)) << text;
        const BatchLine& expected = batch_lines[k];
        const nlohmann::json object = nlohmann::json::parse(text);
        nlohmann::json same;
        concatenated >> same;
        EXPECT_EQ(same, object) << text;
        EXPECT_EQ(object.at("line"), expected.line) << text;
        EXPECT_EQ(object.at("status"), expected.status) << text;
        const auto roots = listed_roots(fixture(expected.recorded));
        ASSERT_EQ(object.at("count"), roots.size()) << text;
        ASSERT_EQ(object.at("roots").size(), roots.size()) << text;
        for (std::size_t i = 0; i < roots.size(); ++i) {
            EXPECT_EQ(object["roots"][i].at("re"), roots[i].first) << text;
            EXPECT_EQ(object["roots"][i].at("im"), roots[i].second) << text;
        }
    }
    EXPECT_EQ(k, std::size(batch_lines));
    EXPECT_TRUE((concatenated >> std::ws).eof());
}

// Results, a batch's results and the help that cannot be written end the run with status 2 and a
// message; a plot that cannot be written does too, after the results.
TEST(CommandLine, OutputThatCannotBeWrittenIsReported)
{
    const std::string batch = fixture_path("console/batch.txt");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"1", "2", "-4"}, {"-f", batch}, {"--format", "json", "1", "2"}, {"--help"}}) {
        for (const Destination destination : {Destination::full_device, Destination::closed_pipe}) {
            const ProgramRun run = run_polyroots(arguments, "", destination);
            EXPECT_EQ(run.exit_status, exit_output_failed) << joined(arguments);
            EXPECT_TRUE(contains(run.err, "polyroots: cannot write")) << joined(arguments) << ": " << run.err;
        }
    }
    const ProgramRun plot = run_polyroots({"--plot", "/nonexistent/roots.svg", "2", "-4"}, "");
    EXPECT_EQ(plot.out, fixture("console/two_x_minus_4.out"));
    EXPECT_EQ(plot.err, "polyroots: cannot write the plot to '/nonexistent/roots.svg'\n");
    EXPECT_EQ(plot.exit_status, exit_output_failed);
}

}  // namespace
