/*
 * Turns the saved game into JSON text and back, reporting unreadable text as a null record with a
 * reason.
 */
#include "game/core/save/SaveRecordJson.h"

#include "game/core/save/SaveJsonSchema.h"

namespace game {

std::string SaveRecordJson<GameDataVo>::ToJson(const GameDataVo &record, const JsonSerializerSettings &settings) {
    return ToJsonText(record, settings);
}

std::shared_ptr<GameDataVo> SaveRecordJson<GameDataVo>::FromJson(std::string_view text, std::string &error) {
    auto record = MakeForRead<GameDataVo>();
    try {
        // Only JsonReadError is turned into a null result; other exceptions pass through to the
        // caller.
        ReadJsonText(text, *record);
    } catch (const JsonReadError &failure) {
        error = failure.what();
        return nullptr;
    }
    return record;
}

} // namespace game
