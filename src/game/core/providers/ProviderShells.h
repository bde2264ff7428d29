#pragma once
// Stand-ins for what the query providers read of other subsystems' types that
// have not landed yet: the names their owners use, plain fields and answers
// that their users set, and no logic beyond what the owners state. Each owner
// replaces its part; the matching read in ProviderReads then calls the real
// member instead of looking for the stand-in.
//
//   TradeTentLevelData, TradeTentShell      production, trade and worker bots

#include "engine/scene/ObjectRef.h"
#include "game/battle/formations/CharacterFormation.h"
#include "game/buildings/components/BuildingComponents.h"
#include "game/characters/CharacterView.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"

#include <cstdint>
#include <map>
#include <vector>

namespace game {

// The market row of a trade tent's level.
struct TradeTentLevelData {
    int32_t maximumQueueSize = 0; // the longest customer queue allowed
};

// A trade tent whose queue answers are set by its user.
class TradeTentShell : public OcTradeTent {
public:
    CharacterFormation *minOrderFormation = nullptr;       // answer of GetCharacterFormationByMinOrder
    std::vector<CharacterFormation *> availableFormations; // answer of GetAvailableCharacterFormations
    std::map<int32_t, TradeTentLevelData> levelRows;       // market rows by building level

    CharacterFormation *GetCharacterFormationByMinOrder() const { return minOrderFormation; }
    const std::vector<CharacterFormation *> &GetAvailableCharacterFormations() const { return availableFormations; }
    // The row of `level`, or nothing when the market has none.
    const TradeTentLevelData *GetDataByBuildingLevel(int32_t level) const;
};

// Inline: the characters' tent search reads it without linking the providers.
inline const TradeTentLevelData *TradeTentShell::GetDataByBuildingLevel(int32_t level) const {
    auto found = levelRows.find(level);
    return found != levelRows.end() ? &found->second : nullptr;
}

} // namespace game
