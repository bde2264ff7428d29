#include "platform/DirectoryContentFiles.h"

#include "engine/kernel/Log.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;
namespace {

bool IsInside(const fs::path &root, const fs::path &candidate) {
    auto rootEnd = root.end();
    auto [rootAt, candidateAt] = std::mismatch(root.begin(), rootEnd, candidate.begin(), candidate.end());
    return rootAt == rootEnd;
}

} // namespace

DirectoryContentFiles::DirectoryContentFiles(fs::path root) {
    std::error_code error;
    _root = fs::weakly_canonical(root, error);
    if (error)
        _root = root.lexically_normal();
}

std::optional<fs::path> DirectoryContentFiles::Resolve(std::string_view path, bool allowEmpty) {
    if (!IsSafeContentPath(path, allowEmpty)) {
        Log::ErrorF("DirectoryContentFiles", "refused path outside content: \"{0}\"", path);
        return std::nullopt;
    }
    fs::path full = path.empty() ? _root : _root / fs::path(std::string(path));
    std::error_code error;
    fs::path real = fs::weakly_canonical(full, error);
    if (error)
        return std::nullopt;
    if (!IsInside(_root, real)) {
        Log::ErrorF("DirectoryContentFiles", "refused path outside content: \"{0}\"", path);
        return std::nullopt;
    }
    return real;
}

bool DirectoryContentFiles::Exists(std::string_view path) {
    auto full = Resolve(path, false);
    std::error_code error;
    return full && fs::is_regular_file(*full, error);
}

std::optional<std::string> DirectoryContentFiles::Read(std::string_view path) {
    auto full = Resolve(path, false);
    if (!full)
        return std::nullopt;
    std::error_code error;
    if (!fs::is_regular_file(*full, error))
        return std::nullopt;
    std::ifstream in(*full, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

std::vector<std::string> DirectoryContentFiles::List(std::string_view folder, bool recursive) {
    std::vector<std::string> found;
    auto full = Resolve(folder, true);
    std::error_code error;
    if (!full || !fs::is_directory(*full, error))
        return found;
    auto add = [&](const fs::directory_entry &entry) {
        std::error_code entryError;
        if (!entry.is_regular_file(entryError))
            return;
        fs::path real = fs::weakly_canonical(entry.path(), entryError);
        if (entryError || !IsInside(_root, real))
            return;
        found.push_back(entry.path().lexically_relative(_root).generic_string());
    };
    if (recursive) {
        for (fs::recursive_directory_iterator it(*full, error), end; !error && it != end; it.increment(error))
            add(*it);
    } else {
        for (fs::directory_iterator it(*full, error), end; !error && it != end; it.increment(error))
            add(*it);
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace engine
