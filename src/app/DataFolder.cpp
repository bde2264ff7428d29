#include "app/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace app {

std::string ResolveDataFolder(const std::string& overrideDir) {
    if (!overrideDir.empty()) return overrideDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/castle";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/castle";
    return {};
}

bool EnsureFolder(const std::string& path, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path)) {
        error = "cannot use data folder '" + path + "': " + (ec ? ec.message() : "not a folder");
        return false;
    }
    return true;
}

} // namespace app
