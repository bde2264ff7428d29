#pragma once
// The characters table: combat values and death reward of every character
// definition, pushed into the definitions when applied.

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class GameConfig;

struct CharacterScheme {
    std::string CharacterID;
    std::string RewOnDeathCur;
    int32_t RewOnDeathValue = 0;
    int32_t SquadPower = 0;
    float AttackDamage = 0.0f;
    float AttackSpeed = 0.0f;
    float AttackDistance = 0.0f;
    float MaxHealth = 0.0f;
    float MoveSpeed = 0.0f;

    static const quorvel::FieldTable<CharacterScheme> &Fields();
};

class CharactersData : public quorvel::DataContainerBase {
public:
    std::vector<CharacterScheme> TableData;

    // Where the character definitions are found; the settings hub binds itself.
    void BindConfig(GameConfig &config) { _config = &config; }

    // Hands every row with an id to the definition of that id; an id
    // without a definition logs an error. The rows stay as they are.
    void ApplyData();
    void ExportToJson();

    std::vector<const quorvel::RowListField *> RowLists() const override;
    void ImportDataComplete() override;

private:
    GameConfig *_config = nullptr;
};

} // namespace game
