/*
 * Keeps typed preferences in a JSON file. The constructor loads the file into the inherited map,
 * which then serves reads and takes changes in memory; Save writes the whole map back. A bad entry
 * costs only itself, while text that is not a JSON object leaves the map empty.
 */
#include "engine/prefs/FilePreferences.h"

#include "engine/kernel/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

constexpr const char* kOwner = "FilePreferences";

// Each value keeps its type: {"key": {"int": 1}} and so on.
nlohmann::json ToJson(const MemoryPreferences::Value& value) {
    if (const int* i = std::get_if<int>(&value)) return {{"int", *i}};
    if (const float* f = std::get_if<float>(&value)) return {{"float", *f}};
    return {{"string", std::get<std::string>(value)}};
}

// Needs exactly one member, so begin() is the whole entry; `out` is untouched on false. A float
// accepts any number, but an int rejects 1.5.
bool FromJson(const nlohmann::json& node, MemoryPreferences::Value& out) {
    if (!node.is_object() || node.size() != 1) return false;
    const auto entry = node.begin();
    const std::string& type = entry.key();
    const nlohmann::json& value = entry.value();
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

FilePreferences::FilePreferences(std::string path) : _path(std::move(path)) { Load(); }

void FilePreferences::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(_path, ec)) return;
    std::ifstream in(_path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad syntax yields a discarded value, so an empty file also takes the
    // damaged path.
    nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        const std::string aside = _path + ".damaged";
        // Moved aside because the next Save would otherwise replace the file's contents.
        std::filesystem::rename(_path, aside, ec);
        Log::Error(kOwner, "preferences file " + _path + " is damaged; moved to " + aside + ", using defaults");
        return;
    }
    for (const auto& [key, node] : root.items()) {
        Value value;
        if (FromJson(node, value))
            _values[key] = std::move(value);
        else
            Log::Error(kOwner, "preferences file " + _path + ": skipped bad value of '" + key + "'");
    }
}

void FilePreferences::Save() {
    MemoryPreferences::Save();
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [key, value] : _values) root[key] = ToJson(value);
    // Written beside the target and then renamed over it, so a failed write leaves the previous
    // preferences in place.
    const std::string temp = _path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << root.dump(2);
        if (!out) {
            Log::Error(kOwner, "cannot write preferences to " + temp);
            return;
        }
    }
    // The block above has closed the stream before the file is renamed.
    std::error_code ec;
    std::filesystem::rename(temp, _path, ec);
    if (ec) Log::Error(kOwner, "cannot replace " + _path + ": " + ec.message());
}

} // namespace engine
