// The largest grid (Combat at XP 0: 70 columns, 98 rows) against a floor:
// formatting the same 6,860 integers into one preallocated buffer.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <vector>

#include "catalogue/catalogue.h"
#include "core/progress_table.h"

namespace {

void BM_BuildProgressTable_CombatXp0(benchmark::State& state)
{
    const SkillDef& combat = SkillCatalogue[0];
    for (auto _ : state) {
        ProgressTable table = BuildProgressTable(combat, 0);
        benchmark::DoNotOptimize(table);
    }
    const ProgressTable table = BuildProgressTable(combat, 0);
    state.counters["columns"] = static_cast<double>(table.columns.size());
    state.counters["rows"] = static_cast<double>(table.rows.size());
}
BENCHMARK(BM_BuildProgressTable_CombatXp0);

// As the main window rebuilds: the previous table is still held while the
// next one is built, then replaced.
void BM_BuildProgressTable_CombatXp0_ReplacingPrevious(benchmark::State& state)
{
    const SkillDef& combat = SkillCatalogue[0];
    ProgressTable table = BuildProgressTable(combat, 0);
    for (auto _ : state) {
        table = BuildProgressTable(combat, 0);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_BuildProgressTable_CombatXp0_ReplacingPrevious);

std::vector<std::int32_t> CombatXp0Cells()
{
    std::vector<std::int32_t> values;
    for (const ProgressRow& row : BuildProgressTable(SkillCatalogue[0], 0).rows) {
        for (const std::string& cell : row.cells) {
            std::int32_t value = 0;
            std::from_chars(cell.data(), cell.data() + cell.size(), value);
            values.push_back(value);
        }
    }
    return values;
}

void BM_Floor_ToCharsIntoBuffer(benchmark::State& state)
{
    const std::vector<std::int32_t> values = CombatXp0Cells();
    std::vector<char> buffer(values.size() * 12);
    for (auto _ : state) {
        char* out = buffer.data();
        char* const end = buffer.data() + buffer.size();
        for (const std::int32_t value : values)
            out = std::to_chars(out, end, value).ptr;
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.counters["integers"] = static_cast<double>(values.size());
}
BENCHMARK(BM_Floor_ToCharsIntoBuffer);

}  // namespace
