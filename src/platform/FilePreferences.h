#pragma once
// Preferences kept in a JSON file in the data folder. A damaged file is
// logged and moved aside, so the player starts with defaults and the bad
// file stays for inspection; writes go through a temporary file and a rename.

#include "engine/prefs/MemoryPreferences.h"

namespace engine {

class FilePreferences final : public MemoryPreferences {
public:
    explicit FilePreferences(std::string path);

    void Save() override;
    const std::string &FilePath() const { return _path; }

private:
    void Load();
    std::string _path;
    bool _isHoldingDamagedFile = false; // it could not be moved aside
};

} // namespace engine
