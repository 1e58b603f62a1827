// Building the grid of every skill at XP 0 and at level 50, each against a
// floor: formatting the same cell texts with std::to_chars into one
// preallocated buffer. The output ends with each table's time as a multiple
// of its floor's. On a shared machine, interleaved repetitions let a table
// and its floor see the same load:
//
//     zenkel_bench --benchmark_repetitions=20 --benchmark_report_aggregates_only=true
//                  --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "core/progress_table.h"

namespace {

constexpr std::int32_t MidXp = 101333;  // level 50
constexpr std::string_view TablePrefix = "BM_Table/";
constexpr std::string_view FloorPrefix = "BM_Floor/";

std::string CaseName(const SkillDef& skill, std::int32_t xp)
{
    const std::string_view label = skill.listLabel;
    return std::string(label.substr(0, label.find(' '))) + "/xp:" + std::to_string(xp);
}

void BM_Table(benchmark::State& state, const SkillDef* skill, std::int32_t xp)
{
    for (auto _ : state) {
        ProgressTable table = BuildProgressTable(*skill, xp);
        benchmark::DoNotOptimize(table);
    }
    const ProgressTable table = BuildProgressTable(*skill, xp);
    state.counters["columns"] = static_cast<double>(table.columns.size());
    state.counters["rows"] = static_cast<double>(table.rows.size());
}

// The floor writes the table's cells as numbers; the cases measured have no
// "-" cells.
void BM_Floor(benchmark::State& state, const SkillDef* skill, std::int32_t xp)
{
    const ProgressTable table = BuildProgressTable(*skill, xp);
    std::vector<std::int32_t> values;
    for (const ProgressRow& row : table.rows) {
        for (const std::string_view cell : row.cells) {
            std::int32_t value = 0;
            const auto parsed = std::from_chars(cell.data(), cell.data() + cell.size(), value);
            if (parsed.ec != std::errc() || parsed.ptr != cell.data() + cell.size()) {
                state.SkipWithError("a cell that is not a number");
                return;
            }
            values.push_back(value);
        }
    }
    std::vector<char> buffer(values.size() * 11);
    for (auto _ : state) {
        char* out = buffer.data();
        char* const end = buffer.data() + buffer.size();
        for (const std::int32_t value : values)
            out = std::to_chars(out, end, value).ptr;
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.counters["columns"] = static_cast<double>(table.columns.size());
    state.counters["rows"] = static_cast<double>(table.rows.size());
}

// The console output, and after it each table's time over its floor's. The
// ratio is taken from the medians when the run has repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred || run.aggregate_unit != benchmark::kTime)
                continue;
            if (!run.aggregate_name.empty() && run.aggregate_name != "median")
                continue;
            const std::string name = run.run_name.function_name;
            if (run.aggregate_name == "median")
                m_fromMedians = true;
            if (run.aggregate_name == "median" || !m_times.contains(name))
                m_times[name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nTable time over floor time (%s):\n", m_fromMedians ? "medians of CPU time" : "CPU time");
        for (const auto& [name, time] : m_times) {
            if (!name.starts_with(TablePrefix))
                continue;
            const std::string skillCase = name.substr(TablePrefix.size());
            const auto floor = m_times.find(std::string(FloorPrefix) + skillCase);
            if (floor != m_times.end())
                std::printf("  %-24s %5.2f\n", skillCase.c_str(), time / floor->second);
        }
    }

private:
    std::map<std::string, double> m_times;  // benchmark name: CPU time
    bool m_fromMedians = false;
};

}  // namespace

int main(int argc, char** argv)
{
    for (const SkillDef& skill : SkillCatalogue) {
        for (const std::int32_t xp : {0, MidXp}) {
            const std::string name = CaseName(skill, xp);
            benchmark::RegisterBenchmark((std::string(FloorPrefix) + name).c_str(), BM_Floor, &skill, xp);
            benchmark::RegisterBenchmark((std::string(TablePrefix) + name).c_str(), BM_Table, &skill, xp);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
