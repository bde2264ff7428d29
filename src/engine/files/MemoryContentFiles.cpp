/*
 * Serves content from a map of path to text. Each request is counted before its path is checked,
 * so a refused one still raises the count.
 */
#include "engine/files/MemoryContentFiles.h"

#include "engine/files/ContentListing.h"
#include "engine/kernel/Log.h"

namespace engine {

bool MemoryContentFiles::Exists(std::string_view path) {
    ++_accessCount;
    return IsSafeContentPath(path) && _files.find(path) != _files.end();
}

std::optional<std::string> MemoryContentFiles::Read(std::string_view path) {
    ++_accessCount;
    if (!IsSafeContentPath(path)) {
        Log::ErrorF("MemoryContentFiles", "refused path outside content: \"{0}\"", path);
        return std::nullopt;
    }
    auto it = _files.find(path);
    if (it == _files.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::string> MemoryContentFiles::List(std::string_view folder, bool recursive) {
    ++_accessCount;
    // The root is a valid folder, so an empty path passes here although Exists and Read refuse it.
    if (!IsSafeContentPath(folder, true))
        return {};
    return ListContentFolder(_files, folder, recursive);
}

} // namespace engine
