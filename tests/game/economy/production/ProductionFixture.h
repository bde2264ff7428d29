/*
 * Builds producers and converters in a scene and steps their systems frame by frame. Producer and
 * Converter only assemble objects and queue them; Start then creates the systems on its first
 * call, makes the queued entities, applies a restore if one is given, and lets the reactive
 * systems set up what they find. After that a test moves the leader with StandIn and Leave, lets
 * time pass with Tick or Run, and reads the results through the Site, the save or the journal. Lay
 * and Carry skip production and pick-up by putting finished items straight onto a pile or into the
 * leader's stack.
 */
#pragma once
// Production buildings, converters and piles on a hand-ticked clock: the loot
// fixture's level (real scene, trigger physics, tweens, pools, currency
// service and flying pieces) with buildings whose collect zones carry a real
// collect canvas and a real slot formation, converters whose canvas is made
// from a template with real counters, the four production systems run as
// the runner runs them, and a leader with a real carried stack.

#include "../../config/currencies/LootFixture.h"

#include "game/battle/MapGuid.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/LevelView.h"
#include "game/buildings/upgrades/NullUpgradeSequenceController.h"
#include "game/buildings/zones/CollectionCurrencyView.h"
#include "game/buildings/zones/NullInputProvider.h"
#include "game/buildings/zones/ZoneCanvases.h"
#include "game/buildings/zones/ZoneTypes.h"
#include "game/characters/CharacterData.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/signals/AppSignals.h"
#include "game/economy/production/CollectionZoneAddedReactiveSystem.h"
#include "game/economy/production/CollectionZoneExecuteSystem.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcProductionCurrency.h"
#include "game/economy/production/OcResourceConverter.h"
#include "game/economy/production/ProductionCurrencyAddedReactiveSystem.h"
#include "game/economy/production/ProductionCurrencyExecuteSystem.h"
#include "game/economy/production/ProductionTypes.h"
#include "game/screens/common/UiCurrencyConverterView.h"
#include "game/screens/common/UiWorldCanvasViews.h"
#include "game/screens/hud/IUiCharactersIndicatorViewPresenter.h"
#include "game/ui_framework/UiView.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/scene/ObjectCloner.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace production_test {

using Journal = std::vector<std::string>;

// Ignores each call. It is here because the stack leader's Construct takes a presenter by
// reference.
class NoIndicators final : public game::IUiCharactersIndicatorViewPresenter {
public:
    void ShowMaxStackIndicator(engine::Transform &) override {}
    void HideMaxStackIndicator() override {}
    void AddBuildingIndicator(game::GameEntity &) override {}
    void RemoveBuildingIndicator(game::GameEntity &) override {}
    void Hide() override {}
    void Show() override {}
};

// A leader whose carried stack is the character view's own.
class StackLeader final : public game::CharacterView {
public:
    StackLeader() : game::CharacterView(std::make_unique<loot_test::FakeViewObject>()) {
        blackboard.Declare("MaxStack", "int", engine::KeyOf<int>(), engine::ToValue(0));
        blackboard.Declare("CurrentNormalizedSpeed", "float", engine::KeyOf<float>(), engine::ToValue(0.0f));
        standIn.blackboard = &blackboard;
    }
    engine::Blackboard blackboard{"Leader"};
};

// LootFixture is not a googletest fixture by itself, so Test is added here to make the class
// usable with TEST_F.
class ProductionFixture : public loot_test::LootFixture, public ::testing::Test {
public:
    // Must stay clear of the zones a test builds. A converter at the origin has its drop zone
    // centred at z -6 and reaching to -8, so -30 leaves ample room; a site near z -24 would put
    // its drop zone right here.
    static constexpr glm::vec3 kAway{0.0f, 0.0f, -30.0f};

