/*
 * Builds the small world that the provider tests query. A test wrapper holds a view, a borrowed
 * pointer to the scene object inside it, and the components which that object reports. Buildings
 * are made in two steps, the view with its components first and the entity second, so a test can
 * set fields in between; characters are made in one step. Each test gets a new fixture, so no
 * entity, definition or market row carries over.
 */
#pragma once
// A level stand-in for the providers' tests: buildings and characters on
// fake scene objects over a fresh context, with the providers made before
// any entity exists, as the level scope makes them.

#include "engine/di/Scope.h"
#include "engine/kernel/Time.h"
#include "game/battle/formations/CharacterFormation.h"
#include "game/buildings/components/BuildingComponents.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/characters/CharacterView.h"
#include "game/config/tables/MarketsData.h"
#include "game/config/tables/Placeholders.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/providers/BuildingsProvider.h"
#include "game/core/providers/CharacterProvider.h"
#include "game/core/providers/TargetBuildingProvider.h"
#include "game/core/providers/UpgradeProvider.h"
#include "game/economy/bots/CcResourceHarvest.h"
#include "game/economy/bots/OcProductionResourcesBot.h"
#include "game/economy/bots/OcProductionSellerBot.h"
#include "game/economy/bots/OcProductionTraderBot.h"
#include "game/economy/bots/OcProductionTransporterBot.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcProductionCurrency.h"
#include "game/economy/trade/OcTradeTent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace providers_test {

class FakeObject : public game::IViewObject {
public:
    std::string name;
    bool exists = true;
    std::vector<game::ObjectComponent *> components;
    std::optional<std::string> guid;

    const std::string &Name() const override { return name; }
    bool Exists() const override { return exists; }
    // Clears the flag and frees nothing, so the object can still be read after it counts as
    // destroyed.
    void Destroy() override { exists = false; }
    std::vector<game::ObjectComponent *> ObjectComponents() const override { return components; }
    std::optional<std::string> MapGuid() const override { return guid; }
};

// A scene object with its view and the object components the test gives it.
template <class TView> struct TestObject {
    // Borrowed: the view is handed the object, so this pointer is good only while the view lives.
    FakeObject *object = nullptr;
    std::unique_ptr<TView> view;
    std::vector<std::unique_ptr<game::ObjectComponent>> components;

    explicit TestObject(std::string name) {
        auto fake = std::make_unique<FakeObject>();
        fake->name = std::move(name);
        // The raw pointer must be taken before the move below, which leaves fake null.
        object = fake.get();
        view = std::make_unique<TView>(std::move(fake));
    }
    // The wrapper owns the component, while the object only lists its address. Add components
    // before CreateEntity, so that they are listed when the entity is made.
    template <class T> T &Add() {
        components.push_back(std::make_unique<T>());
        object->components.push_back(components.back().get());
        return static_cast<T &>(*components.back());
    }
    // The first component of type T.
    template <class T> T &Get() const {
        for (const auto &component : components) {
            if (auto *typed = dynamic_cast<T *>(component.get()))
                return *typed;
        }
        // A missing component stops the test here instead of giving a reference to nothing.
        throw std::logic_error("no such component on " + object->name);
    }
    // Needs CreateEntity to have run, because the view's entity pointer is dereferenced unchecked.
    game::GameEntity &Entity() const { return *view->Entity(); }
};

using TestBuilding = TestObject<game::BuildingView>;
using TestCharacter = TestObject<game::CharacterView>;

