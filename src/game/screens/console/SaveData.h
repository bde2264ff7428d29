#pragma once
// The record of one debug save in the remote store: its name and the saved
// game's JSON text, as one JSON object {"Id": ..., "Data": ...}.

#include <optional>
#include <string>
#include <string_view>

namespace game {

struct SaveData {
    std::string Id;
    std::string Data;

    std::string ToJson() const;
    // None, with the reason in `error`, unless the text is an object whose
    // `Id` and `Data` are strings.
    static std::optional<SaveData> FromJson(std::string_view text, std::string &error);
};

} // namespace game
