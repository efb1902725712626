// Runs the built polyroots program as a child process: given arguments, a given text (or a long
// generated run of one character inside it) on its standard input, its standard output captured or sent to a
// device that refuses writes, its standard error captured, its exit status and peak memory kept.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

struct ProgramInput {
    std::string head;   // written first
    char filler = ' ';  // then `filler_count` copies of this character
    std::size_t filler_count = 0;
    std::string tail;  // then this, then the end of input
};

enum class Destination {
    captured,     // a file, read back after the run
    full_device,  // /dev/full: every write fails with "no space left"
    closed_pipe,  // a pipe whose reading end is already closed
};

struct ProgramRun {
    int exit_status = -1;  // -1 when the program did not exit by itself
    std::string out;
    std::string err;
    long peak_kib = 0;  // the largest resident set of the program
};

namespace run_program_detail {

inline std::string read_back(std::FILE* file)
{
    std::rewind(file);
    std::string text;
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
    std::fclose(file);
    return text;
}

// Writes all of `size` bytes unless the program has stopped reading.
inline bool write_all(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

inline void feed(int fd, const ProgramInput& input)
{
    if (!write_all(fd, input.head.data(), input.head.size())) return;
    const std::string chunk(65536, input.filler);
    for (std::size_t left = input.filler_count; left > 0;) {
        const std::size_t n = std::min(left, chunk.size());
        if (!write_all(fd, chunk.data(), n)) return;
        left -= n;
    }
    write_all(fd, input.tail.data(), input.tail.size());
}

}  // namespace run_program_detail

inline ProgramRun run_polyroots(const std::vector<std::string>& arguments, const ProgramInput& input,
                                Destination destination = Destination::captured)
{
    using namespace run_program_detail;
    std::signal(SIGPIPE, SIG_IGN);  // the program may stop reading before its input ends

    int to_program[2];
    if (::pipe(to_program) != 0) return {};
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int stdout_fd = ::fileno(out);
    int dead_pipe[2] = {-1, -1};
    if (destination == Destination::full_device) {
        stdout_fd = ::open("/dev/full", O_WRONLY);
    } else if (destination == Destination::closed_pipe) {
        if (::pipe(dead_pipe) != 0) return {};
        ::close(dead_pipe[0]);
        stdout_fd = dead_pipe[1];
    }

    const pid_t pid = ::fork();
    if (pid == 0) {
        // The program sets up its own answer to a closed pipe; it must not inherit ours.
        std::signal(SIGPIPE, SIG_DFL);
        ::dup2(to_program[0], 0);
        ::dup2(stdout_fd, 1);
        ::dup2(::fileno(err), 2);
        ::close(to_program[0]);
        ::close(to_program[1]);
        std::vector<char*> argv{const_cast<char*>("polyroots")};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(POLYROOTS_EXE, argv.data());
        ::_exit(127);
    }
    ::close(to_program[0]);
    if (destination != Destination::captured) ::close(stdout_fd);
    feed(to_program[1], input);
    ::close(to_program[1]);

    ProgramRun run;
    int status = 0;
    rusage usage{};
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
        if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
        run.peak_kib = usage.ru_maxrss;
    }
    run.out = read_back(out);
    run.err = read_back(err);
    return run;
}

inline ProgramRun run_polyroots(const std::vector<std::string>& arguments, const std::string& input,
                                Destination destination = Destination::captured)
{
    ProgramInput whole;
    whole.head = input;
    return run_polyroots(arguments, whole, destination);
}

// The program without arguments: the dialogue.
inline ProgramRun run_polyroots(const ProgramInput& input, Destination destination = Destination::captured)
{
    return run_polyroots({}, input, destination);
}

inline ProgramRun run_polyroots(const std::string& input, Destination destination = Destination::captured)
{
    return run_polyroots(std::vector<std::string>{}, input, destination);
}
