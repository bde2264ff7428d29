/*
 * Keeps files and folders in two containers behind one mutex and reports failures as results with
 * a reason. The failure switches are atomics tested before the lock is taken, so another thread
 * can flip them while a writer is working. IsPresent and AddFolder take no lock themselves: their
 * callers already hold the mutex, which is not recursive, so locking again inside them would
 * break.
 */
#include "engine/files/MemoryFileSystem.h"

namespace engine {
namespace {

// Gives the text before the last slash: "a/b/c" yields "a/b", while "c" and "/c" both yield an
// empty string, which callers treat as having no parent.
std::string ParentOf(const std::string &path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

bool MemoryFileSystem::Exists(const std::string &path) const {
    std::lock_guard lock(_mutex);
    return IsPresent(path);
}

DataFileKind MemoryFileSystem::Kind(const std::string &path) const {
    std::lock_guard lock(_mutex);
    if (_files.count(path) > 0)
        return DataFileKind::Regular;
    return _folders.count(path) > 0 ? DataFileKind::NotRegular : DataFileKind::Missing;
}

void MemoryFileSystem::RemoveStaleTemporary(const std::string &) {}

bool MemoryFileSystem::IsPresent(const std::string &path) const {
    return _files.count(path) > 0 || _folders.count(path) > 0;
}

void MemoryFileSystem::AddFolder(const std::string &path) {
    // Walks upwards so that every ancestor is recorded too: "a/b" adds "a/b" and then "a". Each
    // parent is shorter than its child, so the loop ends.
    for (std::string folder = path; !folder.empty(); folder = ParentOf(folder))
        _folders.insert(folder);
}

FileResult MemoryFileSystem::ReadAllText(const std::string &path, std::string &contents) const {
    if (_failReads)
        return FileResult::Failure("cannot read " + path + ": reads are failing");
    std::lock_guard lock(_mutex);
    auto found = _files.find(path);
    if (found == _files.end())
        return FileResult::Failure("cannot open " + path + ": no such file");
    contents = found->second;
    return FileResult::Success();
}

FileResult MemoryFileSystem::WriteAllTextAtomic(const std::string &path, std::string_view contents) {
    if (_failWrites)
        return FileResult::Failure("cannot write " + path + ": writes are failing");
    std::string parent = ParentOf(path);
    std::lock_guard lock(_mutex);
    // A write does not create its folder, unlike PutFile; the parent must already be recorded, but
    // a path without one is accepted.
    if (!parent.empty() && _folders.count(parent) == 0) {
        return FileResult::Failure("cannot create " + path + ".tmp: no such folder");
    }
    _files[path] = std::string(contents);
    return FileResult::Success();
}

FileResult MemoryFileSystem::CreateDirectory(const std::string &path) {
    std::lock_guard lock(_mutex);
    if (_files.count(path) > 0)
        return FileResult::Failure("not a folder: " + path);
    AddFolder(path);
    return FileResult::Success();
}

FileResult MemoryFileSystem::Delete(const std::string &path) {
    std::lock_guard lock(_mutex);
    // Erasing an absent path still counts as success, and a folder of that name stays.
    _files.erase(path);
    return FileResult::Success();
}

FileResult MemoryFileSystem::Move(const std::string &from, const std::string &to) {
    if (_failMoves)
        return FileResult::Failure("cannot move " + from + " to " + to + ": moves are failing");
    std::lock_guard lock(_mutex);
    auto found = _files.find(from);
    if (found == _files.end())
        return FileResult::Failure("cannot move " + from + ": no such file");
    // This also stops a move of a file onto itself, which would otherwise erase the only entry
    // below.
    if (IsPresent(to))
        return FileResult::Failure("cannot move " + from + " to " + to + ": target exists");
    _files[to] = std::move(found->second);
    _files.erase(found);
    return FileResult::Success();
}

void MemoryFileSystem::PutFile(const std::string &path, std::string contents) {
    std::string parent = ParentOf(path);
    std::lock_guard lock(_mutex);
    if (!parent.empty())
        AddFolder(parent);
    _files[path] = std::move(contents);
}

} // namespace engine
