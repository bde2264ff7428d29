// Writing and reading a large late-game profile through the save store.
// The bar, in a Release build: each of encode+write and read+decode under 2 ms.

#include "game/core/save/SaveTestProfiles.h"

#include "engine/files/MemoryFileSystem.h"
#include "game/core/save/DataCompressor.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/LocalStorageDao.h"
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

// Serialize, deflate at the default level, Base64, write to the in-memory twin.
void EncodeAndWrite(benchmark::State &state) {
    auto profile = game::testing::LateGameProfile();
    engine::MemoryFileSystem files;
    LocalStorageDao<GameDataVo> dao(files, "/data", "/gamedata", Settings());
    bool ok = true;
    for (auto _ : state) {
        dao.Save(*profile, [&](bool success, int) { ok = ok && success; });
    }
    if (!ok)
        state.SkipWithError("save failed");
    state.counters["json_bytes"] = static_cast<double>(dao.GetJson(*profile).size());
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

// The same save to disk, with the flush and rename; reported without a bar.
void EncodeAndWriteToDisk(benchmark::State &state) {
    auto profile = game::testing::LateGameProfile();
    auto folder = std::filesystem::temp_directory_path() / ("castle-save-bench-" + std::to_string(::getpid()));
    engine::DiskFileSystem files;
    LocalStorageDao<GameDataVo> dao(files, folder.string(), "/gamedata", Settings());
    bool ok = true;
    for (auto _ : state) {
        dao.Save(*profile, [&](bool success, int) { ok = ok && success; });
    }
    if (!ok)
        state.SkipWithError("save failed");
    std::filesystem::remove_all(folder);
}
BENCHMARK(EncodeAndWriteToDisk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
