// polyroots: all roots of real polynomials of order below 20 to about fifty digits, given as
// arguments, as lines of a batch file, or asked for on the console.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>

#include "console/batch.h"
#include "console/descriptor_stream.h"
#include "console/dialogue.h"
#include "console/exit_status.h"
#include "console/options.h"
#include "console/plot.h"

namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// The standard streams of the run.
struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

int write_plot(const std::string& path, const std::vector<PolynomialResult>& solved, std::ostream& err)
{
    std::ofstream file(path, std::ios::binary);
    if (file) file << svg_plot(solved);
    file.close();
    if (file) return exit_ok;
    write_whole(err, "polyroots: cannot write the plot to " + quoted(path) + "\n");
    return exit_output_failed;
}

int run(const ProgramOptions& options, const Streams& io)
{
    std::vector<PolynomialResult> solved;
    int status = exit_ok;
    if (!options.coefficients.empty()) {
        const std::vector<std::string_view> words(options.coefficients.begin(), options.coefficients.end());
        const JobOutput job = solve_words(words, options.style, 0);
        status = job.status;
        if (!write_whole(io.out, job.out)) {
            write_whole(io.err, "polyroots: cannot write the results to standard output\n");
            return exit_output_failed;
        }
        write_whole(io.err, job.err);
        if (job.solved) solved.push_back(job.result);
    } else if (!options.batch_file.empty()) {
        if (options.batch_file == "-") {
            status = run_batch(io.in, io.out, io.err, options.style, options.jobs, &solved);
        } else {
            std::ifstream file(options.batch_file);
            if (!file) {
                write_whole(io.err, "polyroots: cannot open the batch file " + quoted(options.batch_file) + ": " +
                                        std::strerror(errno) + "\n");
                return exit_unreadable_input;
            }
            status = run_batch(file, io.out, io.err, options.style, options.jobs, &solved);
        }
    } else {
        PolynomialResult result;
        status = run_dialogue(io.in, io.out, io.err, DialogueSettings{options.style, !options.quiet}, &result);
        if (status != exit_unreadable_input) solved.push_back(result);
    }
    // The plot shows what was solved; a lone polynomial that could not be read gives none.
    if (!options.plot_file.empty() && status != exit_output_failed && (!solved.empty() || !options.batch_file.empty()))
        status = worse_status(status, write_plot(options.plot_file, solved, io.err));
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef SIGPIPE
    // A closed pipe on standard output must end the run with a message and a failure status, not
    // with a silent death by signal: the write then fails and the program reports it.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // Standard error (the dialogue's prompts) is flushed before the program waits for input.
    DescriptorOutput output(STDOUT_FILENO), error(STDERR_FILENO);
    std::ostream out(&output), err(&error);
    DescriptorInput input(STDIN_FILENO, &err);
    std::istream in(&input);
    const CommandLine line = parse_command_line(argc, argv);
    switch (line.action) {
    case CommandLineAction::show_text:
        if (write_whole(out, line.text)) return exit_ok;
        write_whole(err, "polyroots: cannot write to standard output\n");
        return exit_output_failed;
    case CommandLineAction::fail: write_whole(err, line.text); return exit_unreadable_input;
    case CommandLineAction::run: break;
    }
    return run(line.options, Streams{in, out, err});
}
