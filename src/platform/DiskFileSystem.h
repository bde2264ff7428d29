/*
 * Declares the disk-backed implementation of the file system interface, which holds no state of
 * its own: every call works directly on the path it is given, and operations that can fail in
 * detail return a FileResult.
 */
#pragma once
// Save file access on the real file system.

#include "engine/files/DataFile.h"
#include "engine/files/IFileSystem.h"

namespace engine {

class DiskFileSystem final : public IFileSystem {
public:
    bool Exists(const std::string &path) const override;
    DataFileKind Kind(const std::string &path) const override;
    FileResult ReadAllText(const std::string &path, std::string &contents) const override;
    FileResult WriteAllTextAtomic(const std::string &path, std::string_view contents) override;
    FileResult CreateDirectory(const std::string &path) override;
    FileResult Delete(const std::string &path) override;
    FileResult Move(const std::string &from, const std::string &to) override;
    void RemoveStaleTemporary(const std::string &path) override;
};

} // namespace engine
