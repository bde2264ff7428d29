#pragma once
// Content held in memory, for tests and tools. Counts every access so a
// test can tell that a refused request never reached the files.

#include "engine/files/IContentFiles.h"

#include <map>

namespace engine {

class MemoryContentFiles final : public IContentFiles {
public:
    void Add(std::string path, std::string text) { _files[std::move(path)] = std::move(text); }
    void Remove(const std::string &path) { _files.erase(path); }

    bool Exists(std::string_view path) override;
    std::optional<std::string> Read(std::string_view path) override;
    std::vector<std::string> List(std::string_view folder, bool recursive) override;

    // Exists, Read and List calls so far.
    int AccessCount() const { return _accessCount; }

private:
    std::map<std::string, std::string, std::less<>> _files;
    int _accessCount = 0;
};

} // namespace engine
