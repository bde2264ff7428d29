#pragma once
// The JSON text of a stored record type; the store is generic over it. The
// saved game's form is defined in SaveRecordJson.cpp.

#include <memory>
#include <string>
#include <string_view>

namespace game {

class JsonSerializerSettings;
struct GameDataVo;

template <class T> struct SaveRecordJson;

template <> struct SaveRecordJson<GameDataVo> {
    static std::string ToJson(const GameDataVo &record, const JsonSerializerSettings &settings);
    // None, with the reason in `error`, when the text is not JSON of the record.
    static std::shared_ptr<GameDataVo> FromJson(std::string_view text, std::string &error);
};

} // namespace game
