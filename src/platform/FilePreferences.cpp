/*
 * Keeps preferences in memory and stores them as one JSON object, each value tagged with its type.
 * Loading happens once, in the constructor, and sorts entries into usable values, out-of-range
 * ones kept as raw text, and bad ones that are skipped. Saving writes the first two groups back
 * through an atomic replace. A file that can be neither used nor moved aside sets a flag that
 * blocks saving for the rest of the object's life.
 */
#include "platform/FilePreferences.h"

#include "engine/files/DataFile.h"
#include "engine/kernel/Log.h"
#include "platform/DiskFileSystem.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace engine {
namespace {

constexpr const char *kOwner = "FilePreferences";

// Each value keeps its type: {"key": {"int": 1}} and so on.
nlohmann::json ToJson(const MemoryPreferences::Value &value) {
    if (const int *i = std::get_if<int>(&value))
        return {{"int", *i}};
    if (const float *f = std::get_if<float>(&value))
        return {{"float", *f}};
    // Whatever is neither int nor float has to be a string at this point; std::get throws for any
    // other alternative.
    return {{"string", std::get<std::string>(value)}};
}

enum class ReadValue { Ok, Bad, OutOfRange };

ReadValue ReadInt(const nlohmann::json &value, MemoryPreferences::Value &out) {
    if (!value.is_number_integer())
        return ReadValue::Bad;
    // The parser stores non-negative integers as unsigned, so those are compared as uint64_t; read
    // as int64_t, a huge one could turn negative and seem to fit. 2147483647 is accepted, while
    // 3000000000 gives OutOfRange. A number written as 1.0 is not an integer and was already Bad.
    const bool fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                          : value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                value.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits)
        return ReadValue::OutOfRange;
    out = static_cast<int>(value.get<int64_t>());
    return ReadValue::Ok;
}

ReadValue ReadFloat(const nlohmann::json &value, MemoryPreferences::Value &out) {
    // Integers are accepted too, so {"float": 1} loads as 1.0f.
    if (!value.is_number())
        return ReadValue::Bad;
    const double number = value.get<double>();
    // The range is checked on the double, before narrowing: 1e39 is finite as a double but above
    // the largest float, so it is OutOfRange.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return ReadValue::OutOfRange;
    out = static_cast<float>(number);
    return ReadValue::Ok;
}

ReadValue FromJson(const nlohmann::json &node, MemoryPreferences::Value &out) {
    // Exactly one type tag is allowed; {"int": 1, "float": 2} is Bad because nothing says which
    // one counts.
    if (!node.is_object() || node.size() != 1)
        return ReadValue::Bad;
    const auto entry = node.begin();
    const std::string &type = entry.key();
    const nlohmann::json &value = entry.value();
    if (type == "int")
        return ReadInt(value, out);
    if (type == "float")
        return ReadFloat(value, out);
    if (type == "string" && value.is_string()) {
        out = value.get<std::string>();
        return ReadValue::Ok;
    }
    return ReadValue::Bad;
}

} // namespace

FilePreferences::FilePreferences(std::string path) : _path(std::move(path)) {
    Load();
}

void FilePreferences::Load() {
    // Clears what an interrupted save may have left behind, before the file itself is inspected. A
    // missing file then simply means no stored preferences.
    RemoveStaleTemporaryOnDisk(_path);
    const DataFileKind kind = InspectDataFile(_path);
    if (kind == DataFileKind::Missing)
        return;
    if (kind != DataFileKind::Regular) {
        SetAside(std::string(UnreadableReason(kind)));
        return;
    }
    std::string text;
    if (FileResult read = ReadRegularFile(_path, text); !read) {
        // It may read next time: keep it, and do not save over it.
        _isHoldingDamagedFile = true;
        Log::Error(kOwner, read.message + "; using defaults, not saving");
        return;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // check handles together with valid JSON that is not an object.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        SetAside("not a JSON object");
        return;
    }
    for (const auto &[key, node] : root.items()) {
        Value value;
        switch (FromJson(node, value)) {
        case ReadValue::Ok:
            _values[key] = std::move(value);
            break;
        case ReadValue::OutOfRange:
            // Kept as JSON text outside _values, so Save can write the entry back unchanged.
            _refused[key] = node.dump();
            Log::Warning(kOwner, "preferences file " + _path + ": the value of '" + key +
                                     "' is out of its type's range; it is not used and stays in the file as it is");
            break;
        // Stored in neither map, so the next successful Save writes the file without this entry.
        case ReadValue::Bad:
            Log::Error(kOwner, "preferences file " + _path + ": skipped bad value of '" + key + "'");
            break;
        }
    }
}

// After a successful move the path is free and the flag stays false, so a later Save creates a
// fresh file there.
void FilePreferences::SetAside(const std::string &reason) {
    std::string error;
    std::optional<std::string> aside = MoveAsideOnDisk(_path, "damaged", error);
    if (!aside) {
        // Saving would overwrite the only copy; keep it and stay in memory.
        _isHoldingDamagedFile = true;
        Log::Error(kOwner, "preferences file " + _path + " is damaged (" + reason + ") and cannot be moved aside (" +
                               error + "); using defaults, not saving");
        return;
    }
    Log::Error(kOwner,
               "preferences file " + _path + " is damaged (" + reason + "); moved to " + *aside + ", using defaults");
}

void FilePreferences::DeleteKey(const std::string &key) {
    // The set-aside entry has to go as well, or the next Save would write the deleted key back.
    _refused.erase(key);
    MemoryPreferences::DeleteKey(key);
}

void FilePreferences::DeleteAll() {
    _refused.clear();
    MemoryPreferences::DeleteAll();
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
    for (const auto &[key, entry] : _refused) {
        // A value set since loading wins over the refused one. If "volume" was refused as {"int":
        // 3000000000} and is now 5 in _values, the file gets {"int": 5}. The parse cannot fail,
        // since the text came from dump.
        if (!root.contains(key))
            root[key] = nlohmann::json::parse(entry);
    }
    // Synced before the rename: a full disk or a crash leaves the old file, never a cut one.
    DiskFileSystem disk;
    if (FileResult written = disk.WriteAllTextAtomic(_path, root.dump(2)); !written)
        Log::Error(kOwner, "cannot save preferences: " + written.message);
}

} // namespace engine
