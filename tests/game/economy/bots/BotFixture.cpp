/*
 * Sets four spawn systems and a timed spawn queue around one small test level. A test makes a
 * building, adds its parts, injects it and starts the level; the systems then ask the queue for
 * bots. The queue builds each bot through the make callback and hands it back through the
 * completion stored with the request. Delivery runs on the fixture's scheduler, so a bot appears
 * only once the test steps time, while a missing template is answered inside the request itself.
 */
#include "BotFixture.h"

#include "game/battle/MapGuid.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/signals/LevelSignals.h"
#include "game/economy/bots/HarvesterTasks.h"
#include "game/screens/hud/UiHintsViewPresenter.h"

#include "engine/scene/SceneObject.h"

#include <nlohmann/json.hpp>

namespace bot_test {

// The request is noted before the missing check, so requests also counts those answered with no
// bot. Only the first entry on an idle queue starts the 0.5 s delay; later ones join the line,
// even while bots are already being delivered.
void BotQueue::SpawnCharacterBot(const std::string &id, engine::Transform &spawnPoint, CompleteSpawn complete) {
    requests.push_back({id, &spawnPoint});
    if (missing.count(id) != 0) {
        complete(nullptr);
        return;
    }
    _queue.emplace_back(id, std::move(complete));
    if (_isActive)
        return;
    _isActive = true;
    _delay = scheduler->Delay(0.5, engine::TimeKind::Scaled,
                              [this] { _frames = scheduler->EveryUpdate([this] { DeliverOne(); }); });
}

// The entry leaves the queue before its completion runs, so a completion may ask for another bot:
// that request is appended while _isActive still holds, and the empty check below sees it. The
// update that delivers the last bot also stops the updates, and the next request waits 0.5 s
// again.
void BotQueue::DeliverOne() {
    if (!_queue.empty()) {
        auto [id, complete] = std::move(_queue.front());
        _queue.pop_front();
        game::CharacterView *bot = make(id);
        delivered.push_back(bot);
        complete(bot);
    }
    if (_queue.empty()) {
        _frames.Cancel();
        _isActive = false;
    }
}

int BotQueue::RequestsOf(const std::string &id) const {
    int count = 0;
    for (const Request &request : requests)
        count += request.id == id ? 1 : 0;
    return count;
}

BotFixture::BotFixture() {
    game::RegisterBotTasks(tasks);
    keepDefinition.SetIdentity("Game/Buildings/Keep", "Keep");
    resources.assets[game::GameConfig::PathKeepsData] = &keeps;
    resources.assets[game::GameConfig::PathHousesData] = &houses;
    // The test unit's graph with the pile variable the harvest building sets.
    nlohmann::json graph = nlohmann::json::parse(character_test::TestGraph());
    graph["blackboard"].push_back({{"name", "StockZone"}, {"type", "StockZone"}});
    files.Add("Behaviours/TestHarvester.json", graph.dump());
    queue.scheduler = &scheduler;
    // The running number keeps names apart across all ids, such as "Seller 1" and "Trader 2". The
    // part matching the id has to be on the object before injection and before the factory creates
    // the character.
    queue.make = [this](const std::string &id) -> game::CharacterView * {
        UnitOptions options;
        if (id == "Harvester")
            options.graph = "Behaviours/TestHarvester";
        character_test::TestCharacterView &view = MakeUnit(id + " " + std::to_string(++_made), options);
        engine::SceneObject &object = view.engine::Component::GameObject();
        if (id == "Seller")
            object.AddComponent<FakeSeller>();
        if (id == "Trader")
            object.AddComponent<FakeTrader>();
        if (id == "Transporter")
            object.AddComponent<FakeTransporter>();
        if (id == "Harvester")
            object.AddComponent<game::CcResourceHarvest>();
        Inject(view);
        factory.Create(view, nullptr, characters);
        return &view;
    };
    harvesters =
        std::make_unique<game::ProductionResourcesBotAddedReactiveSystem>(context, bus, queue, buildingsProvider);
    customers = std::make_unique<game::ProductionTradeBotAddedReactiveSystem>(context, bus, queue, buildingsProvider);
    sellers = std::make_unique<game::ProductionSellerBotAddedReactiveSystem>(context, bus, queue, buildingsProvider);
    transporters =
        std::make_unique<game::ProductionTransporterBotAddedReactiveSystem>(context, bus, queue, buildingsProvider);
    for (engine::IInitializeSystem *system : std::initializer_list<engine::IInitializeSystem *>{
             harvesters.get(), customers.get(), sellers.get(), transporters.get()})
        system->Initialize();
}

BotFixture::~BotFixture() {
    harvesters->Dispose();
    customers->Dispose();
    sellers->Dispose();
    transporters->Dispose();
}

// The guid comes from the name, so two buildings of one name share it. The data is the Keep's
// whatever the name, so table rows for "Keep" apply to a "Shop" as well.
game::BuildingView &BotFixture::Building(const std::string &name, int level) {
    engine::SceneObject &object = scenes->CreateObject(name);
    object.AddComponent<game::MapGuid>().SetGuid("guid-" + name);
    auto &view = object.AddComponent<game::BuildingView>();
    view.buildingData = &keepDefinition;
    view.level = level;
    return view;
}

void BotFixture::Inject(game::BuildingView &view) {
    EXPECT_TRUE(scope.Inject(view));
}

// Templates are cached by id, so rows naming the same bot share one pointer. The fixture owns both
// the template and the character data it points to.
const engine::Template *BotFixture::BotTemplate(const std::string &id) {
    auto found = _templates.find(id);
    if (found != _templates.end())
        return found->second.get();
    auto &data = *_botData.emplace_back(std::make_unique<game::CharacterData>());
    data.SetIdentity("Game/Characters/" + id, id);
    auto root = std::make_unique<engine::SceneObject>(id);
    root->AddComponent<game::CharacterView>().characterData = &data;
    return _templates.emplace(id, std::make_unique<engine::Template>(std::move(root))).first->second.get();
}

void BotFixture::RunSystems() {
    for (engine::IReactiveSystem *system : std::initializer_list<engine::IReactiveSystem *>{
             harvesters.get(), customers.get(), sellers.get(), transporters.get()})
        system->Execute();
}

// The systems run first, so that they have handled the buildings injected so far when the signal
// arrives.
void BotFixture::LevelStart() {
    RunSystems();
    bus.Fire(game::SignalLevelStart{0});
}

} // namespace bot_test
