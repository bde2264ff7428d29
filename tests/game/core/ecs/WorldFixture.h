#pragma once
// A small scene stand-in for the entity world's tests: fake scene objects
// whose destruction the test drives, over a fresh context and container.

#include "engine/di/Scope.h"
#include "engine/kernel/Time.h"
#include "game/buildings/components/BuildingComponents.h"
#include "game/buildings/components/BuildingView.h"
#include "game/characters/CharacterView.h"
#include "game/core/ecs/Contexts.h"
#include "game/core/ecs/DestroyedCleaner.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcProductionCurrency.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ecs_test {

class FakeViewObject : public game::IViewObject {
public:
    std::string name = "Building";
    bool exists = true;
    int destroyCalls = 0;
    std::vector<game::ObjectComponent *> components;
    std::optional<std::string> guid;

    const std::string &Name() const override { return name; }
    bool Exists() const override { return exists; }
    void Destroy() override {
        ++destroyCalls;
        exists = false;
    }
    std::vector<game::ObjectComponent *> ObjectComponents() const override { return components; }
    std::optional<std::string> MapGuid() const override { return guid; }
};

// A building on a fake scene object; the test plays the scene's part.
struct FakeBuilding {
    FakeViewObject *object = nullptr;
    std::unique_ptr<game::BuildingView> view;
    std::vector<std::unique_ptr<game::ObjectComponent>> components;

    explicit FakeBuilding(std::string name = "Building") {
        auto fake = std::make_unique<FakeViewObject>();
        fake->name = std::move(name);
        object = fake.get();
        view = std::make_unique<game::BuildingView>(std::move(fake));
    }
    template <class T> T &Add() {
        components.push_back(std::make_unique<T>());
        object->components.push_back(components.back().get());
        return static_cast<T &>(*components.back());
    }
    // The scene destroying the object: its destroy hook runs, then it is freed.
    void SceneDestroys() {
        object->exists = false;
        view->OnDestroyMono();
        view.reset();
        components.clear();
    }
};

class WorldFixture {
public:
    engine::Time time;
    engine::Scope scope{"Level", time};
    game::Contexts contexts;
    game::GameContext &context = contexts.game();

    game::GameEntity &CreateBuilding(FakeBuilding &building) {
        building.view->CreateEntity(context, scope);
        return *building.view->Entity();
    }
    engine::Group<game::GameEntity> &LiveBuildings() {
        return context.GetGroup(
            game::GameMatcher::AllOf({game::GameMatcher::BuildingView()}).NoneOf({game::GameMatcher::Destroyed()}));
    }
};

} // namespace ecs_test
