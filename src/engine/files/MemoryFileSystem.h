#pragma once
// An in-memory file system for tests and benchmarks: files and folders by
// full path, with switches that make writes or moves fail. A folder stands
// for anything that is not a regular file. Writes never leave a temporary file. Its calls may come
// from a writer thread; Files() is read once that writer is idle.

#include "engine/files/DataFile.h"
#include "engine/files/IFileSystem.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>

namespace engine {

class MemoryFileSystem final : public IFileSystem {
public:
    bool Exists(const std::string &path) const override;
    DataFileKind Kind(const std::string &path) const override;
    FileResult ReadAllText(const std::string &path, std::string &contents) const override;
    FileResult WriteAllTextAtomic(const std::string &path, std::string_view contents) override;
    FileResult CreateDirectory(const std::string &path) override;
    FileResult Delete(const std::string &path) override;
    FileResult Move(const std::string &from, const std::string &to) override;
    void RemoveStaleTemporary(const std::string &path) override;

    // Test access.
    void PutFile(const std::string &path, std::string contents);
    const std::map<std::string, std::string> &Files() const { return _files; }
    bool HasFolder(const std::string &path) const {
        std::lock_guard lock(_mutex);
        return _folders.count(path) > 0;
    }
    void FailWrites(bool fail) { _failWrites = fail; }
    void FailReads(bool fail) { _failReads = fail; }
    void FailMoves(bool fail) { _failMoves = fail; }

private:
    bool IsPresent(const std::string &path) const;
    void AddFolder(const std::string &path);

    mutable std::mutex _mutex;
    std::map<std::string, std::string> _files;
    std::set<std::string> _folders;
    std::atomic<bool> _failWrites = false;
    std::atomic<bool> _failReads = false;
    std::atomic<bool> _failMoves = false;
};

} // namespace engine
