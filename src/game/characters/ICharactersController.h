#pragma once
// Placeholder: the character registry, with the operations the level
// services and the attack cycle use. The characters' owner replaces it.

#include "game/config/currencies/CurrencyAmount.h"

#include "engine/reactive/Observable.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Transform;
}

namespace game {

class CharacterView;
class LeaderSquadFormation;
class OcBuildingTarget;

class ICharactersController {
public:
    virtual ~ICharactersController() = default;

    // The leader, or null while there is none.
    virtual CharacterView *PlayerMain() const = 0;
    // Where the leader stands; a character view carries no transform of its own yet.
    virtual engine::Transform *PlayerMainTransform() const = 0;
    // Puts the leader back onto the navigation mesh.
    virtual void ReapplyMainPlayerNavmeshPosition() = 0;
    // Removes the character when the saved game lists it as dead, else brings it into play.
    virtual void SpawnCharacterFromSaveData(CharacterView &character) = 0;
    // Brings the scene's own characters into play once the mesh is ready.
    virtual void CreateCharactersFromSceneData() {}
    // Every character once it is registered; every character that dies.
    virtual engine::Observable<CharacterView *> OnCreateCharacter() const { return {}; }
    virtual engine::Observable<CharacterView *> OnDeathCharacter() const { return {}; }
    // Every item laid on the leader's stack.
    virtual engine::Observable<CurrencyAmountPtr> OnStack() const { return engine::Observable<CurrencyAmountPtr>(); }
    // Sends the player's units outside squad formations into battle.
    virtual void ActivatePlayersBattleNonSquadFormation() {}
    // The live enemy units.
    virtual const std::vector<CharacterView *> &Enemies() const {
        static const std::vector<CharacterView *> kNone;
        return kNone;
    }
    // The nearest building target of that side by walking distance, or null.
    virtual OcBuildingTarget *GetNearestBuilding(const glm::vec3 &position, bool isEnemy) {
        (void)position, (void)isEnemy;
        return nullptr;
    }
    // The leader's own moving squad (island levels only), or null.
    virtual game::LeaderSquadFormation *LeaderSquadFormation() const { return nullptr; }

    // The units a unit of side `isEnemy` fights: the players for an enemy,
    // the enemies otherwise.
    virtual const std::vector<CharacterView *> &GetTargets(bool isEnemy) {
        (void)isEnemy;
        return NoUnits();
    }
    // The destructible building targets of side `isEnemy` (the position is not used).
    virtual const std::vector<OcBuildingTarget *> &GetNearestBuildings(const glm::vec3 &position, bool isEnemy) {
        (void)position;
        (void)isEnemy;
        return NoBuildings();
    }
    // The priority building targets of side `isEnemy`.
    virtual const std::vector<OcBuildingTarget *> &GetNearestPriorityBuildings(bool isEnemy) {
        (void)isEnemy;
        return NoBuildings();
    }

protected:
    static const std::vector<CharacterView *> &NoUnits() {
        static const std::vector<CharacterView *> kNone;
        return kNone;
    }
    static const std::vector<OcBuildingTarget *> &NoBuildings() {
        static const std::vector<OcBuildingTarget *> kNone;
        return kNone;
    }
};

} // namespace game
