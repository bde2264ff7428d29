// Writing and reading a large late-game profile through the save store.
// The bars, in a Release build: the main thread's share of a save
// (serialisation and hand-off to the writer) at most 0.5 ms; each of
// encode+write and read+decode under 2 ms.

#include "game/core/save/SaveTestProfiles.h"

#include "engine/files/MemoryFileSystem.h"
#include "game/core/save/DataCompressor.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/LocalStorageDao.h"
#include "game/core/save/SaveWriter.h"
#include "platform/DiskFileSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using game::GameDataVo;
using game::LocalStorageDao;

std::shared_ptr<const game::JsonSerializerSettings> Settings() {
    return std::make_shared<const game::JsonSerializerSettings>(game::JsonSerializerSettings::WithCustomResolver());
}

std::filesystem::path BenchFolder() {
    return std::filesystem::temp_directory_path() / ("castle-save-bench-" + std::to_string(::getpid()));
}

// Saves the profile once per iteration and waits for the writer; with
// `timesWriter` false the wait is left out of the timing.
void SaveEach(benchmark::State &state, engine::IFileSystem &files, const std::string &folder, bool timesWriter) {
    auto profile = game::testing::LateGameProfile();
    LocalStorageDao<GameDataVo> dao(files, folder, "/gamedata", Settings());
    bool ok = true;
    for (auto _ : state) {
        dao.Save(*profile, [&](bool success, int) { ok = ok && success; });
        if (!timesWriter)
            state.PauseTiming();
        dao.Flush();
        if (!timesWriter)
            state.ResumeTiming();
    }
    if (!ok)
        state.SkipWithError("save failed");
    state.counters["json_bytes"] = static_cast<double>(dao.GetJson(*profile).size());
}

// What a save costs the frame: serialise and hand over to the idle writer.
void SaveHandOff(benchmark::State &state) {
    engine::DiskFileSystem files;
    SaveEach(state, files, BenchFolder().string(), false);
    std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(SaveHandOff)->Unit(benchmark::kMillisecond);

// The writer thread's share on disk: deflate, Base64, temporary file, sync, rename.
void WriterEncodeAndWriteToDisk(benchmark::State &state) {
    auto profile = game::testing::LateGameProfile();
    engine::DiskFileSystem files;
    LocalStorageDao<GameDataVo> dao(files, BenchFolder().string(), "/gamedata", Settings());
    game::SaveWriter writer(files);
    const std::string json = dao.GetJson(*profile);
    bool ok = true;
    for (auto _ : state)
        ok = writer.WriteNow(dao.GetPath(), json) && ok;
    if (!ok)
        state.SkipWithError("write failed");
    std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(WriterEncodeAndWriteToDisk)->Unit(benchmark::kMillisecond);

// A whole save, both threads, to the in-memory twin: serialise, deflate at
// the default level, Base64, write.
void EncodeAndWrite(benchmark::State &state) {
    engine::MemoryFileSystem files;
    SaveEach(state, files, "/data", true);
    state.counters["file_bytes"] = static_cast<double>(files.Files().at("/data/gamedata").size());
}
BENCHMARK(EncodeAndWrite)->Unit(benchmark::kMillisecond);

// Read, Base64, inflate, parse into records.
void ReadAndDecode(benchmark::State &state) {
    auto profile = game::testing::LateGameProfile();
    engine::MemoryFileSystem files;
    LocalStorageDao<GameDataVo> dao(files, "/data", "/gamedata", Settings());
    dao.Save(*profile);
    bool ok = true;
    for (auto _ : state) {
        dao.Load([&](bool success, std::shared_ptr<GameDataVo> record, int) {
            ok = ok && success && record != nullptr;
            benchmark::DoNotOptimize(record);
        });
    }
    if (!ok)
        state.SkipWithError("load failed");
}
BENCHMARK(ReadAndDecode)->Unit(benchmark::kMillisecond);

// The deflate step alone, on the profile's JSON text.
void DeflateOnly(benchmark::State &state) {
    auto profile = game::testing::LateGameProfile();
    engine::MemoryFileSystem files;
    LocalStorageDao<GameDataVo> dao(files, "/data", "/gamedata", Settings());
    std::string json = dao.GetJson(*profile);
    auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(json.data()), json.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(game::DataCompressor::ZipByte2Byte(bytes));
}
BENCHMARK(DeflateOnly)->Unit(benchmark::kMillisecond);

// The same whole save to disk, with the sync and rename; reported without a bar.
void EncodeAndWriteToDisk(benchmark::State &state) {
    engine::DiskFileSystem files;
    SaveEach(state, files, BenchFolder().string(), true);
    std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(EncodeAndWriteToDisk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
