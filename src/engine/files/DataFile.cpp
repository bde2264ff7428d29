/*
 * Reads, replaces and sets aside data files through POSIX calls and std::filesystem. Writing goes
 * through a temporary file beside the target, which is then renamed over it. A file that cannot be
 * used is renamed to a free, time-stamped name instead of being deleted, and the outcome is
 * logged. Most failures come back as results or error text rather than exceptions.
 */
#include "engine/files/DataFile.h"

#include "engine/kernel/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

FileResult SystemFailure(std::string_view what, const std::string &path) {
    return FileResult::Failure(std::string(what) + " " + path + ": " + std::strerror(errno));
}

std::string UtcStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

// Uses lstat so that a link pointing nowhere still counts as a taken name.
bool IsOnDisk(const std::string &path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

// The link itself is examined first, which separates an absent path from a dangling link; a link
// to a regular file counts as Regular. Any lstat failure reads as Missing, whatever its cause.
DataFileKind InspectDataFile(const std::string &path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0)
        return DataFileKind::Missing;
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0)
        return S_ISLNK(link.st_mode) ? DataFileKind::DanglingLink : DataFileKind::NotRegular;
    return S_ISREG(target.st_mode) ? DataFileKind::Regular : DataFileKind::NotRegular;
}

// Empty for kinds that give no reason to set the file aside.
std::string_view UnreadableReason(DataFileKind kind) {
    switch (kind) {
    case DataFileKind::NotRegular:
        return "not a regular file";
    case DataFileKind::DanglingLink:
        return "a symbolic link to nothing";
    case DataFileKind::Missing:
    case DataFileKind::Regular:
        break;
    }
    return {};
}

// O_NONBLOCK keeps the open from waiting on a pipe that has no writer. The type check uses the
// descriptor, so it concerns the very file being read even if the path changes meanwhile.
// `contents` is assigned only on success.
FileResult ReadRegularFile(const std::string &path, std::string &contents) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return SystemFailure("cannot open", path);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return FileResult::Failure("cannot read " + path + ": not a regular file");
    }
    std::string text;
    // The size is just a reservation; the loop reads until end of file, so a file that grows is
    // still read on.
    text.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived, so it is tried again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            // The message is built before close, which may change errno.
            FileResult failure = SystemFailure("cannot read", path);
            ::close(fd);
            return failure;
        }
        if (count == 0)
            break;
        text.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd);
    contents = std::move(text);
    return FileResult::Success();
}

// Tries the plain name first, then the same name with "-2", "-3" and so on until `isTaken` says
// no.
std::string SetAsideName(const std::string &path, std::string_view tag,
                         const std::function<bool(const std::string &)> &isTaken,
                         std::chrono::system_clock::time_point now) {
    const std::string base = path + "." + std::string(tag) + "-" + UtcStamp(now) + "Z";
    std::string name = base;
    for (int copy = 2; isTaken(name); ++copy)
        name = base + "-" + std::to_string(copy);
    return name;
}

// A free name is picked beforehand because rename would replace an existing file. `error` is
// written only on failure.
std::optional<std::string> MoveAsideOnDisk(const std::string &path, std::string_view tag, std::string &error) {
    const std::string aside = SetAsideName(path, tag, IsOnDisk);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        error = std::string("cannot move ") + path + " to " + aside + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return aside;
}

std::string TemporaryPathOf(const std::string &path) {
    return path + ".tmp";
}

// True only when something was removed: an absent file, a directory or a failed unlink gives
// false. A link is removed itself, not its target.
bool RemoveStaleTemporaryOnDisk(const std::string &path) {
    const std::string temporary = TemporaryPathOf(path);
    struct stat info {};
    if (::lstat(temporary.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    return ::unlink(temporary.c_str()) == 0;
}

// Returns whether the path was vacated; the log line ends with `whenMoved` or `whenStuck` to
// match.
bool SetUnreadableAside(std::string_view owner, const std::string &path, std::string_view reason,
                        std::string_view whenMoved, std::string_view whenStuck) {
    std::string error;
    std::optional<std::string> aside = MoveAsideOnDisk(path, "bad", error);
    const std::string what = path + ": unreadable (" + std::string(reason) + ")";
    if (!aside) {
        Log::Error(owner, what + " and cannot be moved aside (" + error + "); " + std::string(whenStuck));
        return false;
    }
    Log::Error(owner, what + ", moved aside to " + *aside + "; " + std::string(whenMoved));
    return true;
}

// The old file stays untouched until the rename, so a failed write leaves it as it was. The
// temporary sits in the same folder, as a rename cannot cross file systems.
bool WriteTextAtomicOnDisk(const std::string &path, const std::string &text) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The error is not checked here: if the folder is unusable, opening the temporary fails.
    fs::create_directories(fs::path(path).parent_path(), error);
    const std::string temporary = TemporaryPathOf(path);
    bool isWritten = false;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (file) {
            file << text;
            // Pushes buffered text out so that a write failure shows in the stream state read
            // next; leaving the scope closes the file before the rename.
            file.flush();
            isWritten = static_cast<bool>(file);
        }
    }
    if (isWritten)
        fs::rename(temporary, path, error);
    if (!isWritten || error) {
        RemoveStaleTemporaryOnDisk(path);
        return false;
    }
    return true;
}

} // namespace engine
