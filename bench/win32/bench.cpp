// Timings of zenkel.exe (next to this program) for the record: start-up to
// the first painted main window, and the Combat recalculation from the
// Recalc click to the grid painted again. Run under Wine by run.sh.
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

std::string ProgramPath()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + "zenkel.exe";
}

bool Painted(HWND window)
{
    return ::IsWindowVisible(window) && !::GetUpdateRect(window, nullptr, FALSE);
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

void Report(const char* name, std::vector<double> samples)
{
    if (samples.empty()) {
        std::printf("%-34s no samples\n", name);
        return;
    }
    std::sort(samples.begin(), samples.end());
    std::printf("%-34s median %8.2f ms   min %8.2f   max %8.2f   (%zu runs)\n", name, samples[samples.size() / 2],
                samples.front(), samples.back(), samples.size());
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string path = ProgramPath();

    std::vector<double> startup;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        probe::Program program(path);
        HWND main = nullptr;
        const bool shown = SpinUntil([&] {
            if (!main)
                main = program.FindTopLevel(MainCaption);
            return main && Painted(main) && Painted(::GetDlgItem(main, IDC_PROGRESS_LIST));
        });
        const auto painted = Clock::now();
        if (shown)
            startup.push_back(Milliseconds(painted - start));
        if (main)
            ::PostMessageA(main, WM_COMMAND, IDCANCEL, 0);
        program.WaitForExit(10000ms);
    }

    std::vector<double> recalc;
    std::vector<double> recalcPainted;
    {
        probe::Program program(path);
        HWND main = program.WaitForWindow(MainCaption);
        if (!main) {
            std::fprintf(stderr, "zenkel.exe did not show its main window\n");
            return 1;
        }
        HWND button = ::GetDlgItem(main, IDC_RECALC);
        HWND grid = ::GetDlgItem(main, IDC_PROGRESS_LIST);
        SpinUntil([&] { return Painted(main) && Painted(grid); });
        for (int i = 0; i < runs * 4; ++i) {
            const auto start = Clock::now();
            // Sent: the click returns once the handler has refilled the grid.
            ::SendMessageA(button, BM_CLICK, 0, 0);
            const auto handled = Clock::now();
            if (SpinUntil([&] { return Painted(grid); })) {
                recalc.push_back(Milliseconds(handled - start));
                recalcPainted.push_back(Milliseconds(Clock::now() - start));
            }
        }
        ::PostMessageA(main, WM_COMMAND, IDCANCEL, 0);
        program.WaitForExit(10000ms);
    }

    Report("start-up to first painted window", startup);
    Report("Combat Recalc (70 x 98), handled", recalc);
    Report("Combat Recalc to grid painted", recalcPainted);
    return 0;
}
