#pragma once
// A squad anchor: a scene object whose active children are the slots of a
// squad of soldiers. Soldiers walk themselves: the formation writes the
// transform each one must reach into its blackboard ("SquadTarget"), a slot
// or the anchor itself. The moving kinds carry a navigation agent and look
// for the nearest enemy or enemy building to walk to.

#include "game/battle/formations/CharactersTargets.h"
#include "game/core/scenes/SceneObjectInjected.h"

#include "engine/di/TemplateFactory.h"
#include "engine/nav/NavTypes.h"
#include "engine/scene/ObjectRef.h"

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace engine {
class NavAgent;
class TypeRegistry;
} // namespace engine

namespace game {

class AttackSquadFormation;
class CharacterView;
class IBuildingsProvider;
class ICharactersController;
class ITargetBuildingProvider;
class OcBuildingTarget;
class PrototypeSquadFormation;
class StartBattleTriggerZone;

// An axis-aligned box around the anchor.
struct SquadBounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f}; // half-size on each axis

    bool Contains(const glm::vec3 &point) const;
};

class SquadFormationBase : public SceneObjectInjected {
public:
    // Blackboard variables of the soldiers.
    static constexpr const char *kSquadTarget = "SquadTarget";
    static constexpr const char *kLeaderKeepDistance = "LeaderKeepDistance";
    static constexpr const char *kSpeedMove = "SpeedMove";
    static constexpr const char *kTarget = "Target";
    static constexpr const char *kTargetBuilding = "TargetBuilding";
    // Avoidance priorities of the anchor with its avoidance on and off.
    static constexpr int kAvoidancePriorityOn = 30;
    static constexpr int kAvoidancePriorityOff = 70;
    // Enemy contact is below this many agent radii, measured horizontally.
    static constexpr float kEnemyContactRadii = 1.5f;

    // Reads "agent".
    static void RegisterFields(engine::TypeRegistry &registry);

    // Injection; builds the slot list.
    void Construct(ICharactersController &charactersController, ITargetBuildingProvider &targetBuildingProvider,
                   IBuildingsProvider &buildingsProvider,
                   engine::TemplateFactory<AttackSquadFormation> &attackSquadFormationFactory,
                   engine::TemplateFactory<PrototypeSquadFormation> &prototypeSquadFormationFactory);

    engine::NavAgent *Agent() const;
    const std::vector<CharactersTargets> &CharactersIndicators() const { return _charactersIndicators; }
    const std::vector<engine::ObjectRef<CharacterView>> &Characters() const { return _characters; }

    // Slot bookkeeping. Slots are the children active in the hierarchy;
    // rebuilding the list forgets who held which slot.
    void SetMaxCountIndicators(int maxCount);
    void SetIndicatorsStartPosition();
    CharactersTargets *GetFreeIndicator();
    // A free slot and a re-sort; with none the soldier walks to the anchor.
    void SetIndicator(CharacterView &character);
    void FreeIndicator(CharacterView &character);
    // Empties every slot; no re-sort, no blackboard change.
    void Reset();
    // Lower formationSortOrder first, filled from the front.
    void SortAndAssignByFormationOrder();

    // Membership of a moving formation; members are never removed.
    void LinkCharacter(CharacterView &characterView);
    virtual void LinkCharacterComplete();
    void SetAgentRadius(float radius);

    // Target search.
    glm::vec3 GetStartSearchPoint();
    // The chosen target's position, or the search point and false without one.
    bool HasTargetSquad(glm::vec3 &targetPosition);
    OcBuildingTarget *GetNearestBuilding(const glm::vec3 &startSearchPoint);
    // The nearest attackable non-tower character by walking distance, else the nearest tower character.
    CharacterView *GetNearestByTowerPriority(const std::vector<CharacterView *> &targets, const glm::vec3 &searchPoint);
    StartBattleTriggerZone *GetStartBattleTriggerZone();

    // Per-frame care of a moving formation.
    void ApplyIndicatorCharacterTarget();
    void CheckEnemyCollide();
    void ActivateObstacleAvoidance(bool value);
    bool HasCharacterTarget(const CharacterView &characterView) const;
    SquadBounds CreateBounds() const;
    SquadBounds CreateEnemyBounds() const;

    const std::optional<glm::vec3> &NearestCharacterPosition() const { return _nearestCharacterPosition; }
    const std::optional<glm::vec3> &NearestBuildingPosition() const { return _nearestBuildingPosition; }

    // Content field.
    engine::ObjectRef<engine::NavAgent> agent; // the anchor's agent (moving kinds)

protected:
    // The walking distance over "WalkableFormation"; the largest float without a path.
    virtual float GetPathRemainingDistance(const glm::vec3 &source, const glm::vec3 &target);
    // The anchor's agent speed: the mean "SpeedMove" of the members still in the scene.
    void SetSquadSpeed();
    // True while some member's scene object still exists.
    bool HasLiveMember() const;
    // Puts a copy of the marker template at every active child of the layout; how many.
    int CopyIndicators(const SquadFormationBase &squadFormation, const engine::Template *formationIndicator,
                       const char *owner);

    ICharactersController *_charactersController = nullptr;
    ITargetBuildingProvider *_targetBuildingProvider = nullptr;
    IBuildingsProvider *_buildingsProvider = nullptr;
    engine::TemplateFactory<AttackSquadFormation> *_attackSquadFormationFactory = nullptr;
    engine::TemplateFactory<PrototypeSquadFormation> *_prototypeSquadFormationFactory = nullptr;
    std::vector<CharactersTargets> _charactersIndicators;
    std::vector<CharacterView *> _charactersSort; // scratch of the re-sort
    std::vector<engine::ObjectRef<CharacterView>> _characters;
    engine::ObjectRef<StartBattleTriggerZone> _startBattleTriggerZone;
    std::optional<glm::vec3> _nearestCharacterPosition;
    std::optional<glm::vec3> _nearestBuildingPosition;

private:
    CharacterView *NearestByWalking(const std::vector<CharacterView *> &targets, const glm::vec3 &searchPoint,
                                    bool towerCharacters, float &bestDistance);
    CharacterView *NearestByTowerPriority(const std::vector<CharacterView *> &targets, const glm::vec3 &searchPoint,
                                          float &distance);
    // True when the soldier's own agent avoids nothing.
    static bool IsAvoidanceOff(const CharacterView &character);
    static void SetAvoidance(CharacterView &character, engine::NavAvoidance quality);

    engine::NavPath _path; // reused by every walking-distance query
};

} // namespace game
