// The command line of polyroots: coefficients as arguments, a batch file, the output format and
// rounding, a plot, the job count and the dialogue's prompts, read by CLI11 into plain settings.
#pragma once

#include <string>
#include <vector>

#include "console/output.h"

struct ProgramOptions {
    std::vector<std::string> coefficients;  // the arguments, highest power first; empty: no such mode
    std::string batch_file;                 // -f: a batch file, "-" for standard input; empty: none
    OutputStyle style;                      // --format and --digits
    std::string plot_file;                  // --plot: the SVG file to write; empty: none
    int jobs = 1;                           // -j: batch lines solved at once
    bool quiet = false;                     // -q: no prompts in the dialogue
};

enum class CommandLineAction {
    run,        // run with `options`
    show_text,  // print `text` (the help or the version) on standard output and exit 0
    fail,       // print `text` (a message and a hint) on standard error and exit 1
};

struct CommandLine {
    CommandLineAction action = CommandLineAction::run;
    ProgramOptions options;
    std::string text;
};

// Reads the arguments (argv[0] is the program). A word that reads as a negative number is a
// coefficient, not an option; "--" ends the options. Coefficient words are checked later, with
// the order, by the batch runner's rules.
CommandLine parse_command_line(int argc, const char* const* argv);
