// The largest grid (Combat at XP 0: 70 columns, 98 rows) against a floor:
// formatting the same 6,860 integers into one preallocated buffer.
//
// Each table takes about 220 KB in 99 heap blocks. With glibc's default
// settings the free at the end of every iteration hands that memory back to
// the system and the next build faults it in again, which costs about as much
// as the build itself; GLIBC_TUNABLES=glibc.malloc.trim_threshold=33554432
// shows the cost without that round trip.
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

std::vector<std::int32_t> CombatXp0Cells()
{
    std::vector<std::int32_t> values;
    for (const ProgressRow& row : BuildProgressTable(SkillCatalogue[0], 0).rows) {
        for (const std::string_view cell : row.cells) {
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
