#pragma once
// The files of one content folder in a map keyed by content path: the map's
// order is the sorted order listings promise.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Paths under `folder` ("" is the root); with `recursive` those of every subfolder too.
template <class PathMap>
std::vector<std::string> ListContentFolder(const PathMap &files, std::string_view folder, bool recursive) {
    std::vector<std::string> found;
    const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    for (auto it = files.lower_bound(prefix); it != files.end() && it->first.starts_with(prefix); ++it) {
        if (recursive || it->first.find('/', prefix.size()) == std::string::npos)
            found.push_back(it->first);
    }
    return found;
}

} // namespace engine
