// Building the grid of every skill at XP 0 and at level 50, each against a
// floor: formatting the same cell texts with std::to_chars into one
// preallocated buffer. After each table's result the output shows its time
// as a multiple of the floor's (`x_floor`), and at the end a summary of those
// ratios, taken from the medians when the run has repetitions:
//
//     zenkel_bench --benchmark_repetitions=20 --benchmark_report_aggregates_only=true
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

// The console output, with each table's time over its floor's added as a
// counter and listed again at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        std::vector<Run> runs = reports;
        for (Run& run : runs) {
            if (run.error_occurred || run.aggregate_unit == benchmark::kPercentage)
                continue;
            const std::string name = run.run_name.function_name;
            const std::string key = run.aggregate_name;
            if (name.starts_with(FloorPrefix)) {
                m_floors[name.substr(FloorPrefix.size())][key] = run.GetAdjustedCPUTime();
                run.counters["x_floor"] = benchmark::Counter(1.0);
            } else if (name.starts_with(TablePrefix)) {
                const std::string skillCase = name.substr(TablePrefix.size());
                const auto floor = m_floors.find(skillCase);
                if (floor == m_floors.end() || !floor->second.contains(key))
                    continue;
                const double ratio = run.GetAdjustedCPUTime() / floor->second.at(key);
                run.counters["x_floor"] = benchmark::Counter(ratio);
                if (key == "median" || (key.empty() && !m_ratios.contains(skillCase)))
                    m_ratios[skillCase] = ratio;
                if (key == "median")
                    m_fromMedians = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nTable time over floor time, per skill (%s):\n",
                    m_fromMedians ? "medians of the repetitions" : "first run");
        for (const auto& [skillCase, ratio] : m_ratios)
            std::printf("  %-24s %5.2f\n", skillCase.c_str(), ratio);
    }

private:
    std::map<std::string, std::map<std::string, double>> m_floors;  // case, aggregate: CPU time
    std::map<std::string, double> m_ratios;
    bool m_fromMedians = false;
};

}  // namespace

int main(int argc, char** argv)
{
    // Each floor runs just before its table, so the reporter has it at hand.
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
