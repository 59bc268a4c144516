/*
 * Times reading and writing of settings at growing sizes and fits both against linear growth. A
 * generated settings object is turned into bytes; the read benchmark parses those bytes on every
 * iteration, while the write benchmark parses them once and then serialises the same object
 * repeatedly.
 */
#include "settings/OdSettings.h"

#include <benchmark/benchmark.h>

namespace {

// A settings file with `entries` roots, expanded folders, stored strings, programs and coloured strings.
std::string BigSettingsFile(int entries)
{
    auto settings = OdSettings::Defaults();
    settings->ClearRoots();
    for (int n = 0; n < entries; ++n) {
        const wxString id = wxString::Format("%d", n);
        settings->AddRoot("Root " + id, "/home/user/notes/root" + id);
        settings->extend_dir.Add("/home/user/notes/root" + id + "/folder");
        settings->ins_string.Add("stored string " + id);
        settings->AddExecItem(OdOptExecListItem("Program " + id, "/usr/bin/program" + id + " %f", n % 2, n % 3));
        // The mask keeps red within 0 to 255, so entry 256 starts again at 0.
        settings->AddColorStr("keyword" + id, wxColour(n & 0xFF, 0, 0), wxColour());
    }
    return settings->ToBytes();
}

void BM_SettingsRead(benchmark::State& state)
{
    const std::string file = BigSettingsFile(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(OdSettings::FromBytes(file));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
    state.SetComplexityN(state.range(0));
}
// Runs with 8, 64, 512 and 4096 entries.
BENCHMARK(BM_SettingsRead)->RangeMultiplier(8)->Range(8, 4096)->Complexity(benchmark::oN);

void BM_SettingsWrite(benchmark::State& state)
{
    // Parsed before the loop, so that only ToBytes is timed.
    auto settings = OdSettings::FromBytes(BigSettingsFile(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(settings->ToBytes());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SettingsWrite)->RangeMultiplier(8)->Range(8, 4096)->Complexity(benchmark::oN);

}  // namespace
