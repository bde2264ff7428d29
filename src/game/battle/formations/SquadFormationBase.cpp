/*
 * Spreads a squad over marker slots around an anchor that moves as one agent. Active children of
 * the object form the slot list, and each soldier's blackboard holds the transform to follow: a
 * slot, or the anchor itself for a soldier without one. ApplyIndicatorCharacterTarget moves
 * soldiers between the two as they gain and lose targets, and HasTargetSquad chooses a destination
 * by path length. Construct has to run first, and a change to the children needs a rebuild of the
 * slot list.
 */
#include "game/battle/formations/SquadFormationBase.h"

#include "game/buildings/components/OcBuildingTarget.h"
#include "game/buildings/zones/StartBattleTriggerZone.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/behaviour/Blackboard.h"
#include "engine/kernel/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

#include <glm/geometric.hpp>

#include <limits>

namespace game {
namespace {

// As the largest float it fails the strict "distance < best" tests, so an unreachable candidate is
// not chosen.
constexpr float kNoPath = std::numeric_limits<float>::max();

int SortOrderOf(const CharacterView &character) {
    const game::CharacterData *data = character.CharacterData();
    // A character without data sorts as order 0.
    return data != nullptr ? data->FormationSortOrder() : 0;
}

engine::Transform *SquadTargetOf(const CharacterView &character) {
    engine::Blackboard *board = character.Blackboard();
    return board != nullptr ? board->Get<engine::Transform *>(SquadFormationBase::kSquadTarget) : nullptr;
}

void SetSquadTarget(CharacterView &character, engine::Transform &target) {
    // Without a blackboard the new target is dropped silently.
    if (engine::Blackboard *board = character.Blackboard())
        board->Set<engine::Transform *>(SquadFormationBase::kSquadTarget, &target);
}

// The argument is a copy, so the caller's vector keeps its height.
glm::vec3 Flat(glm::vec3 value) {
    value.y = 0.0f;
    return value;
}

} // namespace

bool SquadBounds::Contains(const glm::vec3 &point) const {
    // Extents are half sizes and the border counts as inside: centre 10 with extent 2 covers 8 to
    // 12 on that axis.
    const glm::vec3 offset = glm::abs(point - center);
    return offset.x <= extents.x && offset.y <= extents.y && offset.z <= extents.z;
}

void SquadFormationBase::RegisterFields(engine::TypeRegistry &registry) {
    registry.Type<SquadFormationBase>("SquadFormationBase").Field("agent", &SquadFormationBase::agent);
}

void SquadFormationBase::Construct(ICharactersController &charactersController,
                                   ITargetBuildingProvider &targetBuildingProvider,
                                   IBuildingsProvider &buildingsProvider,
                                   engine::TemplateFactory<AttackSquadFormation> &attackSquadFormationFactory,
                                   engine::TemplateFactory<PrototypeSquadFormation> &prototypeSquadFormationFactory) {
    // Only addresses are kept, so all five objects must outlive the formation.
    _charactersController = &charactersController;
    _targetBuildingProvider = &targetBuildingProvider;
    _buildingsProvider = &buildingsProvider;
    _attackSquadFormationFactory = &attackSquadFormationFactory;
    _prototypeSquadFormationFactory = &prototypeSquadFormationFactory;
    SetIndicatorsStartPosition();
}

engine::NavAgent *SquadFormationBase::Agent() const {
    return agent.Get();
}

// ---- slots ----

void SquadFormationBase::SetMaxCountIndicators(int maxCount) {
    engine::Transform &root = GetTransform();
    // With 6 children and maxCount 4, children 0 to 3 are switched on and 4 and 5 off.
    for (int i = 0; i < root.ChildCount(); ++i)
        root.GetChild(i).GameObject().SetActive(i < maxCount);
    // The rebuild must follow the switching because it takes in active children only.
    SetIndicatorsStartPosition();
}

// Rebuilding drops the occupants too, so soldiers who held a slot need a new SetIndicator call.
// Activity is read through the hierarchy, so an inactive anchor yields no slots.
void SquadFormationBase::SetIndicatorsStartPosition() {
    _charactersIndicators.clear();
    engine::Transform &root = GetTransform();
    for (int i = 0; i < root.ChildCount(); ++i) {
        engine::Transform &slot = root.GetChild(i);
        if (slot.GameObject().ActiveInHierarchy())
            _charactersIndicators.push_back(CharactersTargets{&slot, nullptr, &slot, slot.LocalPosition()});
    }
}

// Takes the first free slot in child order. The pointer leads into the slot list and is valid only
// until that list is rebuilt.
CharactersTargets *SquadFormationBase::GetFreeIndicator() {
    for (CharactersTargets &slot : _charactersIndicators) {
        if (slot.Character.IsNone())
            return &slot;
    }
    return nullptr;
}

// The character must not hold a slot yet, or it would occupy two. The slot found here is
// provisional, since the sort that follows may move every occupant.
void SquadFormationBase::SetIndicator(CharacterView &character) {
    if (CharactersTargets *free = GetFreeIndicator()) {
        free->Character = &character;
        SortAndAssignByFormationOrder();
        return;
    }
    // With all slots taken the soldier follows the anchor at the keep distance. Having the anchor
    // as target also marks it as slotless, so ApplyIndicatorCharacterTarget tries again on its
    // next pass.
    SetSquadTarget(character, GetTransform());
    if (engine::Blackboard *board = character.Blackboard())
        character.SetStoppingDistance(board->Get<float>(kLeaderKeepDistance));
}

// Collects the occupants, sorts them and writes them back from the first slot, which also closes
// gaps: slots holding orders 3, none, 1 end up as 1, 3, none.
void SquadFormationBase::SortAndAssignByFormationOrder() {
    _charactersSort.clear();
    for (const CharactersTargets &slot : _charactersIndicators) {
        if (CharacterView *character = slot.Character.Get())
            _charactersSort.push_back(character);
    }
    // Insertion sort: stable, and it needs no buffer in the frame step.
    for (size_t i = 1; i < _charactersSort.size(); ++i) {
        CharacterView *moving = _charactersSort[i];
        size_t at = i;
        // The strict comparison keeps equal orders in their previous sequence: 2a, 1, 2b becomes
        // 1, 2a, 2b.
        for (; at > 0 && SortOrderOf(*_charactersSort[at - 1]) > SortOrderOf(*moving); --at)
            _charactersSort[at] = _charactersSort[at - 1];
        _charactersSort[at] = moving;
    }
    for (size_t i = 0; i < _charactersIndicators.size(); ++i) {
        CharactersTargets &slot = _charactersIndicators[i];
        if (i >= _charactersSort.size()) {
            // Occupants have moved forward, so a slot past the last one must be emptied or it
            // would list a soldier twice.
            slot.Character.Reset();
            continue;
        }
        slot.Character = _charactersSort[i];
        if (engine::Transform *target = slot.Transform.Get())
            SetSquadTarget(*_charactersSort[i], *target);
    }
}

// A character without a slot changes nothing. Its own blackboard still names the old slot
// afterwards, so the caller has to set a new squad target.
void SquadFormationBase::FreeIndicator(CharacterView &character) {
    for (CharactersTargets &slot : _charactersIndicators) {
        if (slot.Character.Get() == &character) {
            slot.Character.Reset();
            SortAndAssignByFormationOrder();
            return;
        }
    }
}

// Only the slots are emptied; the soldiers' blackboards keep their squad targets until the next
// assignment.
void SquadFormationBase::Reset() {
    for (CharactersTargets &slot : _charactersIndicators)
        slot.Character.Reset();
}

// ---- membership ----

void SquadFormationBase::LinkCharacter(CharacterView &characterView) {
    // Linking gives no slot, that takes SetIndicator. Link a character once, since a second entry
    // would weigh double in the squad speed.
    _characters.emplace_back(&characterView);
    SetAvoidance(characterView, engine::NavAvoidance::None);
}

void SquadFormationBase::LinkCharacterComplete() {
    // Call it after the last LinkCharacter, because the average covers only the members linked so
    // far.
    SetSquadSpeed();
}

void SquadFormationBase::SetSquadSpeed() {
    // Destroyed soldiers are left out: their blackboards are gone with them.
    float sum = 0.0f;
    int count = 0;
    for (const engine::ObjectRef<CharacterView> &member : _characters) {
        CharacterView *character = member.Get();
        engine::Blackboard *board = character != nullptr ? character->Blackboard() : nullptr;
        if (board == nullptr)
            continue;
        sum += board->Get<float>(kSpeedMove);
        ++count;
    }
    // The squad walks at the mean of its members' speeds: 3, 3 and 6 give 4. Without a usable
    // member the agent keeps its speed, which also avoids dividing by zero.
    if (count > 0 && agent)
        agent->SetSpeed(sum / static_cast<float>(count));
}

bool SquadFormationBase::HasLiveMember() const {
    for (const engine::ObjectRef<CharacterView> &member : _characters) {
        // A reference to a destroyed soldier tests false, so a list holding only such entries
        // counts as no live member.
        if (member)
            return true;
    }
    return false;
}

void SquadFormationBase::SetAgentRadius(float radius) {
    if (agent)
        agent->SetRadius(radius);
}

// ---- target search ----

StartBattleTriggerZone *SquadFormationBase::GetStartBattleTriggerZone() {
    // The scene is searched only while no zone is held; a found one is reused until it is
    // destroyed.
    if (_startBattleTriggerZone.IsNone()) {
        const engine::SceneManager *scenes = HasGameObject() ? GameObject().Manager() : nullptr;
        if (scenes != nullptr)
            _startBattleTriggerZone = scenes->FindObjectOfType<StartBattleTriggerZone>();
    }
    return _startBattleTriggerZone.Get();
}

glm::vec3 SquadFormationBase::GetStartSearchPoint() {
    // The zone takes precedence over the anchor, so target distances are then measured from the
    // zone and do not change as the squad walks.
    if (StartBattleTriggerZone *zone = GetStartBattleTriggerZone())
        return zone->GetTransform().Position();
    return GetTransform().Position();
}

float SquadFormationBase::GetPathRemainingDistance(const glm::vec3 &source, const glm::vec3 &target) {
    // Measures the way along the navigation mesh within the formation area, not the straight line,
    // so a near target behind a wall can rank after a farther one. The path buffer is a member and
    // is overwritten by every call.
    engine::NavSystem *nav = engine::NavSystem::For(GameObject().Manager());
    if (nav == nullptr || !nav->World().CalculatePath(
                              source, target, engine::NavAreas::MaskOf(engine::NavAreas::kWalkableFormation), _path))
        return kNoPath;
    return _path.Length();
}

// Considers either tower characters or the others, not both. When it returns null, bestDistance is
// kNoPath; of two equally long ways the earlier candidate wins.
CharacterView *SquadFormationBase::NearestByWalking(const std::vector<CharacterView *> &targets,
                                                    const glm::vec3 &searchPoint, bool towerCharacters,
                                                    float &bestDistance) {
    CharacterView *best = nullptr;
    bestDistance = kNoPath;
    for (CharacterView *candidate : targets) {
        // The null and object checks must come before the calls on the candidate, and the path is
        // computed only for those that pass.
        if (candidate == nullptr || !candidate->HasGameObject() || !candidate->CanBeAttacked() ||
            candidate->IsTowerCharacter() != towerCharacters)
            continue;
        const float distance = GetPathRemainingDistance(searchPoint, candidate->GetTransform().Position());
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

CharacterView *SquadFormationBase::GetNearestByTowerPriority(const std::vector<CharacterView *> &targets,
                                                             const glm::vec3 &searchPoint) {
    float distance = kNoPath;
    return NearestByTowerPriority(targets, searchPoint, distance);
}

CharacterView *SquadFormationBase::NearestByTowerPriority(const std::vector<CharacterView *> &targets,
                                                          const glm::vec3 &searchPoint, float &distance) {
    // Tower characters count only if no other can be reached, whatever the distances: a soldier 50
    // away is chosen over a tower character 5 away. The second search overwrites the distance of
    // the first.
    if (CharacterView *character = NearestByWalking(targets, searchPoint, false, distance))
        return character;
    return NearestByWalking(targets, searchPoint, true, distance);
}

OcBuildingTarget *SquadFormationBase::GetNearestBuilding(const glm::vec3 &startSearchPoint) {
    return _charactersController != nullptr ? _charactersController->GetNearestBuilding(startSearchPoint, true)
                                            : nullptr;
}

bool SquadFormationBase::HasTargetSquad(glm::vec3 &targetPosition) {
    const glm::vec3 searchPoint = GetStartSearchPoint();
    CharacterView *character = nullptr;
    OcBuildingTarget *building = nullptr;
    float toCharacter = kNoPath;
    if (_charactersController != nullptr) {
        character = NearestByTowerPriority(_charactersController->GetTargets(false), searchPoint, toCharacter);
        building = GetNearestBuilding(searchPoint);
    }
    // Cleared on every search so that a target found earlier does not linger when this one finds
    // none.
    _nearestCharacterPosition.reset();
    _nearestBuildingPosition.reset();
    if (character != nullptr)
        _nearestCharacterPosition = character->GetTransform().Position();
    if (building != nullptr)
        _nearestBuildingPosition = building->GetTransform().Position();

    if (character != nullptr && building != nullptr) {
        const float toBuilding = GetPathRemainingDistance(searchPoint, *_nearestBuildingPosition);
        // A character was only found if a path leads to it, so a building without a path, at
        // kNoPath, loses. With ways of 12 and 15 the shorter wins, and on a tie the building does.
        targetPosition = toCharacter < toBuilding ? *_nearestCharacterPosition : *_nearestBuildingPosition;
        return true;
    }
    if (character != nullptr || building != nullptr) {
        // Exactly one of the two exists here, so no lengths need comparing.
        targetPosition = character != nullptr ? *_nearestCharacterPosition : *_nearestBuildingPosition;
        return true;
    }
    targetPosition = searchPoint;
    return false;
}

// ---- per-frame care ----

bool SquadFormationBase::HasCharacterTarget(const CharacterView &characterView) const {
    engine::Blackboard *board = characterView.Blackboard();
    // Either key is enough: a soldier attacking a building counts as engaged just like one
    // attacking a character.
    return board != nullptr && (!board->IsEmpty(kTarget) || !board->IsEmpty(kTargetBuilding));
}

bool SquadFormationBase::IsAvoidanceOff(const CharacterView &character) {
    const engine::NavAgent *own = character.Agent();
    // A soldier without an agent gives false, so callers do not try to switch its avoidance on.
    return own != nullptr && own->params.avoidance == engine::NavAvoidance::None;
}

void SquadFormationBase::SetAvoidance(CharacterView &character, engine::NavAvoidance quality) {
    if (engine::NavAgent *own = character.Agent())
        own->SetAvoidance(quality, own->params.priority);
}

// Acts on the squad's own agent; the soldiers' agents are switched one by one through
// SetAvoidance.
void SquadFormationBase::ActivateObstacleAvoidance(bool value) {
    if (!agent)
        return;
    if (value)
        agent->SetAvoidance(engine::NavAvoidance::High, kAvoidancePriorityOn);
    else
        agent->SetAvoidance(engine::NavAvoidance::None, kAvoidancePriorityOff);
}

SquadBounds SquadFormationBase::CreateBounds() const {
    // The box reaches one agent radius to each side of the anchor. Without an agent it shrinks to
    // a point.
    const float radius = agent ? agent->params.radius : 0.0f;
    return SquadBounds{GetTransform().Position(), glm::vec3(radius)};
}

SquadBounds SquadFormationBase::CreateEnemyBounds() const {
    const float radius = agent ? agent->params.radius : 0.0f;
    // Half as wide again as the squad's own box: radius 4 reaches 6 to each side.
    return SquadBounds{GetTransform().Position(), glm::vec3(1.5f * radius)};
}

// Brings slots and avoidance in line with what each soldier is doing. Engaged soldiers give up
// their slot and steer for themselves, the others return to the formation; destroyed members are
// skipped.
void SquadFormationBase::ApplyIndicatorCharacterTarget() {
    engine::Transform &anchor = GetTransform();
    const SquadBounds bounds = CreateBounds();
    for (const engine::ObjectRef<CharacterView> &member : _characters) {
        CharacterView *character = member.Get();
        if (character == nullptr)
            continue;
        // Comparing addresses is enough, since the squad target is either the anchor or one of the
        // slots.
        const bool isAtAnchor = SquadTargetOf(*character) == &anchor;
        if (HasCharacterTarget(*character)) {
            // Runs once per engagement, as the anchor is the target from then on. Freeing the slot
            // lets the remaining soldiers close up.
            if (!isAtAnchor) {
                FreeIndicator(*character);
                SetSquadTarget(*character, anchor);
            }
            // The first soldier to switch also turns off the squad agent's avoidance, so the
            // soldiers' own takes over from the group's.
            if (IsAvoidanceOff(*character)) {
                if (agent && agent->params.avoidance != engine::NavAvoidance::None)
                    ActivateObstacleAvoidance(false);
                SetAvoidance(*character, engine::NavAvoidance::High);
            }
            continue;
        }
        if (isAtAnchor) {
            // The target is gone, so the soldier asks for a slot again; if none is free it stays
            // on the anchor until a later pass.
            SetIndicator(*character);
            SetAvoidance(*character, engine::NavAvoidance::None);
        }
        // Checked after the reset above, so a soldier returning from far off gets its own
        // avoidance back in the same pass. With radius 3, one standing 4 away along x is outside.
        if (IsAvoidanceOff(*character) && !bounds.Contains(character->GetTransform().Position()))
            SetAvoidance(*character, engine::NavAvoidance::High);
    }
    // Contact is tested only while the squad's avoidance is on; a pass that finds it off does not
    // turn it on.
    if (agent && agent->params.avoidance != engine::NavAvoidance::None)
        CheckEnemyCollide();
}

// Switches the squad's avoidance off when the nearest attackable enemy is in contact and on when
// it is not, including when there is no enemy.
void SquadFormationBase::CheckEnemyCollide() {
    if (_charactersController == nullptr || !agent)
        return;
    const glm::vec3 anchor = GetTransform().Position();
    CharacterView *nearest = nullptr;
    float nearestDistance = kNoPath;
    for (CharacterView *enemy : _charactersController->GetTargets(false)) {
        if (enemy == nullptr || !enemy->HasGameObject() || !enemy->CanBeAttacked())
            continue;
        const float distance = glm::distance(anchor, enemy->GetTransform().Position());
        if (distance < nearestDistance) {
            nearest = enemy;
            nearestDistance = distance;
        }
    }
    // The nearest enemy is picked by full distance, but contact ignores height, so one on higher
    // ground can still touch the squad.
    const bool isContact = nearest != nullptr && glm::distance(Flat(anchor), Flat(nearest->GetTransform().Position())) <
                                                     kEnemyContactRadii * agent->params.radius;
    // Both branches compare with the current setting first, so the agent is only told about a
    // change.
    if (isContact && agent->params.avoidance != engine::NavAvoidance::None)
        ActivateObstacleAvoidance(false);
    else if (!isContact && agent->params.avoidance != engine::NavAvoidance::High)
        ActivateObstacleAvoidance(true);
}

int SquadFormationBase::CopyIndicators(const SquadFormationBase &squadFormation,
                                       const engine::Template *formationIndicator, const char *owner) {
    engine::SceneManager *scenes = GameObject().Manager();
    // Returning 0 makes a caller that passes the result to SetMaxCountIndicators end up with no
    // slots.
    if (formationIndicator == nullptr || scenes == nullptr) {
        engine::Log::Error(owner, "formationIndicator is not set: the formation has no slots");
        return 0;
    }
    int count = 0;
    const engine::Transform &layout = squadFormation.GetTransform();
    for (int i = 0; i < layout.ChildCount(); ++i) {
        const engine::Transform &slot = layout.GetChild(i);
        // Inactive slots are left out, so the copy has the layout's present size and not its full
        // number of children.
        if (!slot.GameObject().ActiveInHierarchy())
            continue;
        engine::SceneObject *marker = scenes->Instantiate(*formationIndicator, &GetTransform());
        if (marker == nullptr)
            continue;
        // The marker hangs below this formation but takes the slot's position, not its local
        // offset, so it matches the layout wherever this anchor stands.
        marker->GetTransform().SetPosition(slot.Position());
        marker->SetActive(true);
        // Counts markers really made, so a failed instantiation does not add a slot.
        ++count;
    }
    return count;
}

} // namespace game
