/*
 * Serves content reads from an index of one folder, built by a single walk in the constructor. The
 * walk sorts entries into a map of readable files and a set of links that leave the root. Later
 * lookups and listings first pass the requested path through the refusal check and then consult
 * the map, so the disk is touched again only to read a file's bytes.
 */
#include "platform/DirectoryContentFiles.h"

#include "engine/files/ContentListing.h"
#include "engine/kernel/Log.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr const char *kOwner = "DirectoryContentFiles";

// Compares whole path components, not characters: with root /data/content, the candidate
// /data/content2/a.txt differs at the last root component and is outside, though its text starts
// the same.
bool IsInside(const fs::path &root, const fs::path &candidate) {
    auto rootEnd = root.end();
    auto [rootAt, candidateAt] = std::mismatch(root.begin(), rootEnd, candidate.begin(), candidate.end());
    return rootAt == rootEnd;
}

} // namespace

DirectoryContentFiles::DirectoryContentFiles(fs::path root) {
    std::error_code error;
    // Link targets are resolved with canonical later, so the root has to be resolved too, or a
    // link pointing inside it could compare as outside.
    _root = fs::weakly_canonical(root, error);
    if (error)
        _root = root.lexically_normal();
    Index();
}

// One walk of the whole folder. Only links need resolving: every other entry
// lies inside the root because the walk does not follow linked folders.
void DirectoryContentFiles::Index() {
    std::error_code error;
    if (!fs::is_directory(_root, error)) {
        Log::ErrorF(kOwner, "no content folder at \"{0}\"", _root.string());
        return;
    }
    fs::recursive_directory_iterator it(_root, fs::directory_options::skip_permission_denied, error);
    for (fs::recursive_directory_iterator end; !error && it != end; it.increment(error))
        AddEntry(*it);
    if (error)
        Log::ErrorF(kOwner, "listing \"{0}\" stopped: {1}", _root.string(), error.message());
}

void DirectoryContentFiles::AddEntry(const fs::directory_entry &entry) {
    std::error_code error;
    std::string relative = entry.path().lexically_relative(_root).generic_string();
    if (!entry.is_symlink(error)) {
        if (entry.is_regular_file(error))
            _files.emplace(std::move(relative), entry.path());
        return;
    }
    fs::path real = fs::canonical(entry.path(), error);
    if (error)
        return; // a broken link reads as absent
    if (!IsInside(_root, real)) {
        _escapes.insert(std::move(relative));
        return;
    }
    // The map keeps the link's own relative path as key and the resolved target as value. A link
    // to a folder inside the root gets no entry.
    if (fs::is_regular_file(real, error))
        _files.emplace(std::move(relative), std::move(real));
}

bool DirectoryContentFiles::LeadsOut(std::string_view path) const {
    if (_escapes.empty())
        return false;
    // Tests each leading part of the path, then the whole: "a/b/c.txt" is looked up as "a", "a/b"
    // and "a/b/c.txt". At the last step slash is npos, so substr returns the full path before the
    // loop ends.
    for (size_t slash = path.find('/');; slash = path.find('/', slash + 1)) {
        if (_escapes.contains(path.substr(0, slash)))
            return true;
        if (slash == std::string_view::npos)
            return false;
    }
}

bool DirectoryContentFiles::IsRefused(std::string_view path, bool allowEmpty) const {
    if (IsSafeContentPath(path, allowEmpty) && !LeadsOut(path))
        return false;
    Log::ErrorF(kOwner, "refused path outside content: \"{0}\"", path);
    return true;
}

const fs::path *DirectoryContentFiles::Find(std::string_view path) const {
    if (IsRefused(path, false))
        return nullptr;
    auto it = _files.find(path);
    return it != _files.end() ? &it->second : nullptr;
}

bool DirectoryContentFiles::Exists(std::string_view path) {
    return Find(path) != nullptr;
}

std::optional<std::string> DirectoryContentFiles::Read(std::string_view path) {
    const fs::path *full = Find(path);
    if (full == nullptr)
        return std::nullopt;
    std::ifstream in(*full, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    // For an empty file this sets the fail bit on text, not on in, so the result is an empty
    // string and not nullopt.
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

std::vector<std::string> DirectoryContentFiles::List(std::string_view folder, bool recursive) {
    if (IsRefused(folder, true))
        return {};
    return ListContentFolder(_files, folder, recursive);
}

} // namespace engine