    // Shortcuts into the scene, which owns the objects behind these pointers. A plain producer
    // leaves converter and drop null. The data is held by value and the view points at it, so a
    // Site must not move once it is built.
    struct Site {
        engine::SceneObject *object = nullptr;
        game::BuildingView *view = nullptr;
        game::OcCollectionZone *collection = nullptr;
        game::OcProductionCurrency *producer = nullptr;
        game::OcResourceConverter *converter = nullptr;
        game::TriggerZone *collect = nullptr;
        game::CanvasCollect *canvas = nullptr;
        game::StockZone *stock = nullptr;
        game::StockFormation *formation = nullptr;
        game::UiBuildingFullWarningView *marker = nullptr;
        game::TriggerZone *drop = nullptr;
        game::BuildingData data;

        // Usable only after Start, which makes the entity.
        game::GameEntity &Entity() const { return *view->Entity(); }
        int Pile() const { return static_cast<int>(formation->lootAnimations.size()); }
        float Timer() const { return Entity().productionCurrency().AccumulatedTime; }
        std::string Shown() const { return canvas->View.textTriggerZone->text; }
        // This and Counter need a site made by Converter, since the converter pointer is null for
        // a plain producer.
        game::UiCurrencyConverterView &ConverterView() const { return *converter->UiCurrencyConverterView(); }
        game::UiCurrencyView &Counter(const std::string &id) const { return *converter->GetCurrencyVew(id); }
    };

    ProductionFixture() {
        // Types are registered before any canvas template is made, because the cloner works from
        // this registry.
        engine::Collider::RegisterTypes(registry);
        engine::RegisterUiTypes(registry);
        game::UiView::RegisterType(registry);
        game::UiCurrencyView::RegisterType(registry);
        game::RegisterWorldCanvasViewTypes(registry);
        game::RegisterZoneTypes(registry);
        game::RegisterProductionTypes(registry);
        // Short, with the random part at zero, so flights take the same few frames on each run.
        lootData.lootDropData.durationDrop = 0.05f;
        lootData.lootDropData.durationDropRandom = 0.0f;
        lootData.lootDropData.durationFlyToTarget = 0.05f;
        lootData.lootDropData.spawnDelayInSequence = 0.1f;
        // A copy taken at this point: it carries over the durations and the spawn delay above, but
        // not the spend delay set below, which is why that one is assigned to both.
        lootData.lootDropOnSpendData = lootData.lootDropData;
        lootData.maxDropDuration = 10.0f;
        lootData.lootDropData.spendDelayInSequence = 0.1f;
        lootData.lootDropOnSpendData.spendDelayInSequence = 0.1f;
        engine::LogCapture quiet; // the stand-in leader's blackboard declares only what the stack reads
        wood = &Define("Wood");
        stone = &Define("Stone");
        meat = &Define("Meat", R"({"shouldPlayerStack": true})");
        // Zones react to this tag by default, and the small sphere is the body that touches their
        // boxes.
        leaderObject->SetTag(game::TriggerZone::kDefaultActivateTag);
        leaderObject->AddComponent<engine::SphereCollider>().radius = 0.25f;
        Make();
        // The stack's limit and root are in place before Construct. Ten items fill the stack, so a
        // test needs an eleventh to go over the limit.
        stackLeaderData.maxStack = 10;
        stackLeader.characterData = &stackLeaderData;
        stackLeader.stackRoot = &stackRoot->GetTransform();
        stackLeader.Construct(bus, context, scope, *pool, config, sceneController, noUpgrades, noInput, noIndicators,
                              *controller, localization);
        PlaceLeader(kAway);
        characters.leader = &stackLeader;
        // Buildings are constructed from this scope, so the bindings have to be complete before
        // Build and Build has to come before Start. The scope is given the fixture's own bus and
        // currency controller, so what buildings do can be seen from the test.
        scope.Bind<engine::SignalBus>().FromInstance(&bus);
        scope.Bind<game::ICurrencyController>().FromInstance(controller.get());
        scope.Build();
        bus.GetStream<game::SignalShowInterstitial>()
            .Subscribe([this](const game::SignalShowInterstitial &s) { journal.push_back("interstitial " + s.Place); })
            .AddTo(taps);
    }
    // The displays exist only if the test called Start. They are disposed first, while the scope
    // and the entities they watch are still there.
    ~ProductionFixture() override {
        if (displays)
            displays->Dispose();
        scope.Dispose();
    }

