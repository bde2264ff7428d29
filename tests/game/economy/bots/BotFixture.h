#pragma once
// Worker-bot buildings on the task fixture's small level: buildings made in
// code and injected as the level loader does, the four spawn systems run as
// the runner runs them, and a spawn queue double with the registry's timing
// (the first request on an idle queue waits 0.5 s, then one bot per frame)
// whose bots are started units carrying recording doubles of the seller,
// customer and transporter parts.

#include "../../characters/tasks/BehaviourTaskFixture.h"

#include "game/buildings/components/BuildingView.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/HousesData.h"
#include "game/config/tables/KeepsData.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/providers/BuildingsProvider.h"
#include "game/economy/bots/CcResourceHarvest.h"
#include "game/economy/bots/ProductionResourcesBotAddedReactiveSystem.h"
#include "game/economy/bots/ProductionSellerBotAddedReactiveSystem.h"
#include "game/economy/bots/ProductionTradeBotAddedReactiveSystem.h"
#include "game/economy/bots/ProductionTransporterBotAddedReactiveSystem.h"

#include "engine/kernel/Scheduler.h"
#include "engine/scene/Template.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace bot_test {

class FakeSeller final : public game::CcSeller {
public:
    size_t tents = 0;
    int withoutSeller = 0;
    void SetAvailableTradeTents(const std::vector<engine::ObjectRef<game::OcTradeTent>> &tradeTents) override {
        tents = tradeTents.size();
    }
    void SetTradeTentWithoutSeller() override { ++withoutSeller; }
};

class FakeTrader final : public game::CcTrader {
public:
    game::OcProductionTraderBot *source = nullptr;
    engine::Transform *spawnPoint = nullptr;
    std::vector<float> mults;
    void SetData(game::OcProductionTraderBot *from, engine::Transform *at,
                 const std::vector<engine::ObjectRef<game::OcTradeTent>> &) override {
        source = from;
        spawnPoint = at;
    }
    void SetPurchaseMult(float value) override { mults.push_back(value); }
};

class FakeTransporter final : public game::CcResourceTransporter {
public:
    int zonesSet = 0;
    void SetAvailableZones(const std::vector<engine::ObjectRef<game::OcCollectionZone>> &,
                           const std::vector<engine::ObjectRef<game::OcTradeTent>> &,
                           const std::vector<engine::ObjectRef<game::OcResourceConverter>> &) override {
        ++zonesSet;
    }
};

// The registry's spawn queue as a double: requests are noted, a missing
// template is answered at once with no bot, the others are delivered with
// the registry's timing.
class BotQueue final : public game::NullCharactersController {
public:
    struct Request {
        std::string id;
        engine::Transform *spawnPoint = nullptr;
    };
    std::function<game::CharacterView *(const std::string &id)> make;
    std::set<std::string> missing;
    std::vector<Request> requests;
    std::vector<game::CharacterView *> delivered;
    engine::Scheduler *scheduler = nullptr;

    void SpawnCharacterBot(const std::string &id, engine::Transform &spawnPoint, CompleteSpawn complete) override;
    int RequestsOf(const std::string &id) const;

private:
    void DeliverOne();

    std::deque<std::pair<std::string, CompleteSpawn>> _queue;
    engine::CallHandle _delay;
    engine::CallHandle _frames;
    bool _isActive = false;
};

class BotFixture : public task_test::BehaviourTaskFixture {
protected:
    BotFixture();
    ~BotFixture() override;

    // A building object at `level` with the Keep's definition, not yet injected.
    game::BuildingView &Building(const std::string &name, int level);
    // Injects it as the loader does: its entity and components' records.
    void Inject(game::BuildingView &view);
    using BehaviourTaskFixture::Inject;
    // A bot template whose character data has the id.
    const engine::Template *BotTemplate(const std::string &id);
    // The systems' reactions to the records added so far.
    void RunSystems();
    void LevelStart();
    void SetLevel(game::BuildingView &view, int level) { view.SetLevel(level); }

    BotQueue queue;
    game::BuildingData keepDefinition;
    game::KeepsData keeps;
    game::HousesData houses;
    game::BuildingsProvider buildingsProvider{context};
    std::unique_ptr<game::ProductionResourcesBotAddedReactiveSystem> harvesters;
    std::unique_ptr<game::ProductionTradeBotAddedReactiveSystem> customers;
    std::unique_ptr<game::ProductionSellerBotAddedReactiveSystem> sellers;
    std::unique_ptr<game::ProductionTransporterBotAddedReactiveSystem> transporters;

private:
    std::map<std::string, std::unique_ptr<engine::Template>> _templates;
    std::vector<std::unique_ptr<game::CharacterData>> _botData;
    int _made = 0;
};

} // namespace bot_test
