/*
 * Performs file operations on the real disk and reports failures as FileResult messages instead of
 * exceptions. Replacing a file goes through a temporary: its contents are written and flushed, it
 * is renamed over the target, and then the folder is flushed. Inspection and regular-file reads
 * are passed on to the shared data file helpers.
 */
#include "platform/DiskFileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads errno, so it must be called right after the failing call, before anything else can change
// it.
FileResult SystemFailure(std::string_view what, const std::string &path) {
    return FileResult::Failure(std::string(what) + " " + path + ": " + std::strerror(errno));
}

FileResult WriteAndSync(const std::string &path, std::string_view contents) {
    // O_TRUNC empties a leftover file of the same name, so no old bytes remain behind shorter new
    // contents.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return SystemFailure("cannot create", path);
    const char *data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            // The message is built before close, which may overwrite errno.
            FileResult failure = SystemFailure("cannot write", path);
            ::close(fd);
            return failure;
        }
        // write may accept fewer bytes than asked: if 4 of 10 are taken, the next pass starts at
        // the fifth byte with 6 left.
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (::fsync(fd) != 0) {
        FileResult failure = SystemFailure("cannot flush", path);
        ::close(fd);
        return failure;
    }
    if (::close(fd) != 0)
        return SystemFailure("cannot close", path);
    return FileResult::Success();
}

// Makes the rename itself durable.
void SyncFolder(const fs::path &folder) {
    // A bare file name has an empty parent path, which means the current folder. Failures are
    // ignored here because the rename has already taken effect.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool DiskFileSystem::Exists(const std::string &path) const {
    std::error_code error;
    return fs::exists(path, error);
}

DataFileKind DiskFileSystem::Kind(const std::string &path) const {
    return InspectDataFile(path);
}

FileResult DiskFileSystem::ReadAllText(const std::string &path, std::string &contents) const {
    return ReadRegularFile(path, contents);
}

// The target is untouched until the rename, so a failure before it leaves the old contents in
// place, and the temporary is unlinked on both failure paths.
FileResult DiskFileSystem::WriteAllTextAtomic(const std::string &path, std::string_view contents) {
    std::string temporary = TemporaryPathOf(path);
    FileResult written = WriteAndSync(temporary, contents);
    if (!written) {
        ::unlink(temporary.c_str());
        return written;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        FileResult failure = SystemFailure("cannot replace", path);
        ::unlink(temporary.c_str());
        return failure;
    }
    SyncFolder(fs::path(path).parent_path());
    return FileResult::Success();
}

// Missing parents are created too, and a folder that already exists counts as success.
FileResult DiskFileSystem::CreateDirectory(const std::string &path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error)
        return FileResult::Failure("cannot create folder " + path + ": " + error.message());
    if (!fs::is_directory(path, error))
        return FileResult::Failure("not a folder: " + path);
    return FileResult::Success();
}

// Removing a path that does not exist is not an error for fs::remove, so it succeeds; a folder
// that still has entries fails.
FileResult DiskFileSystem::Delete(const std::string &path) {
    std::error_code error;
    fs::remove(path, error);
    if (error)
        return FileResult::Failure("cannot delete " + path + ": " + error.message());
    return FileResult::Success();
}

FileResult DiskFileSystem::Move(const std::string &from, const std::string &to) {
    std::error_code error;
    // rename would silently replace an existing file, so the target is checked first.
    if (fs::exists(to, error))
        return FileResult::Failure("cannot move " + from + " to " + to + ": target exists");
    if (::rename(from.c_str(), to.c_str()) != 0)
        return SystemFailure("cannot move " + from + " to", to);
    return FileResult::Success();
}

void DiskFileSystem::RemoveStaleTemporary(const std::string &path) {
    RemoveStaleTemporaryOnDisk(path);
}

} // namespace engine
