/*
 * Chooses what a unit attacks or collects and writes the choice into the tasks' parameters. The
 * three updates have one shape: they check the level or the input, drop the choice when the unit
 * cannot be attacked, search through the characters controller, and test distances before writing.
 * An early return on the level or input check leaves the parameters as they were, while a search
 * that ends with nothing in reach writes null. The unit search also keeps its results in a member
 * list, which the priority choice then reads.
 */
#include "game/characters/tasks/TargetActions.h"

#include "game/buildings/components/OcBuildingTarget.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/characters/attack/IAttackSettings.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/characters/tasks/CharactersHelper.h"
#include "game/characters/tasks/TaskSupport.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/scenes/ISceneController.h"

#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace game {

using task_support::Held;
using task_support::PositionOf;

namespace {

// A missing controller or scene counts as not being a travel level. Callers rely on this: after a
// true result they use the controller without another null check.
bool IsTravelLevel(const ICharactersController *characters) {
    const ISceneController *scene = characters != nullptr ? characters->SceneController() : nullptr;
    return scene != nullptr && scene->IsTravelLevel();
}

bool IsLeader(const CharacterView &unit) {
    return unit.IsMainPlayer();
}

} // namespace

// ---- SetBuildingTarget ----

void SetBuildingTarget::OnUpdate(float) {
    ICharactersController *characters = Held(CharactersController);
    if (!IsTravelLevel(characters) || IsEnemy.Get())
        return;
    CharacterView &unit = Agent();
    if (!unit.CanBeAttacked()) {
        // Written on purpose instead of just returning, so that a unit which can no longer be
        // attacked does not keep a building chosen in an earlier frame.
        TargetBuilding.Set(nullptr);
        return;
    }
    const glm::vec3 position = PositionOf(unit);
    OcBuildingTarget *building = characters->GetNearestPriorityBuilding(position, true);
    // The plain nearest building is asked for when the priority one is null or too far away. That
    // second result is still untested here, so the reach test runs again before the write.
    if (!IsInReach(building))
        building = characters->GetNearestBuilding(position, true);
    TargetBuilding.Set(IsInReach(building) ? building : nullptr);
}

bool SetBuildingTarget::IsInReach(const OcBuildingTarget *building) const {
    if (building == nullptr)
        return false;
    const float distance = glm::distance(PositionOf(Agent()), building->GetTransform().Position());
    // The building's offset shortens the measured distance. With a distance of 7, an offset of 2
    // and a limit of 6, 5 < 6 is in reach; at a distance of 8 the result is 6, and the strict
    // comparison rejects it.
    return distance - building->AttackDistanceOffset() < DistanceToTarget.Get();
}

// ---- SetMiningTarget ----

void SetMiningTarget::OnUpdate(float) {
    // The provider is only tested for presence here; no input is read from it. Without one the
    // update leaves `ResourceObject` untouched.
    if (Held(InputProvider) == nullptr)
        return;
    CharacterView &unit = Agent();
    ICharactersController *characters = Held(CharactersController);
    if (!unit.CanBeAttacked() || characters == nullptr) {
        ResourceObject.Set(nullptr);
        return;
    }
    const glm::vec3 position = PositionOf(unit);
    CollectedResource *resource = nullptr;
    const IAttackSettings *settings = unit.GetAttackSetting();
    const engine::Transform *transform = unit.UnitTransform();
    // The sector search needs a facing direction, so a splash unit without a transform falls back
    // to the search around its position, as does a unit without attack settings.
    if (settings != nullptr && settings->ShouldUseSplashDamage() && transform != nullptr)
        resource = characters->GetNearestMiningResourceByAngleRange(position, transform->Forward(),
                                                                    settings->SplashRange(), settings->SplashAngle());
    else
        resource = characters->GetNearestMiningResource(position);
    // The limit applies to both searches, so a resource inside a splash range of 5 is still
    // refused when `CollectDistance` is 3. Unlike the building test this one is inclusive: a
    // distance of exactly 3 passes.
    const bool isInReach =
        resource != nullptr && glm::distance(position, resource->GetTransform().Position()) <= CollectDistance.Get();
    ResourceObject.Set(isInReach ? resource : nullptr);
}

// ---- SetTarget ----

