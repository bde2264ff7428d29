#include "platform/FilePreferences.h"

#include "engine/kernel/Log.h"
#include "platform/DiskFileSystem.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

constexpr const char *kOwner = "FilePreferences";

// Each value keeps its type: {"key": {"int": 1}} and so on.
nlohmann::json ToJson(const MemoryPreferences::Value &value) {
    if (const int *i = std::get_if<int>(&value))
        return {{"int", *i}};
    if (const float *f = std::get_if<float>(&value))
        return {{"float", *f}};
    return {{"string", std::get<std::string>(value)}};
}

bool FromJson(const nlohmann::json &node, MemoryPreferences::Value &out) {
    if (!node.is_object() || node.size() != 1)
        return false;
    const auto entry = node.begin();
    const std::string &type = entry.key();
    const nlohmann::json &value = entry.value();
    if (type == "int" && value.is_number_integer()) {
        out = value.get<int>();
    } else if (type == "float" && value.is_number()) {
        out = value.get<float>();
    } else if (type == "string" && value.is_string()) {
        out = value.get<std::string>();
    } else {
        return false;
    }
    return true;
}

} // namespace

FilePreferences::FilePreferences(std::string path) : _path(std::move(path)) {
    Load();
}

void FilePreferences::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(_path, ec))
        return;
    std::ifstream in(_path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        const std::string aside = _path + ".damaged";
        std::filesystem::rename(_path, aside, ec);
        if (ec) {
            // Saving would overwrite the only copy; keep it and stay in memory.
            _isHoldingDamagedFile = true;
            Log::Error(kOwner, "preferences file " + _path + " is damaged and cannot be moved to " + aside + " (" +
                                   ec.message() + "); using defaults, not saving");
            return;
        }
        Log::Error(kOwner, "preferences file " + _path + " is damaged; moved to " + aside + ", using defaults");
        return;
    }
    for (const auto &[key, node] : root.items()) {
        Value value;
        if (FromJson(node, value))
            _values[key] = std::move(value);
        else
            Log::Error(kOwner, "preferences file " + _path + ": skipped bad value of '" + key + "'");
    }
}

void FilePreferences::Save() {
    MemoryPreferences::Save();
    if (_isHoldingDamagedFile) {
        Log::Error(kOwner, "not saving over the damaged preferences file " + _path);
        return;
    }
    nlohmann::json root = nlohmann::json::object();
    for (const auto &[key, value] : _values)
        root[key] = ToJson(value);
    // Synced before the rename: a full disk or a crash leaves the old file, never a cut one.
    DiskFileSystem disk;
    if (FileResult written = disk.WriteAllTextAtomic(_path, root.dump(2)); !written)
        Log::Error(kOwner, "cannot save preferences: " + written.message);
}

} // namespace engine
