/*
 * Pairs two live groups, bound at construction, with one buffer each, which the list queries
 * refill and return by reference.
 */
#pragma once
// The character queries over the context "Game" (see ICharacterProvider).

#include "game/core/providers/ICharacterProvider.h"
#include "game/core/providers/LiveGroups.h"

namespace game {

class GameContext;

class CharacterProvider final : public ICharacterProvider {
public:
    explicit CharacterProvider(GameContext &context);

    GameEntity *GetEntityByGuid(std::string_view guid) override;
    const std::vector<GameEntity *> &GetCharactersView() override;
    const std::vector<GameEntity *> &GetResourceHarvest() override;

private:
    // Both groups come from the constructor's context and cannot be rebound, so they must outlive
    // the provider.
    LiveGroups::Group &_groupCharacterView;
    LiveGroups::Group &_groupResourceHarvest;
    std::vector<GameEntity *> _bufferCharacterView; // GetCharactersView and GetEntityByGuid
    std::vector<GameEntity *> _bufferResourceHarvest;
};

} // namespace game
