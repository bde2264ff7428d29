#pragma once
// Whole-file reads and safe replacement for the offline authoring tools
// (table import, scene guids), which work on files outside the content loader.

#include <filesystem>
#include <optional>
#include <string>

namespace game {

class ToolFiles {
public:
    // The whole file, or none when it is absent or unreadable.
    static std::optional<std::string> Read(const std::filesystem::path &path);
    // Writes a temporary file beside `path` and renames it over the old one,
    // so a failed write keeps the old file and leaves no temporary behind.
    static bool Replace(const std::filesystem::path &path, const std::string &text);
};

} // namespace game
