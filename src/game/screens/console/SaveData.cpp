/*
 * Writes and reads a record of two strings. FromJson checks syntax, then shape, then both members,
 * so its final reads cannot meet a wrong type.
 */
#include "game/screens/console/SaveData.h"

#include <nlohmann/json.hpp>

namespace game {

std::string SaveData::ToJson() const {
    // The ordered type keeps insertion order, so Id comes before Data; the plain one would sort
    // the keys and put Data first.
    nlohmann::ordered_json json;
    json["Id"] = Id;
    json["Data"] = Data;
    return json.dump();
}

std::optional<SaveData> SaveData::FromJson(std::string_view text, std::string &error) {
    // The false turns parse exceptions off: bad text comes back as a discarded value.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "the record is not JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        error = "the record is not a JSON object";
        return std::nullopt;
    }
    for (const char *member : {"Id", "Data"}) {
        auto found = json.find(member);
        if (found == json.end() || !found->is_string()) {
            error = std::string("the record's ") + member + " is not a string";
            return std::nullopt;
        }
    }
    return SaveData{json["Id"].get<std::string>(), json["Data"].get<std::string>()};
}

} // namespace game
