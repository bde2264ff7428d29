#pragma once
// The key/value preferences of the player's device: small settings that live
// outside the save file (switches, volumes, counters, the language mark).
// Values are typed; reading a key as another type gives the default.

#include <string>

namespace engine {

class IPreferences {
public:
    virtual ~IPreferences() = default;

    virtual bool HasKey(const std::string &key) const = 0;
    virtual void DeleteKey(const std::string &key) = 0;
    virtual void DeleteAll() = 0;

    virtual int GetInt(const std::string &key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string &key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(const std::string &key, const std::string &defaultValue = {}) const = 0;

    virtual void SetInt(const std::string &key, int value) = 0;
    virtual void SetFloat(const std::string &key, float value) = 0;
    virtual void SetString(const std::string &key, const std::string &value) = 0;

    // Writes the values to storage; until then a crash may lose recent sets.
    virtual void Save() = 0;
};

} // namespace engine
