#pragma once
// File helpers of the save store. They log any failure at error level and
// report it to the caller rather than hiding it.

#include <string>
#include <string_view>

namespace engine {
class IFileSystem;
}

namespace game {

class FileHandling {
public:
    // Creates the file's folder when missing, then replaces the file's whole
    // content through a temporary file; false (logged) on failure, with the
    // previous file left whole.
    static bool CreateDirectoryIfDoesntExistAndWriteAllText(engine::IFileSystem &files, const std::string &filename,
                                                            std::string_view contents);
    // Deletes the file when it exists; false (logged) on failure.
    static bool DeleteIfExists(engine::IFileSystem &files, const std::string &path);
};

} // namespace game
