#include "engine/files/MemoryContentFiles.h"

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
    std::vector<std::string> found;
    if (!IsSafeContentPath(folder, true))
        return found;
    std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    for (const auto &[path, text] : _files) {
        if (path.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (!recursive && path.find('/', prefix.size()) != std::string::npos)
            continue;
        found.push_back(path);
    }
    return found;
}

} // namespace engine