void SetTarget::OnUpdate(float) {
    ICharactersController *characters = Held(CharactersController);
    if (!IsTravelLevel(characters))
        return;
    const std::vector<CharacterView *> &candidates = characters->GetTargets(IsEnemy.Get());
    if (candidates.empty()) {
        if (Held(Target) != nullptr)
            Target.Set(nullptr);
        return;
    }
    CharacterView &unit = Agent();
    if (!unit.CanBeAttacked()) {
        Target.Set(nullptr);
        return;
    }
    // Cleared before the search so that a priority choice from an earlier frame does not outlive
    // it; the parameter is set again only when a priority unit is found below.
    PriorityTarget.Set(nullptr);
    CharacterView *nearest = nullptr;
    float radius = LastStateIsIdle.Get() ? IdleAgroDistance.Get() : BattleAgroDistance.Get();
    // The radius never falls below the attack distance, or a unit could ignore targets it can
    // already hit. With idle 5, battle 9 and attack 7, it is 7 after idling and 9 in battle.
    radius = std::max(radius, AttackDistance.Get());

    static const CharactersHelper::Predicate<CharacterView> kNotLeader = [](const CharacterView &view) {
        return !IsLeader(view);
    };
    // The leader is left out at first and let in by the second search when no other unit is near.
    _found = CharactersHelper::GetNearestTargets(unit, radius, candidates, nearest, kNotLeader);
    if (nearest == nullptr)
        _found = CharactersHelper::GetNearestTargets(unit, radius, candidates, nearest);
    const IAttackSettings *settings = unit.GetAttackSetting();
    // Missing settings count as not putting tower characters first. The search then runs again
    // with the non-tower predicate, and its list replaces the earlier one.
    if (settings == nullptr || !settings->ShouldAttackTowerCharactersFirst())
        _found =
            CharactersHelper::GetNearestTargets(unit, radius, candidates, nearest, CharactersHelper::CharacterNonTower);

    CharacterView *attacker = Held(FriendDamaging);
    // A friend's attacker counts only when the searches gave no nearest unit. It is measured
    // against its own distance, so with a radius of 6 and a help distance of 10 an attacker at 8
    // is accepted. Adding it to `_found` lets the priority choice below consider it too.
    if (attacker != nullptr && nearest == nullptr &&
        std::find(_found.begin(), _found.end(), attacker) == _found.end() &&
        glm::distance(PositionOf(unit), PositionOf(*attacker)) < FriendHelpDistance.Get()) {
        _found.push_back(attacker);
        nearest = attacker;
    }

    if (CharacterView *priority = FindPriorityTarget(_found, *characters)) {
        Target.Set(priority);
        PriorityTarget.Set(priority);
        return;
    }
    // Reached only without a priority unit. A lone leader in reach then replaces the nearest unit,
    // even a friend's attacker.
    if (CharacterView *leader = LoneLeaderInReach(*characters, radius))
        nearest = leader;
    Target.Set(nearest);
}

CharacterView *SetTarget::FindPriorityTarget(const std::vector<CharacterView *> &found,
                                             const ICharactersController &characters) {
    const CharacterData *data = Agent().CharacterData();
    if (data == nullptr || data->PriorityTargets().empty())
        return nullptr;
    _priorityCandidates.clear();
    const CharacterView *leader = characters.PlayerMain();
    for (const CharacterData *entry : data->PriorityTargets()) {
        if (entry == nullptr)
            continue;
        auto match = std::find_if(found.begin(), found.end(), [entry](const CharacterView *view) {
            return view != nullptr && view->CharacterDataId() == entry->Id();
        });
        // An entry gives at most one candidate, the first found unit with its id. The leader is
        // never a candidate, and without a main player no entry gives one.
        if (match == found.end() || leader == nullptr || *match == leader)
            continue;
        _priorityCandidates.push_back(*match);
    }
    if (_priorityCandidates.empty())
        return nullptr;
    // Stable, so among equal ratings the later entry (the last one) wins.
    std::stable_sort(_priorityCandidates.begin(), _priorityCandidates.end(),
                     [](const CharacterView *a, const CharacterView *b) {
                         // A unit without a definition rates as 0, so the comparison needs no
                         // separate null case.
                         const int32_t ratingA = a->CharacterData() != nullptr ? a->CharacterData()->AgroRating() : 0;
                         const int32_t ratingB = b->CharacterData() != nullptr ? b->CharacterData()->AgroRating() : 0;
                         return ratingA < ratingB;
                     });
    // Ascending order puts the highest rating at the back: candidates rated 5, 2, 5 become 2, 5,
    // 5, and the third one is returned.
    return _priorityCandidates.back();
}

CharacterView *SetTarget::LoneLeaderInReach(const ICharactersController &characters, float radius) const {
    CharacterView *leader = characters.PlayerMain();
    if (!IsEnemy.Get() || characters.Players().size() != 1 || leader == nullptr || !leader->CanBeAttacked())
        return nullptr;
    const float agro = CharactersHelper::GetAgroDistanceToMainPlayer(LastStateIsIdle.Get(), IdleAgroDistance.Get(),
                                                                     BattleAgroDistance.Get(), AttackDistance.Get(),
                                                                     KingAgroRadiusMult.Get());
    const float distance = glm::distance(PositionOf(*leader), PositionOf(Agent()));
    const bool isAttacker = Held(Damaging) == leader;
    // The leader is taken inside the aggression distance, or inside the wider search radius while
    // being the one who damages this unit. With distances 4 and 6, a leader at 5 is chosen only as
    // the attacker.
    return distance < agro || (distance < radius && isAttacker) ? leader : nullptr;
}

const std::vector<CharacterView *> &SetTarget::GetIsTowerCharacter(const std::vector<CharacterView *> &list) {
    // The returned reference points at this member, so the next call changes what an earlier
    // caller still holds. Passing that same list back in would empty it before the loop reads it.
    _towerCharacters.clear();
    for (CharacterView *view : list) {
        if (view != nullptr && view->IsTowerCharacter())
            _towerCharacters.push_back(view);
    }
    return _towerCharacters;
}

} // namespace game
