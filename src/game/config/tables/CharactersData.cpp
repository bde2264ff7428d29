/*
 * Hands each row with an id to the character definition of that id, then exports the rows. An
 * import runs both steps in that order, and ApplyData can also be called on its own. The rows are
 * not filtered on the way, so the JSON also holds those whose id is empty or unknown.
 */
#include "game/config/tables/CharactersData.h"

#include "game/characters/CharacterData.h"
#include "game/config/quorvel/RowList.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/GameConfigHelper.h"

#include "engine/kernel/Log.h"

namespace game {

const quorvel::FieldTable<CharacterScheme> &CharacterScheme::Fields() {
    using S = CharacterScheme;
    static const auto table = quorvel::FieldTable<S>("CharacterScheme")
                                  .Text("CharacterID", &S::CharacterID)
                                  .Text("RewOnDeathCur", &S::RewOnDeathCur)
                                  .Int("RewOnDeathValue", &S::RewOnDeathValue)
                                  .Int("SquadPower", &S::SquadPower)
                                  .Float("AttackDamage", &S::AttackDamage)
                                  .Float("AttackSpeed", &S::AttackSpeed)
                                  .Float("AttackDistance", &S::AttackDistance)
                                  .Float("MaxHealth", &S::MaxHealth)
                                  .Float("MoveSpeed", &S::MoveSpeed);
    return table;
}

std::vector<const quorvel::RowListField *> CharactersData::RowLists() const {
    static const quorvel::RowList<CharactersData, CharacterScheme> rows("TableData", "0", &CharactersData::TableData,
                                                                        CharacterScheme::Fields());
    return {&rows};
}

void CharactersData::ApplyData() {
    GameConfig *config = _config != nullptr ? _config : GameConfigHelper::GameConfig();
    for (const CharacterScheme &row : TableData) {
        // A row without an id is passed over without a log entry; an id that finds no character is
        // logged below.
        if (row.CharacterID.empty())
            continue;
        // Without a config each lookup gives null, so a missing config shows up as one error per
        // row with an id. A character that is found also proves that config may be dereferenced
        // below.
        CharacterData *character = config != nullptr ? config->GetCharacterDataById(row.CharacterID) : nullptr;
        if (character == nullptr) {
            engine::Log::Error("CharactersData", "ApplyData error not found characterData for id = " + row.CharacterID);
            continue;
        }
        character->SetData(row, *config);
    }
}

void CharactersData::ExportToJson() {
    ConfigExport::GetExportData(TableData, GameConfig::PathJsonCharactersData, true);
    engine::Log::Info("CharactersData", "Import CharactersData data complete, save to json");
}

void CharactersData::ImportDataComplete() {
    ApplyData();
    ExportToJson();
}

} // namespace game
