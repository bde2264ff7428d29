#pragma once
// Checks and moves for files in the player's data folder (the save, the
// preferences, the SDK's state), which other programs may have replaced by
// anything: a named pipe, a folder, a dangling link.

#include "engine/files/IFileSystem.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What stands at a path, found without opening it.
enum class DataFileKind { Missing, Regular, NotRegular, DanglingLink };

DataFileKind InspectDataFile(const std::string &path);
// Why a file of this kind cannot be read as data; empty for Regular and Missing.
std::string_view UnreadableReason(DataFileKind kind);

// Reads a regular file whole. Anything else fails with its reason, and a
// named pipe is never waited on: it is opened without blocking and checked
// before the first read.
FileResult ReadRegularFile(const std::string &path, std::string &contents);

// The name a file is kept under when it cannot be read:
// "<path>.<tag>-<yyyyMMddTHHmmss>Z" in UTC, then "-2", "-3"... after it while
// `isTaken` says the name is in use, so that no kept copy replaces another.
std::string SetAsideName(const std::string &path, std::string_view tag,
                         const std::function<bool(const std::string &)> &isTaken,
                         std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// Renames the file (or whatever stands there) on disk to its SetAsideName;
// the new name, or none with the reason in `error`.
std::optional<std::string> MoveAsideOnDisk(const std::string &path, std::string_view tag, std::string &error);

// The temporary file an atomic write of `path` goes through.
std::string TemporaryPathOf(const std::string &path);
// Deletes the temporary file an interrupted write of `path` left on disk; it
// is never the newest good copy, since only the rename publishes one. A
// folder of that name is left alone. True when something was deleted.
bool RemoveStaleTemporaryOnDisk(const std::string &path);

// Moves an unreadable data file aside and logs it as an error of `owner`,
// ending with `whenMoved` or, when it cannot be moved, with `whenStuck`.
// False in that case: the caller must never write over it.
bool SetUnreadableAside(std::string_view owner, const std::string &path, std::string_view reason,
                        std::string_view whenMoved, std::string_view whenStuck);

// Writes `text` to a temporary file, then renames it over `path` (creating
// the folder), so a crash leaves the old file whole; a failed write leaves
// no temporary file behind. False on failure.
bool WriteTextAtomicOnDisk(const std::string &path, const std::string &text);

} // namespace engine
