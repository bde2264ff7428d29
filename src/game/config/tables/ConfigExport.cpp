/*
 * Turns rows of any type with a field table into a JSON array and can store it under the content
 * root. GetExportData strips the row type, Export builds the text, and Save writes it to the file
 * named by GetPathSaveData. The root is shared by the whole program, so setting it moves all later
 * saves.
 */
#include "game/config/tables/ConfigExport.h"

#include "game/config/quorvel/RowsJson.h"

#include "engine/kernel/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace game {
namespace {

namespace fs = std::filesystem;

std::string &Root() {
    static std::string root = CASTLE_CONTENT_DIR;
    return root;
}

} // namespace

std::string ConfigExport::GetPathSaveData(const std::string &path) {
    return (fs::path(Root()) / (path + ".json")).string();
}

void ConfigExport::SetContentRoot(std::string root) {
    Root() = std::move(root);
}

const std::string &ConfigExport::ContentRoot() {
    return Root();
}

bool ConfigExport::Save(const std::string &path, const std::string &text) {
    fs::path file = GetPathSaveData(path);
    fs::path temporary = file;
    // Placed next to the target, so the rename stays within one directory.
    temporary += ".tmp";
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    {
        // The enclosing block closes the stream before the rename. Binary mode keeps line ends the
        // same on each platform.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!(out << text << '\n') || !out.flush()) {
            engine::Log::Error("ConfigExport", "could not write " + temporary.string());
            return false;
        }
    }
    fs::rename(temporary, file, error);
    if (error) {
        engine::Log::Error("ConfigExport", "could not replace " + file.string() + ": " + error.message());
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

std::string ConfigExport::Export(const quorvel::FieldTableBase &fields, const std::vector<const void *> &rows,
                                 const std::string &path, bool shouldSave) {
    auto array = nlohmann::ordered_json::array();
    for (const void *row : rows)
        array.push_back(quorvel::WriteRecord(fields, row));
    // dump throws on text that is not valid UTF-8; that happens before Save, so the old file
    // stays.
    std::string text = array.dump(4);
    if (shouldSave)
        Save(path, text);
    return text;
}

} // namespace game
