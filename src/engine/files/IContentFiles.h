#pragma once
// Read access to the game's content folder. Paths are relative to the
// content root, separated by '/', e.g. "Json/BuildingsData.json"; a path
// that could leave the root is refused with a log line and reads as absent.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class IContentFiles {
public:
    virtual ~IContentFiles() = default;

    virtual bool Exists(std::string_view path) = 0;
    // The whole file, or none when it is absent, unreadable or refused.
    virtual std::optional<std::string> Read(std::string_view path) = 0;
    // Paths of the files under a folder ("" is the root), sorted; with
    // `recursive` the files of every subfolder too.
    virtual std::vector<std::string> List(std::string_view folder, bool recursive) = 0;
};

// True when a relative content path stays inside the root: not empty, not
// absolute, no "..", "." or empty segments, no backslashes, colons or NULs.
// `allowEmpty` lets "" name the root itself (folders).
bool IsSafeContentPath(std::string_view path, bool allowEmpty = false);

} // namespace engine
