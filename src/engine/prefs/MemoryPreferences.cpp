/*
 * Answers typed reads and writes from one map of variants. Setters replace whatever the key held,
 * and getters share one lookup that never converts or inserts.
 */
#include "engine/prefs/MemoryPreferences.h"

namespace engine {
namespace {

// Gives the fallback both for a missing key and for another type: after SetInt("x", 1),
// GetFloat("x", 0.5f) returns 0.5, though HasKey("x") is true.
template <class T>
T Read(const std::map<std::string, MemoryPreferences::Value> &values, const std::string &key, T fallback) {
    auto it = values.find(key);
    if (it == values.end())
        return fallback;
    if (const T *value = std::get_if<T>(&it->second))
        return *value;
    return fallback;
}

} // namespace

bool MemoryPreferences::HasKey(const std::string &key) const {
    return _values.count(key) != 0;
}
void MemoryPreferences::DeleteKey(const std::string &key) {
    _values.erase(key);
}
void MemoryPreferences::DeleteAll() {
    _values.clear();
}

int MemoryPreferences::GetInt(const std::string &key, int defaultValue) const {
    return Read<int>(_values, key, defaultValue);
}
float MemoryPreferences::GetFloat(const std::string &key, float defaultValue) const {
    return Read<float>(_values, key, defaultValue);
}
std::string MemoryPreferences::GetString(const std::string &key, const std::string &defaultValue) const {
    return Read<std::string>(_values, key, defaultValue);
}

// Assignment also changes the stored type, so a key set as a string and then as an int no longer
// reads as a string.
void MemoryPreferences::SetInt(const std::string &key, int value) {
    _values[key] = value;
}
void MemoryPreferences::SetFloat(const std::string &key, float value) {
    _values[key] = value;
}
void MemoryPreferences::SetString(const std::string &key, const std::string &value) {
    _values[key] = value;
}

} // namespace engine
