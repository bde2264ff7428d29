#pragma once
// File access for game data (the save file, state files): whole-file reads, durable
// replacement through a temporary file and a rename, and moving a file aside.
// The disk form is platform/DiskFileSystem; tests use MemoryFileSystem.

#include <string>
#include <string_view>

namespace engine {

enum class DataFileKind;

// The outcome of a file operation, with the reason when it failed.
struct FileResult {
    bool ok = true;
    std::string message;

    static FileResult Success() { return {}; }
    static FileResult Failure(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    virtual bool Exists(const std::string &path) const = 0;
    // What stands at `path`, found without opening it.
    virtual DataFileKind Kind(const std::string &path) const = 0;
    // Reads a regular file whole; anything else fails, without blocking.
    virtual FileResult ReadAllText(const std::string &path, std::string &contents) const = 0;
    // Writes a temporary file beside `path`, flushes it to disk and renames it
    // over `path`; on failure the previous file stays whole.
    virtual FileResult WriteAllTextAtomic(const std::string &path, std::string_view contents) = 0;
    // Creates the folder and its missing parents; an existing folder is fine.
    virtual FileResult CreateDirectory(const std::string &path) = 0;
    virtual FileResult Delete(const std::string &path) = 0;
    // Renames `from` to `to`; fails rather than replace an existing `to`.
    virtual FileResult Move(const std::string &from, const std::string &to) = 0;
    // Deletes what an interrupted WriteAllTextAtomic of `path` left behind.
    virtual void RemoveStaleTemporary(const std::string &path) = 0;
};

} // namespace engine