    // A producer of `made` at `at` with a pile of `slots` and the rows given;
    // every level limits the pile to `limit`.
    Site &Producer(const std::string &name, glm::vec3 at, int32_t level, const game::CurrencyData &made,
                   std::vector<float> intervals, int32_t limit = 5, int slots = 10) {
        // Held through a pointer so that the returned reference, the pending list and the view's
        // link to the data stay valid as more sites are added.
        Site &site = *sites.emplace_back(std::make_unique<Site>());
        site.object = &scenes->CreateObject(name);
        site.object->GetTransform().SetPosition(at);
        // The guid comes from the name, and Saved looks a pile up by guid, so sites in one test
        // need different names.
        site.object->AddComponent<game::MapGuid>().SetGuid("guid-" + name);
        site.data.SetIdentity("Game/Buildings/" + name, name);
        site.data.SetMaxLevel(3);
        engine::SceneObject &lookObject = Child(*site.object, "Look");
        auto &look = lookObject.AddComponent<game::LevelView>();
        // Four looks for levels 0 to 3, matching the maximum level of 3. The pile limits below
        // have three rows, one for each built level.
        for (int i = 0; i < 4; ++i) {
            game::LevelViewVo entry;
            entry.showGeometry.emplace_back(Child(lookObject, "Level " + std::to_string(i)));
            look.levels.push_back(entry);
        }
        site.view = &site.object->AddComponent<game::BuildingView>();
        site.view->levelView = &look;
        site.view->buildingData = &site.data;
        site.view->level = level;
        // A site at level 0 starts as not yet built.
        site.view->isActive = level > 0;
        // Has to come before the collection component is filled, which takes its zone, stock and
        // marker from here.
        MakeCollectZone(site, slots);
        site.collection = &site.object->AddComponent<game::OcCollectionZone>();
        site.collection->collectTriggerZone = site.collect;
        site.collection->stockZone = site.stock;
        site.collection->uiBuildingFullWarningView = site.marker;
        for (int i = 0; i < 3; ++i)
            site.collection->collectionZoneLevelData.push_back({limit});
        site.producer = &site.object->AddComponent<game::OcProductionCurrency>();
        site.producer->collectionZone = site.collection;
        engine::SceneObject &canvasObject = Child(*site.object, "Canvas");
        canvasObject.AddComponent<engine::RectTransform>();
        site.producer->canvas = &canvasObject.AddComponent<engine::Canvas>();
        // One row for each interval, each making a single unit. Converter passes its interval
        // three times to cover the three levels.
        for (float interval : intervals)
            site.producer->productionData.push_back({interval, Amount(made, 1)});
        // Only queued: the entity is made in Start, so a test can still change the components
        // before then.
        pending.push_back(&site);
        return site;
    }
    // A converter: a producer whose inputs are `inputs` (amount per cycle, capacity) at every level.
    Site &Converter(const std::string &name, glm::vec3 at, int32_t level, const game::CurrencyData &made,
                    std::vector<std::pair<game::CurrencyAmountPtr, int32_t>> inputs, float interval = 1.0f,
                    int32_t limit = 5) {
        Site &site = Producer(name, at, level, made, {interval, interval, interval}, limit);
        engine::SceneObject &dropObject = Child(*site.object, name + " drop");
        // Off while its parts are added, so the zone comes on with its box already assigned.
        dropObject.SetActive(false);
        // The collect zone is centred on the site and both boxes are 4 deep, so 6 between the
        // centres leaves a gap of 2 and the leader cannot stand in both at once.
        dropObject.GetTransform().SetPosition(at + glm::vec3(0.0f, 0.0f, -6.0f));
        site.drop = &Zone(dropObject);
        dropObject.SetActive(true);
        site.converter = &site.object->AddComponent<game::OcResourceConverter>();
        site.converter->dropTriggerZone = site.drop;
        site.converter->canvas = site.producer->canvas;
        site.converter->uiCurrencyConverterView = &ConverterTemplate();
        for (int i = 0; i < 3; ++i) {
            game::ProductionCurrencyConvertLevelData row;
            // The pairs come as amount, then capacity, while the row takes the capacity first.
            for (auto &[amount, capacity] : inputs)
                row.requiredCurrency.push_back({capacity, amount});
            site.converter->convertData.push_back(row);
        }
        return site;
    }

