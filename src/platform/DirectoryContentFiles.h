#pragma once
// Content read from a folder on disk (content/ of the build, or the folder
// the app is given). Symbolic links that lead out of the folder are refused.

#include "engine/files/IContentFiles.h"

#include <filesystem>

namespace engine {

class DirectoryContentFiles final : public IContentFiles {
public:
    explicit DirectoryContentFiles(std::filesystem::path root);

    bool Exists(std::string_view path) override;
    std::optional<std::string> Read(std::string_view path) override;
    std::vector<std::string> List(std::string_view folder, bool recursive) override;

    const std::filesystem::path &Root() const { return _root; }

private:
    // The file's absolute place, or none (with a log line) when it is refused.
    std::optional<std::filesystem::path> Resolve(std::string_view path, bool allowEmpty);

    std::filesystem::path _root;
};

} // namespace engine
