// Timings of zenkel.exe (next to this program) under Wine, each against a
// floor measured in the same run, since the machine is shared and absolute
// times vary from run to run. Run by run.sh.
//
// Start-up: zenkel.exe and zenkel-bench-empty.exe (the main window's frame
// with no controls) are started in turn. For each, the wall time from
// CreateProcess to its main window painted (the grid too, for zenkel.exe),
// and the CPU time the process has used by then (see CpuClock). Ratio: the medians, program over empty window.
//
// Recalc: one zenkel.exe. A press is a key's down and up posted to the
// focused skill list, followed by a marker message posted to the XP field,
// which is handled after the key; the press is over once the marker has been
// seen, the main window and grid have no part left to paint, and the
// program answers a sent message (so its last paint has returned). Enter
// presses the default button, Recalc, which rebuilds the Combat grid; Shift
// is a key the program ignores, so its press costs only the input path.
// Blocks of each kind alternate; for each block the program's CPU time over
// the block divided by its presses. Ratio: the medians, Enter over Shift.
//
// Usage: zenkel-bench [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/win32/probe.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
constexpr std::string_view MainCaption = "Zenkel Calculator - www.zenkel.example - Free (v1.02)";
constexpr std::string_view EmptyCaption = "zenkel bench: empty window";

std::string Beside(const char* name)
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + name;
}

bool Painted(HWND window)
{
    return window && ::IsWindowVisible(window) && !::GetUpdateRect(window, nullptr, FALSE);
}

// Spins rather than sleeps: the intervals measured are a few milliseconds.
bool SpinUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10000ms)
{
    const auto end = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        ::Sleep(0);
    }
    return true;
}

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string ReadFile(const std::string& path)
{
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    ::CloseHandle(file);
    return text;
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (found.cFileName[0] >= '0' && found.cFileName[0] <= '9')
            names.emplace_back(found.cFileName);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return names;
}

// The CPU time of a process Wine runs, read from the Linux kernel, which
// keeps each thread's to the nanosecond (/proc/PID/task/TID/schedstat).
// Wine's own figures do not serve: GetProcessTimes on another process gives
// the caller's times, and its process list counts in 10 ms ticks.
class CpuClock {
public:
    // The newest Linux process running `path`, which Wine puts first on its
    // command line.
    explicit CpuClock(const std::string& path)
    {
        unsigned long long newest = 0;
        for (const std::string& pid : Entries("Z:\\proc")) {
            const std::string command = ReadFile("Z:\\proc\\" + pid + "\\cmdline");
            const std::string first = command.substr(0, command.find_first_of(std::string_view("\0 ", 2)));
            if (::lstrcmpiA(first.c_str(), path.c_str()) != 0)
                continue;
            // The start time is the 22nd field, the 20th after the name's ")".
            const std::string stat = ReadFile("Z:\\proc\\" + pid + "\\stat");
            const auto close = stat.rfind(')');
            if (close == std::string::npos)
                continue;
            std::size_t at = close + 1;
            for (int field = 0; field < 20 && at != std::string::npos; ++field)
                at = stat.find(' ', at + 1);
            const unsigned long long started =
                at == std::string::npos ? 0 : std::strtoull(stat.c_str() + at, nullptr, 10);
            if (started >= newest) {
                newest = started;
                m_folder = "Z:\\proc\\" + pid + "\\task";
            }
        }
    }

    bool Found() const { return !m_folder.empty(); }

    double Milliseconds() const
    {
        unsigned long long nanoseconds = 0;
        for (const std::string& thread : Entries(m_folder))
            nanoseconds += std::strtoull(ReadFile(m_folder + "\\" + thread + "\\schedstat").c_str(), nullptr, 10);
        return static_cast<double>(nanoseconds) / 1e6;
    }

private:
    std::string m_folder;
};

double Median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

void Report(const char* name, std::vector<double> samples, const char* unit = "ms")
{
    if (samples.empty()) {
        std::printf("  %-30s no samples\n", name);
        return;
    }
    std::sort(samples.begin(), samples.end());
    std::printf("  %-30s median %8.3f %s   min %8.3f   max %8.3f   (%zu)\n", name, samples[samples.size() / 2], unit,
                samples.front(), samples.back(), samples.size());
}

void Ratio(const char* name, const std::vector<double>& measured, const std::vector<double>& floor)
{
    const double below = Median(floor);
    if (below > 0)
        std::printf("  %-30s %.2f\n", name, Median(measured) / below);
    else
        std::printf("  %-30s not measured\n", name);
}

struct StartSample {
    double wall;
    double cpu;
};

// One start of `path` until `caption` is painted (and its child `grid`, if
// not 0), then a close.
bool TimeStart(const std::string& path, std::string_view caption, int grid, StartSample& sample)
{
    const auto start = Clock::now();
    probe::Program program(path);
    HWND window = nullptr;
    const bool shown = SpinUntil([&] {
        if (!window)
            window = program.FindTopLevel(caption);
        return window && Painted(window) && (grid == 0 || Painted(::GetDlgItem(window, grid)));
    });
    if (shown) {
        // Its last paint has returned once it answers.
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
        const double wall = Milliseconds(Clock::now() - start);
        const CpuClock cpu(path);
        sample = {wall, cpu.Found() ? cpu.Milliseconds() : 0};
    }
    if (window)
        ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    program.WaitForExit(10000ms);
    return shown;
}

