#pragma once
// Content read from a folder on disk (content/ of the build, or the folder
// the app is given). The folder is listed once, when this is made: lookups
// and listings read that index. The game never adds content while it runs,
// so a file added to the folder later is not seen. Symbolic links that lead
// out of the folder are refused, and linked folders are not followed.

#include "engine/files/IContentFiles.h"

#include <filesystem>
#include <map>
#include <set>

namespace engine {

class DirectoryContentFiles final : public IContentFiles {
public:
    explicit DirectoryContentFiles(std::filesystem::path root);

    bool Exists(std::string_view path) override;
    std::optional<std::string> Read(std::string_view path) override;
    std::vector<std::string> List(std::string_view folder, bool recursive) override;

    const std::filesystem::path &Root() const { return _root; }

private:
    void Index();
    void AddEntry(const std::filesystem::directory_entry &entry);
    // The file's absolute place, or nullptr when it is absent or refused.
    const std::filesystem::path *Find(std::string_view path) const;
    // True (logged) when the path is unsafe or goes through a link that leads out.
    bool IsRefused(std::string_view path, bool allowEmpty) const;
    // Whether the path, or a folder on it, is a link that leads out.
    bool LeadsOut(std::string_view path) const;

    std::filesystem::path _root;
    // Relative path ('/'-separated) -> the file it reads, for every file inside the root.
    std::map<std::string, std::filesystem::path, std::less<>> _files;
    // Relative paths of the links that lead out of the root.
    std::set<std::string, std::less<>> _escapes;
};

} // namespace engine
