#pragma once
// Preferences kept in a JSON file in the data folder. A damaged file (or
// anything not a regular file) is logged and moved aside under its own
// stamped name, so the player starts with defaults and every bad file stays
// for inspection; writes go through a temporary file and a rename. A value
// out of its type's range is refused with a warning and written back as it
// was read, until the game sets that key.

#include "engine/prefs/MemoryPreferences.h"

#include <map>
#include <string>

namespace engine {

class FilePreferences final : public MemoryPreferences {
public:
    explicit FilePreferences(std::string path);

    void Save() override;
    void DeleteKey(const std::string &key) override;
    void DeleteAll() override;
    const std::string &FilePath() const { return _path; }

private:
    void Load();
    void SetAside(const std::string &reason);
    std::string _path;
    bool _isHoldingDamagedFile = false;          // it could not be moved aside
    std::map<std::string, std::string> _refused; // key -> its entry's JSON text, as read
};

} // namespace engine
