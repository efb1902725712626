// The command line by CLI11. CLI11 takes "-3" or "-1.5e2" for a positional argument because no
// option of ours is named by a digit, but it would take "-.5" for a cluster of short options; such
// a word, when it is a well-formed number, is handed to CLI11 as the same number with a zero before
// the point ("-0.5", the same value by the same reading).
#include "console/options.h"

#include <CLI/CLI.hpp>

#include "console/number_words.h"

#ifndef POLYROOTS_VERSION
#error "POLYROOTS_VERSION must be defined by the build (the CMake project version)"
#endif

namespace {

const char* const description =
    "Finds all roots of a real polynomial of order 1 to 19 to about fifty significant digits.\n"
    "C0 ... Cn are the coefficients of one polynomial of order n, highest power first. Without\n"
    "them or -f, polyroots asks for the order and the coefficients on the console.\n";

const char* const exit_statuses = "Exit status:\n"
                                  "  0  every root of every polynomial found\n"
                                  "  1  the command line, the order or a coefficient could not be read\n"
                                  "  2  the results could not be written (standard output or the plot)\n"
                                  "  3  refused: order above 19 or below 1, or leading coefficient zero\n"
                                  "  4  fewer roots found (or, refined, proven) than the order\n"
                                  "A batch exits with its worst line's status, worst first: 2, 1, 3, 4, 0.\n"
                                  "See polyroots(1) for the input and output forms.";

// CLI11's help with our usage line, which names the coefficients as they are given, and the
// exit statuses after the options.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App*, std::string) const override
    {
        return "Usage: polyroots [OPTIONS] [C0 C1 ... Cn]\n       polyroots [OPTIONS] -f FILE\n";
    }
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override
    {
        return make_description(app) + make_usage(app, name) + make_groups(app, mode) + make_footer(app);
    }
};

// The validators describe their range in the option's own help text.
CLI::Validator plain(CLI::Validator validator) { return validator.description(""); }

struct Parser {
    CLI::App app{description, "polyroots"};
    std::string format = "text";

    explicit Parser(ProgramOptions& options)
    {
        app.formatter(std::make_shared<HelpFormatter>());
        app.get_formatter()->column_width(22);
        app.set_help_flag("-h,--help", "Print this help and exit");
        app.set_version_flag("--version", "polyroots " POLYROOTS_VERSION, "Print the version and exit");
        app.footer(exit_statuses);
        app.add_option("coefficients", options.coefficients)->group("");
        app.add_option("-f,--file", options.batch_file, "Solve one polynomial per line of FILE ('-': standard input)")
            ->type_name("FILE");
        app.add_option("--digits", options.style.digits, "Round every printed number to N digits, 1 ... 58")
            ->type_name("N")
            ->check(plain(CLI::Range(1, 58)));
        app.add_option("--format", format, "text (the default), json or jsonl (one object a line)")
            ->type_name("FORMAT")
            ->check(plain(CLI::IsMember({"text", "json", "jsonl"})));
        app.add_option("--plot", options.plot_file, "Draw the roots in the complex plane as SVG into FILE")
            ->type_name("FILE");
        app.add_option("-j,--jobs", options.jobs, "Solve up to N batch lines at once, 1 ... 4096")
            ->type_name("N")
            ->check(plain(CLI::Range(1, 4096)));
        app.add_flag("-q,--quiet", options.quiet, "No prompts in the dialogue");
        app.add_flag("--refine", options.style.refine,
                     "Refine every root to full precision with a proven radius (and multiplicity)");
    }
};

// Arguments as CLI11 should see them: a well-formed number starting "-." gains its leading zero.
std::vector<std::string> arguments_for_parser(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--") options_ended = true;
        BcdReal ignored;
        if (!options_ended && word.rfind("-.", 0) == 0 && parse_coefficient(word, ignored)) word.insert(1, "0");
        arguments.push_back(std::move(word));
    }
    return arguments;
}

CommandLine failure(const std::string& message)
{
    CommandLine line;
    line.action = CommandLineAction::fail;
    line.text = "polyroots: " + message + "\nTry 'polyroots --help' for more information.\n";
    return line;
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv)
{
    CommandLine line;
    // Without arguments every setting keeps its default: the parser, which builds every option
    // and its checks before it reads a word, has nothing to read.
    if (argc <= 1) return line;
    Parser parser(line.options);
    std::vector<std::string> arguments = arguments_for_parser(argc, argv);
    std::reverse(arguments.begin(), arguments.end());  // CLI11 takes the arguments from the back
    try {
        parser.app.parse(arguments);
    } catch (const CLI::CallForHelp&) {
        line.action = CommandLineAction::show_text;
        line.text = parser.app.help();
        return line;
    } catch (const CLI::CallForVersion& version) {
        line.action = CommandLineAction::show_text;
        line.text = std::string(version.what()) + "\n";
        return line;
    } catch (const CLI::ParseError& error) {
        return failure(error.what());
    }
    if (!line.options.coefficients.empty() && !line.options.batch_file.empty()) {
        return failure("give the coefficients or -f FILE, not both");
    }
    line.options.style.format = parser.format == "json"    ? OutputFormat::json
                                : parser.format == "jsonl" ? OutputFormat::jsonl
                                                           : OutputFormat::text;
    return line;
}