class Presser {
public:
    Presser(HWND main) : m_main(main)
    {
        m_skills = ::GetDlgItem(main, IDC_SKILL_COMBO);
        m_xp = ::GetDlgItem(main, IDC_XP_EDIT);
        m_grid = ::GetDlgItem(main, IDC_PROGRESS_LIST);
    }

    // One press of `key` on the skill list, until the program is idle again.
    bool Press(UINT key)
    {
        probe::PressKey(m_skills, key);
        // The text limit is otherwise unused; each press sets the other value.
        m_marker = m_marker == 1000 ? 1001 : 1000;
        ::PostMessageA(m_xp, EM_SETLIMITTEXT, m_marker, 0);
        const bool done = SpinUntil([&] {
            return static_cast<WPARAM>(::SendMessageA(m_xp, EM_GETLIMITTEXT, 0, 0)) == m_marker && Painted(m_main) &&
                   Painted(m_grid);
        });
        ::SendMessageA(m_main, WM_NULL, 0, 0);
        return done;
    }

    HWND Grid() const { return m_grid; }

private:
    HWND m_main;
    HWND m_skills;
    HWND m_xp;
    HWND m_grid;
    WPARAM m_marker = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string program = Beside("zenkel.exe");
    const std::string empty = Beside("zenkel-bench-empty.exe");

    std::vector<double> startWall, startCpu, emptyWall, emptyCpu;
    for (int i = 0; i < runs; ++i) {
        StartSample sample{};
        if (TimeStart(empty, EmptyCaption, 0, sample)) {
            emptyWall.push_back(sample.wall);
            emptyCpu.push_back(sample.cpu);
        }
        if (TimeStart(program, MainCaption, IDC_PROGRESS_LIST, sample)) {
            startWall.push_back(sample.wall);
            startCpu.push_back(sample.cpu);
        }
    }
    std::printf("Start-up to the first painted window (%d runs each)\n", runs);
    Report("zenkel.exe, wall", startWall);
    Report("empty window, wall", emptyWall);
    Report("zenkel.exe, CPU", startCpu);
    Report("empty window, CPU", emptyCpu);
    Ratio("ratio, wall", startWall, emptyWall);
    Ratio("ratio, CPU", startCpu, emptyCpu);

    probe::Program running(program);
    HWND main = running.WaitForWindow(MainCaption);
    if (!main) {
        std::fprintf(stderr, "zenkel.exe did not show its main window\n");
        return 1;
    }
    const CpuClock cpu(program);
    if (!cpu.Found()) {
        std::fprintf(stderr, "the CPU time of zenkel.exe cannot be read (not under Wine on Linux?)\n");
        return 1;
    }
    Presser presser(main);
    SpinUntil([&] { return Painted(main) && Painted(presser.Grid()); });
    // Enough presses a block that the CPU clock's ticks (10 ms under Wine)
    // are small against the block's time.
    constexpr int IgnoredPerBlock = 400;
    constexpr int RecalcPerBlock = 20;
    std::vector<double> recalcCpu, recalcWall, ignoredCpu, ignoredWall;
    auto block = [&](UINT key, int presses, std::vector<double>& cpuTimes, std::vector<double>& wall) {
        const double cpuBefore = cpu.Milliseconds();
        const auto start = Clock::now();
        for (int i = 0; i < presses; ++i) {
            if (!presser.Press(key))
                return;
        }
        wall.push_back(Milliseconds(Clock::now() - start) / presses);
        cpuTimes.push_back((cpu.Milliseconds() - cpuBefore) / presses);
    };
    block(VK_RETURN, RecalcPerBlock, recalcCpu, recalcWall);  // warm-up, not kept
    recalcCpu.clear();
    recalcWall.clear();
    const int blocks = std::max(3, runs / 2);
    for (int i = 0; i < blocks; ++i) {
        block(VK_SHIFT, IgnoredPerBlock, ignoredCpu, ignoredWall);
        block(VK_RETURN, RecalcPerBlock, recalcCpu, recalcWall);
    }
    ::PostMessageA(main, WM_COMMAND, IDCANCEL, 0);
    running.WaitForExit(10000ms);

    std::printf("One key press, until handled and painted (%d blocks each; %d Enter, %d Shift presses a block)\n",
                blocks, RecalcPerBlock, IgnoredPerBlock);
    Report("Enter (Combat Recalc), CPU", recalcCpu);
    Report("Shift (ignored), CPU", ignoredCpu);
    Report("Enter (Combat Recalc), wall", recalcWall);
    Report("Shift (ignored), wall", ignoredWall);
    Ratio("ratio, CPU", recalcCpu, ignoredCpu);
    Ratio("ratio, wall", recalcWall, ignoredWall);
    return 0;
}
