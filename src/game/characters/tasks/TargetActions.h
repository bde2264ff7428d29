#pragma once
// The actions of the units' graphs that choose what a unit attacks: the
// character (`Target`, `PriorityTarget`), the building (`TargetBuilding`) and
// the leader's collectable (`ResourceObject`). Each runs every frame until left.

#include "game/buildings/components/OcBuildingTarget.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/collectables/CollectedResource.h"

#include "engine/behaviour/Param.h"
#include "engine/behaviour/Task.h"

#include <vector>

namespace game {

// On travel levels, the nearest enemy priority building in reach, else the
// nearest destructible one.
class SetBuildingTarget final : public engine::ActionTaskOf<CharacterView> {
public:
    engine::Param<ICharactersController *> CharactersController;
    engine::Param<bool> IsEnemy;
    engine::Param<CharacterView *> Target; // not read
    engine::Param<OcBuildingTarget *> TargetBuilding;
    engine::Param<float> DistanceToTarget;

protected:
    void OnUpdate(float dt) override;

private:
    bool IsInReach(const OcBuildingTarget *building) const;
};

// The leader's collectable: the nearest with health left (in the splash
// sector for splash weapons) within `CollectDistance`.
class SetMiningTarget final : public engine::ActionTaskOf<CharacterView> {
public:
    engine::Param<IInputProvider *> InputProvider;
    engine::Param<ICharactersController *> CharactersController;
    engine::Param<CollectedResource *> ResourceObject;
    engine::Param<CharacterView *> Target; // not read
    engine::Param<float> CollectDistance;

protected:
    void OnUpdate(float dt) override;
};

// On travel levels, the nearest attackable unit of the other side in the
// aggression radius; priority kinds, a friend's attacker and a lone leader
// come before it as the unit's definition and settings say.
class SetTarget final : public engine::ActionTaskOf<CharacterView> {
public:
    engine::Param<bool> IsEnemy;
    engine::Param<ICharactersController *> CharactersController;
    engine::Param<CharacterView *> Target;
    engine::Param<CharacterView *> Damaging;
    engine::Param<CharacterView *> FriendDamaging;
    engine::Param<CharacterView *> PriorityTarget;
    engine::Param<bool> LastStateIsIdle;
    engine::Param<float> AttackDistance;
    engine::Param<float> IdleAgroDistance;
    engine::Param<float> BattleAgroDistance;
    engine::Param<float> KingAgroRadiusMult;
    engine::Param<bool> SwitchToAttacker; // not read
    engine::Param<float> FriendHelpDistance;

    // The tower guards of `list`, into the task's own list.
    const std::vector<CharacterView *> &GetIsTowerCharacter(const std::vector<CharacterView *> &list);

protected:
    void OnUpdate(float dt) override;

private:
    // The highest-rated priority kind among the found units; none without one.
    CharacterView *FindPriorityTarget(const std::vector<CharacterView *> &found,
                                      const ICharactersController &characters);
    CharacterView *LoneLeaderInReach(const ICharactersController &characters, float radius) const;

    std::vector<CharacterView *> _priorityCandidates;
    std::vector<CharacterView *> _towerCharacters;
    std::vector<CharacterView *> _found; // the searches' list, kept so the shared one may change
};

} // namespace game
