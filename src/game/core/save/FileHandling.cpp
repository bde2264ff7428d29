/*
 * Creates, replaces and deletes files through the engine's file system, turning a failed step into
 * one logged error and a false result. A write first makes sure the target's folder is there, then
 * hands the whole text over in one call, and it stops at the first step that fails.
 */
#include "game/core/save/FileHandling.h"

#include "engine/files/IFileSystem.h"

#include "engine/kernel/Log.h"

namespace game {
namespace {

constexpr std::string_view kOwner = "FileHandling";

// Gives "/data" for "/data/gamedata" and "/" for "/gamedata". A bare name gives an empty string,
// which the write takes as no folder to create.
std::string FolderOf(const std::string &path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

bool FileHandling::CreateDirectoryIfDoesntExistAndWriteAllText(engine::IFileSystem &files, const std::string &filename,
                                                               std::string_view contents) {
    std::string folder = FolderOf(filename);
    if (!folder.empty() && !files.Exists(folder)) {
        engine::FileResult created = files.CreateDirectory(folder);
        if (!created) {
            engine::Log::Error(kOwner, created.message);
            return false;
        }
    }
    engine::FileResult written = files.WriteAllTextAtomic(filename, contents);
    if (!written) {
        engine::Log::Error(kOwner, written.message);
        return false;
    }
    return true;
}

bool FileHandling::DeleteIfExists(engine::IFileSystem &files, const std::string &path) {
    // A missing file is already the wanted state, so it counts as success.
    if (!files.Exists(path))
        return true;
    engine::FileResult deleted = files.Delete(path);
    if (!deleted) {
        engine::Log::Error(kOwner, deleted.message);
        return false;
    }
    return true;
}

} // namespace game
