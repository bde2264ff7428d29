#pragma once
// Preferences held in memory: the twin for tests and the base of the
// file-backed store, which adds loading and saving.

#include "engine/prefs/IPreferences.h"

#include <map>
#include <variant>

namespace engine {

class MemoryPreferences : public IPreferences {
public:
    using Value = std::variant<int, float, std::string>;

    bool HasKey(const std::string &key) const override;
    void DeleteKey(const std::string &key) override;
    void DeleteAll() override;

    int GetInt(const std::string &key, int defaultValue = 0) const override;
    float GetFloat(const std::string &key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string &key, const std::string &defaultValue = {}) const override;

    void SetInt(const std::string &key, int value) override;
    void SetFloat(const std::string &key, float value) override;
    void SetString(const std::string &key, const std::string &value) override;

    void Save() override { ++_saveCount; }

    // How often Save was called; tests check that setters save at once.
    int SaveCount() const { return _saveCount; }
    const std::map<std::string, Value> &Values() const { return _values; }

protected:
    std::map<std::string, Value> _values;

private:
    int _saveCount = 0;
};

} // namespace engine
