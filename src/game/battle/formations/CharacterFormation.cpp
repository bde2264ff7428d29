/*
 * Keeps two records of a line in step: the fixed places and the list of characters in order of
 * adding. GetFreeItem finds a place, Add fills both records, and FreeItem clears both.
 */
#include "game/battle/formations/CharacterFormation.h"

#include "game/characters/CharacterView.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>

namespace game {

void CharacterFormation::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<CharacterFormation>("CharacterFormation").Base<StockFormationBase>();
}

void CharacterFormation::Init() {
    BuildSlots(Items);
}

// The lowest free place wins, so with places 0 and 2 taken the index is 1. Test the pointer, since
// index 0 is also returned for a full line.
CharacterStockData *CharacterFormation::GetFreeItem(int32_t &index) {
    for (size_t at = 0; at < Items.size(); ++at) {
        if (Items[at].Character.IsNone()) {
            index = static_cast<int32_t>(at);
            return &Items[at];
        }
    }
    index = 0;
    return nullptr;
}

// Overwrites the place without checking it, so pass one that GetFreeItem has just returned.
void CharacterFormation::Add(CharacterView &characterView, CharacterStockData &freeItem) {
    freeItem.Character = &characterView;
    Character.emplace_back(&characterView);
}

void CharacterFormation::SetSeller(CcSeller *seller) {
    Seller = seller;
}

// Later places are not shifted, so a gap stays until someone takes it.
void CharacterFormation::FreeItem(CharacterView &characterView) {
    for (CharacterStockData &place : Items) {
        if (place.Character.Get() == &characterView) {
            place.Character.Reset();
            break;
        }
    }
    auto found = std::find_if(Character.begin(), Character.end(),
                              [&characterView](const auto &held) { return held.Get() == &characterView; });
    if (found != Character.end())
        Character.erase(found);
}

} // namespace game
