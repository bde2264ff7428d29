// Reads one save file's bytes on standard input and loads them through the
// real store. Exits 0 when the store either reads a record that writes back
// and reads again the same, or refuses the bytes and keeps them aside
// unchanged; anything else is a finding (exit 1), as is a crash or a
// sanitizer report.

#include "engine/files/MemoryFileSystem.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/LocalStorageDao.h"

#include "engine/kernel/Log.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

namespace {

constexpr const char *kFolder = "/data";
constexpr const char *kPath = "/data/gamedata";

int Finding(const std::string &what) {
    std::fprintf(stderr, "save decode fuzz: %s\n", what.c_str());
    return 1;
}

} // namespace

int main() {
    std::cin >> std::noskipws;
    const std::string bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    engine::Log::SetFilter(engine::LogFilter::Release);

    engine::MemoryFileSystem files;
    files.PutFile(kPath, bytes);
    auto settings =
        std::make_shared<const game::JsonSerializerSettings>(game::JsonSerializerSettings::WithCustomResolver());
    game::LocalStorageDao<game::GameDataVo> dao(files, kFolder, "/gamedata", settings);

    bool answered = false;
    bool success = false;
    int code = -1;
    std::shared_ptr<game::GameDataVo> record;
    dao.Load([&](bool isLoaded, std::shared_ptr<game::GameDataVo> loaded, int answer) {
        answered = true;
        success = isLoaded;
        record = std::move(loaded);
        code = answer;
    });
    if (!answered)
        return Finding("the load did not answer");

    if (success) {
        if (record == nullptr)
            return Finding("a file that exists loaded as no file");
        // What was read writes back and reads again as the same record.
        const std::string json = dao.GetJson(*record);
        bool saved = false;
        dao.Save(*record, [&](bool isSaved, int) { saved = isSaved; });
        dao.Flush();
        if (!saved)
            return Finding("a record that was read cannot be written");
        std::shared_ptr<game::GameDataVo> again = dao.Import(kPath);
        if (again == nullptr || dao.GetJson(*again) != json)
            return Finding("a record read, written and read again changed");
        return 0;
    }

    if (code != static_cast<int>(game::SaveStoreCode::FileMovedAside))
        return Finding("refused bytes were not moved aside (code " + std::to_string(code) + ")");
    if (files.Exists(kPath))
        return Finding("refused bytes are still where a new save would overwrite them");
    int kept = 0;
    for (const auto &[path, contents] : files.Files()) {
        if (path.rfind(std::string(kPath) + ".damaged-", 0) != 0)
            continue;
        ++kept;
        if (contents != bytes)
            return Finding("the copy kept aside differs from the refused bytes");
    }
    if (kept != 1)
        return Finding("refused bytes were kept " + std::to_string(kept) + " times");
    return 0;
}
