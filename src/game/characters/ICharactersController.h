#pragma once
// Placeholder: the character registry, with the operations the level
// services use. The characters' owner replaces it.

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
};

} // namespace game
