#pragma once
// Stand-ins the indicators read: a camera that maps world metres to screen
// pixels (x and y times 100), a unit whose indicator spawn point a test sets,
// a character registry whose streams a test drives, and buildings that are
// battle targets.

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcBuildingTarget.h"
#include "game/characters/CharacterView.h"
#include "game/characters/ICharactersController.h"
#include "game/config/currencies/LootFixture.h"
#include "game/core/providers/ICameraProvider.h"

#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/behaviour/Blackboard.h"
#include "engine/di/Scope.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace screens_test {

class MetreCamera final : public game::ICameraProvider {
public:
    engine::Camera *MainCamera() const override { return nullptr; }
    void SetMainCamera(engine::Camera *) override {}
    glm::vec2 GetScreenPosition(const glm::vec3 &world) const override { return {world.x * 100.0f, world.y * 100.0f}; }
    glm::vec3 GetWorldPosition(const glm::vec2 &) const override { return glm::vec3(0.0f); }
    glm::vec3 GetWorldPosition3dFxCamera(const glm::vec2 &) override { return glm::vec3(0.0f); }
};

class Unit final : public game::CharacterView {
public:
    Unit() : game::CharacterView(std::make_unique<loot_test::FakeViewObject>()) {
        board.Declare("MaxHealth", "float", engine::KeyOf<float>(), engine::ToValue(0.0f));
        standIn.blackboard = &board;
    }
    engine::Blackboard board;
    glm::vec3 spawnPoint{0.0f};
    glm::vec3 GetIndicatorSpawnPoint() const override { return spawnPoint; }

    // The leader standing at `object`, at full health.
    void BecomeLeader(engine::SceneObject &object, float maxHealth = 100.0f) {
        standIn.isMainPlayer = true;
        board.Set("MaxHealth", maxHealth);
        Health.SetValue(maxHealth);
        standIn.transform = &object.GetTransform();
    }
};

class FakeCharacters final : public game::ICharactersController {
public:
    game::CharacterView *leader = nullptr;
    engine::Subject<game::CharacterView *> created;
    engine::Subject<game::CharacterView *> died;

    game::CharacterView *PlayerMain() const override { return leader; }
    engine::Transform *PlayerMainTransform() const override { return nullptr; }
    void ReapplyMainPlayerNavmeshPosition() override {}
    void SpawnCharacterFromSaveData(game::CharacterView &) override {}
    engine::Observable<game::CharacterView *> OnCreateCharacter() const override { return created.AsObservable(); }
    engine::Observable<game::CharacterView *> OnDeathCharacter() const override { return died.AsObservable(); }
};

// A building at `at` in the world, a battle target of 100 health at full health.
inline game::GameEntity &SpawnBuildingTarget(engine::SceneManager &scenes, game::GameContext &context,
                                             engine::Scope &scope, const std::string &name, glm::vec3 at,
                                             game::OcBuildingTarget *&target) {
    engine::SceneObject &object = scenes.CreateObject(name);
    object.GetTransform().SetPosition(at);
    auto &building = object.AddComponent<game::BuildingView>();
    target = &object.AddComponent<game::OcBuildingTarget>();
    target->maxHealth = 100.0f;
    building.CreateEntity(context, scope);
    return *building.Entity();
}

} // namespace screens_test