    // The systems, made once, then the sites' entities; `restore` runs as the
    // level's restore does, before the reactive systems run once.
    void Start(const std::function<void()> &restore = {}) {
        // A second Start keeps the same systems and only adds the sites made since the first. The
        // order matters: the reactive systems take the execute systems by reference, so those must
        // exist before them.
        if (!produce) {
            produce = std::make_unique<game::ProductionCurrencyExecuteSystem>(context, *controller, factory, time);
            collect = std::make_unique<game::CollectionZoneExecuteSystem>(context, bus, *controller, characters);
            collectionSetup =
                std::make_unique<game::CollectionZoneAddedReactiveSystem>(context, config, factory, *collect);
            displays = std::make_unique<game::ProductionCurrencyAddedReactiveSystem>(context, *controller, *produce,
                                                                                     *collect, characters);
            // Activated before the entities are constructed below, so the sites are there to be
            // picked up when the two systems execute at the end.
            displays->Activate();
            collectionSetup->Activate();
            displays->Initialize();
        }
        for (Site *site : pending)
            site->view->Construct(scope, context, &bus, scope, pool.get(), nullptr, &config, nullptr, nullptr);
        // Emptied so that a later Start does not construct the same buildings again.
        pending.clear();
        // The default is an empty function, and calling one throws.
        if (restore)
            restore();
        // The same order as in Tick, displays first, so setup behaves as it would in a running
        // level.
        displays->Execute();
        collectionSetup->Execute();
    }
    // One frame as the level runs it: contacts, the systems in their order, then the frame's updates.
    void Tick() {
        // A leader moved between ticks is noticed by the zones here, so the systems below act on
        // the new contacts in the same frame.
        physics.FixedStep();
        displays->Execute();
        collectionSetup->Execute();
        produce->Execute();
        collect->Execute();
        Frame();
    }
    void Run(float seconds) {
        // Rounds to the nearest frame. A quotient that float division leaves at 4.9999 still gives
        // 5 frames, where plain truncation would give 4.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i)
            Tick();
    }
    // Puts him at the zone's centre at once, then runs a few frames so that the zone sees him
    // standing still.
    void StandIn(const game::TriggerZone &zone) {
        leaderObject->GetTransform().SetPosition(zone.GetTransform().Position());
        Run(0.05f);
    }
    void Leave() {
        leaderObject->GetTransform().SetPosition(kAway);
        // One tick is enough for the lost contact to reach the zones and the systems.
        Tick();
    }
    // Items laid straight onto the pile and into the save, as a finished production leaves them.
    void Lay(Site &site, const game::CurrencyData &currency, int count, int32_t units = 1) {
        for (int i = 0; i < count; ++i) {
            game::StockData *slot = site.formation->GetFreeItem();
            // With more items than free slots this fails the test and returns, but only from Lay:
            // the caller goes on. The count therefore has to fit the slots the site was given.
            ASSERT_NE(slot, nullptr);
            game::LootAnimation &item = Piece(currency);
            auto amount = Amount(currency, units);
            item.SetCurrencyAmount(amount);
            site.formation->Add(item, *slot);
            site.formation->SetPositionInStock(item, *slot);
            // Sits exactly on its slot, with no flight to wait for.
            item.GetTransform().SetLocalPosition(glm::vec3(0.0f));
            // One entry for each item, so pile and save agree: a count of 3 with 2 units each
            // gives 3 items and 3 entries, worth 6 units.
            controller->SaveAddToDropZoneStockData(*site.stock, amount);
        }
    }
    // Items arrived in the leader's stack.
    void Carry(const game::CurrencyData &currency, std::vector<int32_t> units) {
        // One item for each number: {1, 5} puts two items in the stack, holding 1 and 5 units.
        for (int32_t n : units) {
            game::LootAnimation &item = Piece(currency);
            item.SetCurrencyAmount(Amount(currency, n));
            item.SetOwnerCharacterView(&stackLeader);
            item.SetShouldStack(true);
            // The place is reserved before the item is stacked, as for a piece that flew to him.
            stackLeader.ReserveStackPlace(item);
            stackLeader.StackLootAnimation(item);
        }
    }
    std::vector<int32_t> CarriedUnits() const {
        std::vector<int32_t> units;
        // Keeps the stack's order and length. A place without an item reads as -1, so it can be
        // told apart from any real amount.
        for (const auto &item : stackLeader.Stack())
            units.push_back(item ? item->GetCurrencyAmount()->Amount() : -1);
        return units;
    }
    size_t Saved(const Site &site) const {
        // A save without zones, without this guid, or with a null list for it all count as 0
        // entries, so a test can ask before anything was stored.
        const auto &zones = gameData->LevelVo->CollectionStockZone;
        const auto *list = zones != nullptr ? zones->Find(site.view->Guid()) : nullptr;
        return list != nullptr && *list != nullptr ? (*list)->size() : 0;
    }
    void Give(const game::CurrencyData &currency, int32_t units) { controller->SetCurrency(Amount(currency, units)); }
    // Matches whole lines, so the place has to be given too, as in "interstitial " followed by its
    // name.
    size_t Count(const std::string &line) const {
        return static_cast<size_t>(std::count(journal.begin(), journal.end(), line));
    }

