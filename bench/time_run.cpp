// time_run: the wall-clock time of whole runs of programs, each started with posix_spawn, its
// standard input read from a file and its output thrown away, so that a program's start-up, its
// work and its exit are timed together and several programs are timed in one run, round by round.
//
//   time_run [-n RUNS] [-w WARMUP] COMMAND [::: COMMAND ...]
//   COMMAND:  [-l LABEL] [-i INPUT] PROGRAM [ARGUMENT ...]
//
// Every round runs each command once, starting at a different command each round so that no
// command always follows the same one. The table gives, per command, the minimum and the median
// wall time of a run, the median user + system CPU time and minor page faults (from wait4), and
// the ratio of its median to the first command's. The warm-up rounds (default 10) are not counted.
// A run whose exit status differs from that command's first run is reported and ends the timing:
// a comparison of runs that did different things is no comparison. Pin it to one core on a shared
// machine (taskset -c 2 time_run ...): the programs inherit the affinity.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
    std::string label;
    std::string input = "/dev/null";
    std::vector<std::string> words;
    int first_status = -1;
    std::vector<double> wall_us;
    std::vector<double> cpu_us;
    std::vector<long> faults;
};

[[noreturn]] void usage(const char* message)
{
    std::fprintf(stderr,
                 "time_run: %s\n"
                 "Usage: time_run [-n RUNS] [-w WARMUP] COMMAND [::: COMMAND ...]\n"
                 "       COMMAND: [-l LABEL] [-i INPUT] PROGRAM [ARGUMENT ...]\n",
                 message);
    std::exit(1);
}

int count_argument(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > 1000000) usage("a count must be an integer 0 ... 1000000");
    return static_cast<int>(value);
}

double microseconds(const timeval& t) { return t.tv_sec * 1e6 + t.tv_usec; }

// One run of `command`: its wall time, CPU time, minor faults and wait status.
bool run_once(Command& command, bool counted)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, command.input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& word : command.words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "time_run: cannot start %s: %s\n", argv[0], std::strerror(spawned));
        return false;
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::fprintf(stderr, "time_run: wait4: %s\n", std::strerror(errno));
            return false;
        }
    }
    const auto stop = std::chrono::steady_clock::now();

    if (command.first_status < 0) command.first_status = status;
    if (status != command.first_status) {
        std::fprintf(stderr, "time_run: %s ended with wait status %d, its first run with %d\n", command.label.c_str(),
                     status, command.first_status);
        return false;
    }
    if (counted) {
        command.wall_us.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
        command.cpu_us.push_back(microseconds(usage.ru_utime) + microseconds(usage.ru_stime));
        command.faults.push_back(usage.ru_minflt);
    }
    return true;
}

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 200;
    int warmup = 10;
    int i = 1;
    for (; i < argc && (std::strcmp(argv[i], "-n") == 0 || std::strcmp(argv[i], "-w") == 0); i += 2) {
        if (i + 1 >= argc) usage("an option lacks its value");
        (argv[i][1] == 'n' ? runs : warmup) = count_argument(argv[i + 1]);
    }
    if (runs == 0) usage("at least one run is needed");

    std::vector<Command> commands(1);
    for (; i < argc; ++i) {
        Command& command = commands.back();
        const std::string word = argv[i];
        if (word == ":::") {
            commands.emplace_back();
        } else if (command.words.empty() && (word == "-l" || word == "-i")) {
            if (++i >= argc) usage("-l and -i need a value");
            (word == "-l" ? command.label : command.input) = argv[i];
        } else {
            command.words.push_back(word);
        }
    }
    for (Command& command : commands) {
        if (command.words.empty()) usage("a command names no program");
        if (command.label.empty()) command.label = command.words[0];
    }

    const std::size_t n = commands.size();
    for (int round = 0; round < warmup + runs; ++round) {
        for (std::size_t k = 0; k < n; ++k) {
            if (!run_once(commands[(round + k) % n], round >= warmup)) return 1;
        }
    }

    std::printf("%d runs of each command, %d warm-up rounds; times in milliseconds a run\n", runs, warmup);
    std::printf("%-28s %8s %8s %8s %8s %7s\n", "command", "min", "median", "cpu", "faults", "ratio");
    const double base = median(commands[0].wall_us);
    for (const Command& command : commands) {
        const double middle = median(command.wall_us);
        std::printf("%-28s %8.3f %8.3f %8.3f %8ld %7.2f\n", command.label.c_str(),
                    *std::min_element(command.wall_us.begin(), command.wall_us.end()) / 1e3, middle / 1e3,
                    median(command.cpu_us) / 1e3, median(command.faults), middle / base);
    }
    return 0;
}
