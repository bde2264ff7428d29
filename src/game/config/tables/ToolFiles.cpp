/*
 * Reads and replaces whole files in binary mode, so line endings pass through unchanged.
 */
#include "game/config/tables/ToolFiles.h"

#include <fstream>
#include <sstream>

namespace game {

namespace fs = std::filesystem;

std::optional<std::string> ToolFiles::Read(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    // Tests the input stream, not `text`: an empty file sets the fail bit on `text` but is still a
    // good read of "".
    if (file.bad())
        return std::nullopt;
    return text.str();
}

bool ToolFiles::Replace(const fs::path &path, const std::string &text) {
    fs::path temporary = path;
    temporary += ".tmp";
    std::error_code error;
    {
        // This scope closes the file before the rename below.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!(file << text) || !file.flush()) {
            file.close();
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace game
