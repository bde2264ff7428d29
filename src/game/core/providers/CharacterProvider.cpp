/*
 * Answers character queries by refilling a member buffer from a live group on each call. The guid
 * search walks the list of GetCharactersView, so it costs a full refill even when the first
 * character matches.
 */
#include "game/core/providers/CharacterProvider.h"

#include "game/characters/CharacterView.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/providers/ProviderReads.h"

namespace game {

// The second group asks for the view as well, so a harvester without a view component is in
// neither list.
CharacterProvider::CharacterProvider(GameContext &context)
    : _groupCharacterView(LiveGroups::Of(context, GameMatcher::CharacterView())),
      _groupResourceHarvest(
          LiveGroups::Of(context, GameMatcher::CharacterView(), GameMatcher::CharacterResourceHarvest())) {}

GameEntity *CharacterProvider::GetEntityByGuid(std::string_view guid) {
    for (GameEntity *entity : GetCharactersView()) {
        const CharacterView *view = entity->characterView().CharacterView.Get();
        // An entity can be in the group while its view reference reads as none; it is passed over
        // and the search goes on.
        if (view != nullptr && ProviderReads::HasGuid(*view, guid))
            return entity;
    }
    return nullptr;
}

const std::vector<GameEntity *> &CharacterProvider::GetCharactersView() {
    return LiveGroups::Fill(_groupCharacterView, _bufferCharacterView);
}

const std::vector<GameEntity *> &CharacterProvider::GetResourceHarvest() {
    return LiveGroups::Fill(_groupResourceHarvest, _bufferResourceHarvest);
}

} // namespace game
