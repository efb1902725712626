// Polynomials from words: the command line's coefficients and the lines of a batch. A batch runs in
// three steps: read every line into a job, solve every job into its strings, write the strings in
// input order. Each job touches only its own strings, and the library solves on every thread in
// that thread's own state, so the middle step runs the jobs on up to `threads` threads, each
// taking the next unsolved line.
#include "console/batch.h"

#include <algorithm>
#include <atomic>
#include <istream>
#include <locale>
#include <ostream>
#include <thread>

#include "console/exit_status.h"
#include "console/number_words.h"

namespace {

struct LineJob {
    int line = 0;
    std::string text;
};

std::vector<std::string_view> split_words(std::string_view text)
{
    const auto& kind = std::use_facet<std::ctype<char>>(std::locale::classic());
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && kind.is(std::ctype_base::space, text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !kind.is(std::ctype_base::space, text[i])) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// The lines of the batch that hold a polynomial: not blank, not a comment.
bool read_jobs(std::istream& in, std::vector<LineJob>& jobs)
{
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        ++number;
        const std::size_t first = text.find_first_not_of(" \t\r\v\f");
        if (first == std::string::npos || text[first] == '#') continue;
        jobs.push_back(LineJob{number, std::move(text)});
    }
    return !in.bad();
}

void solve_jobs(const std::vector<LineJob>& jobs, const OutputStyle& style, int threads,
                std::vector<JobOutput>& outputs)
{
    outputs.resize(jobs.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next++) < jobs.size();)
            outputs[i] = solve_words(split_words(jobs[i].text), style, jobs[i].line);
    };
    const std::size_t workers = std::min(jobs.size(), static_cast<std::size_t>(threads));
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < workers; ++t) pool.emplace_back(work);
    work();  // this thread is one of them
    for (std::thread& thread : pool) thread.join();
}

}  // namespace

JobOutput solve_words(const std::vector<std::string_view>& words, const OutputStyle& style, int line)
{
    JobOutput job;
    const std::string prefix = line > 0 ? "polyroots: line " + std::to_string(line) + ": " : "polyroots: ";
    std::vector<BcdReal> coefficients(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!parse_coefficient(words[i], coefficients[i])) {
            job.err = prefix + malformed_coefficient_message(static_cast<int>(i), shown_word(words[i])) + "\n";
            job.status = exit_unreadable_input;
            return job;
        }
    }
    // More words than an int counts are an order above the limit all the same.
    const auto order = static_cast<std::int32_t>(std::min<std::size_t>(words.size() - 1, INT32_MAX));
    job.result = solve_coefficients(coefficients.data(), order);
    job.solved = true;
    job.status = solve_exit_status(job.result);
    append_result(job.out, job.result, style, line);
    const std::string note = result_note(job.result);
    if (!note.empty()) job.err = prefix + note + "\n";
    return job;
}

int run_batch(std::istream& in, std::ostream& out, std::ostream& err, const OutputStyle& style, int threads,
              std::vector<PolynomialResult>* solved)
{
    std::vector<LineJob> lines;
    const bool read_whole = read_jobs(in, lines);
    std::vector<JobOutput> outputs;
    solve_jobs(lines, style, threads, outputs);

    int status = exit_ok;
    std::string pending;  // results not yet written: written before the next message and at the end
    for (JobOutput& job : outputs) {
        status = worse_status(status, job.status);
        if (job.solved && solved) solved->push_back(job.result);
        pending += job.out;
        if (job.err.empty()) continue;
        if (!write_whole(out, pending)) break;
        pending.clear();
        write_whole(err, job.err);
    }
    if (!out || !write_whole(out, pending)) {
        write_whole(err, "polyroots: cannot write the results to standard output\n");
        return exit_output_failed;
    }
    if (!read_whole) {
        write_whole(err, "polyroots: cannot read the batch to its end\n");
        return worse_status(status, exit_unreadable_input);
    }
    return status;
}
