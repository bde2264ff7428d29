#include "app/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace app {

namespace {

// Files are joined as folder + "/" + name, so a folder given as "dir/" must
// lose its trailing separators (the root "/" stays as it is).
std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::string ResolveDataFolder(const std::string &overrideDir) {
    if (!overrideDir.empty())
        return WithoutTrailingSeparators(overrideDir);
    if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return WithoutTrailingSeparators(xdg) + "/castle";
    if (const char *home = std::getenv("HOME"); home && *home)
        return WithoutTrailingSeparators(home) + "/.local/share/castle";
    return {};
}

bool EnsureFolder(const std::string &path, std::string &error) {
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec) && !std::filesystem::exists(path, ec)) {
        error = "cannot use data folder '" + path + "': it is a symbolic link to nothing";
        return false;
    }
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path)) {
        error = "cannot use data folder '" + path + "': " + (ec ? ec.message() : "not a folder");
        return false;
    }
    return true;
}

} // namespace app
