// Start-up to the first painted window, and peak memory, of whole processes
// on Qt's offscreen platform: the program (its own main and objects, ended by
// first_paint_exit.cpp once its main window has painted) against its floor,
// an empty dialog ended the same way. A dialog with one label is timed too,
// as a reference: it shows what starting Qt's font system costs, which the
// empty dialog never pays. Runs alternate so that drift hits all alike.
// Usage: zenkel_bench_startup [runs, default 40]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// Each run is a fresh child process, timed and reaped by RunOnce, which also collects its peak
// memory from the kernel. The main function starts the three programs in turn under one prepared
// environment, drops the warm-up rounds and keeps the rest in a time and a memory list per
// program. The report is computed from those lists, and one failed run ends the benchmark without
// a report.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The aims only choose the word "met" or "missed" in the report.
constexpr double TimeAim = 2.0;
constexpr double MemoryAim = 1.3;
constexpr int WarmUpRuns = 3;

struct Sample {
    double milliseconds;
    // Linux gives ru_maxrss in KiB, hence the division by 1024 for MiB in the report.
    long maxRssKiB;
};

// Runs `program` to its end with its output discarded; nothing if it failed
// or took longer than ten seconds.
std::optional<Sample> RunOnce(const char* program, char** environment)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};

    const auto start = Clock::now();
    pid_t child = 0;
    // posix_spawn returns the error number itself, and takes the program as a path, without
    // searching PATH.
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, environment);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;

    int status = 0;
    rusage usage{};
    const auto deadline = start + std::chrono::seconds(10);
    pid_t ended = 0;
    // wait4 returns 0 while the child still runs, its pid once it has ended and -1 on an error,
    // which the check after the loop rejects. It fills in the usage of this child alone; getrusage
    // for all children would keep the largest peak of any earlier run.
    while ((ended = wait4(child, &status, WNOHANG, &usage)) == 0) {
        if (Clock::now() > deadline) {
            kill(child, SIGKILL);
            // The killed child still has to be waited for, or it would stay behind as a zombie.
            wait4(child, &status, 0, &usage);
            return std::nullopt;
        }
        // The poll interval limits the precision: an exit is noticed about 0.2 ms late at worst,
        // plus any scheduling delay.
        usleep(200);
    }
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (ended != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return Sample{elapsed, usage.ru_maxrss};
}

template <typename Value>
Value Median(std::vector<Value> values)
{
    // Sorts its own copy, so the caller's samples keep their order. The list must not be empty;
    // with an even count the upper middle value is taken, for 40 samples index 20.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Value>
Value Percentile(std::vector<Value> values, double fraction)
{
    std::sort(values.begin(), values.end());
    // The index is rounded down: for 40 samples, 0.1 gives 3.9 and so index 3, 0.9 gives 35.1 and
    // so index 35.
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// The environment of the runs: offscreen, with a private runtime folder.
std::vector<std::string> RunEnvironment(const std::string& runtimeDir)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        // Inherited values are dropped so that each name occurs once. Both prefixes are 16
        // characters with the "=", which keeps longer names such as QT_QPA_PLATFORM_PLUGIN_PATH.
        if (std::strncmp(*variable, "QT_QPA_PLATFORM=", 16) != 0 &&
            std::strncmp(*variable, "XDG_RUNTIME_DIR=", 16) != 0)
            variables.emplace_back(*variable);
    }
    variables.push_back("QT_QPA_PLATFORM=offscreen");
    variables.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
    return variables;
}

}  // namespace

int main(int argc, char** argv)
{
    // Text that is not a number becomes 0 and so one run, which keeps the sample lists from being
    // empty.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const char* program = ZENKEL_STARTUP_PROGRAM;
    const char* floor = ZENKEL_STARTUP_FLOOR;
    const char* reference = ZENKEL_STARTUP_LABEL;

    // Must be a writable array: mkdtemp replaces the X's in place, and the pointer it returns is
    // to this same buffer.
    char runtimeTemplate[] = "/tmp/zenkel-bench.XXXXXX";
    const char* runtimeDir = mkdtemp(runtimeTemplate);
    if (!runtimeDir) {
        std::perror("mkdtemp");
        return 1;
    }
    std::vector<std::string> variables = RunEnvironment(runtimeDir);
    // These pointers lead into the strings of `variables`, which must outlive the runs and stay
    // unchanged.
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);

    std::vector<double> programTimes, floorTimes, referenceTimes;
    std::vector<long> programMemory, floorMemory, referenceMemory;
    for (int run = 0; run < WarmUpRuns + runs; ++run) {
        const auto ours = RunOnce(program, environment.data());
        const auto bare = RunOnce(floor, environment.data());
        const auto text = RunOnce(reference, environment.data());
        // All three have run by now; the message names the first that failed.
        if (!ours || !bare || !text) {
            std::fprintf(stderr, "error: %s did not start and paint within 10 s\n",
                         !ours   ? program
                         : !bare ? floor
                                 : reference);
            rmdir(runtimeDir);
            return 1;
        }
        if (run < WarmUpRuns)
            continue;
        programTimes.push_back(ours->milliseconds);
        floorTimes.push_back(bare->milliseconds);
        referenceTimes.push_back(text->milliseconds);
        programMemory.push_back(ours->maxRssKiB);
        floorMemory.push_back(bare->maxRssKiB);
        referenceMemory.push_back(text->maxRssKiB);
    }
    rmdir(runtimeDir);

    const double timeRatio = Median(programTimes) / Median(floorTimes);
    const double memoryRatio = static_cast<double>(Median(programMemory)) / static_cast<double>(Median(floorMemory));
    std::printf("Start-up to the first painted window, offscreen, whole processes (%d runs each)\n", runs);
    std::printf("  program       median %7.2f ms  (p10 %7.2f, p90 %7.2f)\n", Median(programTimes),
                Percentile(programTimes, 0.1), Percentile(programTimes, 0.9));
    std::printf("  empty dialog  median %7.2f ms  (p10 %7.2f, p90 %7.2f)\n", Median(floorTimes),
                Percentile(floorTimes, 0.1), Percentile(floorTimes, 0.9));
    // The unrounded ratio is compared, so 2.004 prints as 2.00 and still counts as missed.
    std::printf("  ratio %.2f, aim <= %.1f: %s\n", timeRatio, TimeAim, timeRatio <= TimeAim ? "met" : "missed");
    std::printf("  reference: one-label dialog median %7.2f ms, %.2f x the empty dialog; the program is %.2f x it\n",
                Median(referenceTimes), Median(referenceTimes) / Median(floorTimes),
                Median(programTimes) / Median(referenceTimes));
    std::printf("Peak memory (maximum resident set) of the same runs\n");
    std::printf("  program       median %7.2f MiB\n", static_cast<double>(Median(programMemory)) / 1024.0);
    std::printf("  empty dialog  median %7.2f MiB\n", static_cast<double>(Median(floorMemory)) / 1024.0);
    std::printf("  ratio %.2f, aim <= %.1f: %s\n", memoryRatio, MemoryAim, memoryRatio <= MemoryAim ? "met" : "missed");
    std::printf("  reference: one-label dialog median %7.2f MiB\n",
                static_cast<double>(Median(referenceMemory)) / 1024.0);
    // A missed aim does not change the exit status.
    return 0;
}