    static engine::SceneObject &Child(engine::SceneObject &parent, const std::string &name) {
        // Made through the parent's own manager, so the child belongs to the same scene.
        engine::SceneObject &child = parent.Manager()->CreateObject(name);
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }

    game::GameContext context;
    engine::Scope scope{"Production", scheduler};
    Journal journal;
    game::NullUpgradeSequenceController noUpgrades;
    game::NullInputProvider noInput;
    NoIndicators noIndicators;
    game::CharacterData stackLeaderData;
    StackLeader stackLeader;
    const game::CurrencyData *wood = nullptr;
    const game::CurrencyData *stone = nullptr;
    const game::CurrencyData *meat = nullptr;
    // Members are destroyed in reverse order, so the two reactive systems go before the execute
    // systems they refer to, and all four go before the context.
    std::unique_ptr<game::ProductionCurrencyExecuteSystem> produce;
    std::unique_ptr<game::CollectionZoneExecuteSystem> collect;
    std::unique_ptr<game::CollectionZoneAddedReactiveSystem> collectionSetup;
    std::unique_ptr<game::ProductionCurrencyAddedReactiveSystem> displays;
    std::vector<std::unique_ptr<Site>> sites;
    // Points into sites and owns nothing; holds the sites built since the last Start.
    std::vector<Site *> pending;
    // Keeps the canvas templates alive, since a converter holds only the address of its own.
    std::vector<std::unique_ptr<engine::Template>> templates;

private:
    // Adds a trigger box of 4 by 2 by 4 and links it to the zone. Callers switch the object off
    // first and on again afterwards, so it never runs half wired.
    game::TriggerZone &Zone(engine::SceneObject &object) {
        auto &zone = object.AddComponent<game::TriggerZone>();
        auto &box = object.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {4.0f, 2.0f, 4.0f};
        zone.boxCollider = &box;
        return zone;
    }
    void MakeCollectZone(Site &site, int slots) {
        engine::SceneObject &zoneObject = Child(*site.object, site.object->Name() + " collect");
        zoneObject.SetActive(false);
        zoneObject.GetTransform().SetPosition(site.object->GetTransform().Position());
        site.collect = &Zone(zoneObject);
        engine::SceneObject &canvasObject = Child(zoneObject, "Canvas");
        site.canvas = &canvasObject.AddComponent<game::CanvasCollect>();
        site.canvas->View.textTriggerZone = &Child(canvasObject, "Count").AddComponent<engine::Text>();
        site.canvas->View.imageIcon = &Child(canvasObject, "Icon").AddComponent<engine::Image>();
        site.collect->canvasTriggerZone = site.canvas;
        zoneObject.SetActive(true);
        engine::SceneObject &pileObject = Child(*site.object, "Pile");
        pileObject.GetTransform().SetPosition(site.object->GetTransform().Position() + glm::vec3(3.0f, 0.0f, 0.0f));
        // The slots exist as children before the formation is added, and nothing else hands them
        // to it. They rise by 0.3 each, so the tenth sits at 2.7.
        for (int i = 0; i < slots; ++i)
            Child(pileObject, "Slot " + std::to_string(i)).GetTransform().SetLocalPosition({0.0f, 0.3f * i, 0.0f});
        site.formation = &pileObject.AddComponent<game::StockFormation>();
        site.stock = &pileObject.AddComponent<game::StockZone>();
        site.stock->stockFormation = site.formation;
        site.marker = &Child(*site.object, "Full").AddComponent<game::UiBuildingFullWarningView>();
        // Starts hidden, so a test that finds it shown knows that a system turned it on.
        site.marker->GameObject().SetActive(false);
    }
    // The converter canvas: counters with amount and maximum, on and off views with icon lists, the full mark.
    const engine::Template &ConverterTemplate() {
        engine::SceneObject &root = scenes->CreateObject("ConverterCanvas");
        auto &view = root.AddComponent<game::UiCurrencyConverterView>();
        // Only these counters carry amount and maximum texts; the two input lists below hold icons
        // alone.
        view.collectionCurrencyView = &Collection(root, "Counters", true);
        engine::SceneObject &on = Child(root, "On");
        auto &onView = on.AddComponent<game::CurrencyConverterOnView>();
        onView.textCurrencyInCount = &Child(on, "Count").AddComponent<engine::Text>();
        onView.imageCurrencyOutIcon = &Child(on, "OutIcon").AddComponent<engine::Image>();
        onView.imageCurrencyOutProgress = &Child(on, "OutProgress").AddComponent<engine::Image>();
        onView.collectionCurrencyView = &Collection(on, "Inputs", false);
        view.converterOnView = &onView;
        engine::SceneObject &off = Child(root, "Off");
        auto &offView = off.AddComponent<game::CurrencyConverterOffView>();
        offView.imageCurrencyOutIcon = &Child(off, "OutIcon").AddComponent<engine::Image>();
        offView.collectionCurrencyView = &Collection(off, "Inputs", false);
        view.converterOffView = &offView;
        view.rootIsFull = &Child(root, "Full");
        std::unique_ptr<engine::SceneObject> copy = engine::ObjectCloner(registry).Clone(root);
        scenes->DestroyImmediate(root);
        return *templates.emplace_back(std::make_unique<engine::Template>(std::move(copy)));
    }
    game::CollectionCurrencyView &Collection(engine::SceneObject &parent, const std::string &name, bool withTexts) {
        engine::SceneObject &object = Child(parent, name);
        auto &collection = object.AddComponent<game::CollectionCurrencyView>();
        engine::SceneObject &itemObject = Child(object, "Template");
        auto &item = itemObject.AddComponent<game::UiCurrencyView>();
        item.icon = &Child(itemObject, "Icon").AddComponent<engine::Image>();
        // Without texts both pointers stay null, and the item shows just its icon.
        if (withTexts) {
            item.textAmount = &Child(itemObject, "Amount").AddComponent<engine::Text>();
            item.textMaximum = &Child(itemObject, "Maximum").AddComponent<engine::Text>();
        }
        // The template item is hidden so that it does not appear among the counters made from it.
        itemObject.SetActive(false);
        collection.SetCollection(&object.GetTransform(), &item);
        return collection;
    }
};

} // namespace production_test