class ProvidersFixture : public ::testing::Test {
protected:
    // Declaration order matters. The providers take the context, and upgrades takes buildings, so
    // those must come first. Destruction runs backwards, so the views go before the context and
    // scope that their entities were made with.
    engine::Time time;
    engine::Scope scope{"Level", time};
    game::GameContext context;
    game::BuildingsProvider buildings{context};
    game::TargetBuildingProvider targets{context};
    game::UpgradeProvider upgrades{buildings};
    game::CharacterProvider characters{context};
    // Held by pointer so that references returned by the helpers stay good when the vector grows.
    std::vector<std::unique_ptr<TestBuilding>> _buildings;
    std::vector<std::unique_ptr<TestCharacter>> _characters;
    std::vector<std::unique_ptr<game::BuildingData>> _definitions;
    game::MarketsData markets;

    // A building named `name` with components Cs, not yet in the world.
    template <class... Cs> TestBuilding &NewBuilding(const std::string &name, int32_t level = 1) {
        _buildings.push_back(std::make_unique<TestBuilding>(name));
        TestBuilding &building = *_buildings.back();
        // This guid is set on the view, for example guid-Hall for Hall; the scene object's own
        // guid stays empty.
        building.view->guid = "guid-" + name;
        building.view->level = level;
        (building.template Add<Cs>(), ...);
        return building;
    }
    // The building, entered into the world (its entity made, its components given it).
    TestBuilding &Spawn(TestBuilding &building) {
        building.view->CreateEntity(context, scope);
        return building;
    }
    // For buildings with nothing to set between the two steps; the others call NewBuilding, fill
    // in the view or components, then call Spawn.
    template <class... Cs> TestBuilding &SpawnBuilding(const std::string &name, int32_t level = 1) {
        return Spawn(NewBuilding<Cs...>(name, level));
    }

    template <class... Cs> TestCharacter &SpawnCharacter(const std::string &name, std::optional<std::string> guid) {
        _characters.push_back(std::make_unique<TestCharacter>(name));
        TestCharacter &character = *_characters.back();
        // The guid and components are put on the object before CreateEntity, so the entity is made
        // from a complete object. With nullopt the character has no guid.
        character.object->guid = std::move(guid);
        (character.template Add<Cs>(), ...);
        character.view->CreateEntity(context, scope);
        return character;
    }

    // Makes the building a trade tent: level entry i takes queue i, and the
    // market gives a row per listed level with that queue size.
    game::OcTradeTent &MakeTent(TestBuilding &building, const std::vector<game::CharacterFormation *> &queues,
                                const std::map<int32_t, int32_t> &maximumQueueSizeByLevel) {
        // The name doubles as definition id and market row key, so tents within one test need
        // different names, or their rows would mix.
        const std::string id = building.object->name;
        building.view->buildingData = &Definition(id, 9);
        auto &tent = building.Get<game::OcTradeTent>();
        tent.SetMarketsData(&markets);
        for (game::CharacterFormation *queue : queues)
            tent.levelData.emplace_back().characterFormation = queue;
        for (auto [level, size] : maximumQueueSizeByLevel) {
            game::MarketScheme &row = markets.MarketsTableData.emplace_back();
            row.BuildingID = id;
            row.BuildLV = level;
            row.MaxQueue = size;
        }
        // Runs after the new rows are in. Rows of tents made earlier are not cleared here, so the
        // table grows with each tent.
        markets.ApplyData();
        return tent;
    }

    // A building definition with its id and highest level.
    game::BuildingData &Definition(const std::string &id, int32_t maxLevel) {
        // The fixture keeps the definition because a view stores only its address.
        _definitions.push_back(std::make_unique<game::BuildingData>());
        _definitions.back()->SetIdentity("Game/Buildings/" + id, id);
        _definitions.back()->SetMaxLevel(maxLevel);
        return *_definitions.back();
    }
};

// Keeps the order of the entities, so a test can check the walk order by name. Each entity must
// have a building view, through which the scene object is reached.
inline std::vector<std::string> NamesOf(const std::vector<game::GameEntity *> &entities) {
    std::vector<std::string> names;
    for (const game::GameEntity *entity : entities)
        names.push_back(entity->buildingView().BuildingView->GameObject()->Name());
    return names;
}

} // namespace providers_test
