/*
 * Sets up building sites whose zones take payments and runs the systems that serve them. A test
 * makes sites with UpgradeSite or BuildSite, prices them with Step and calls Start, which injects
 * the sites and runs both systems once. Then Tick and Run move time on, while StandIn and Leave
 * move the leader. Sites made later wait in `pending` for the next Inject. Results are read from
 * the shared journal, the canvas counters and the saved tables in gameData.
 */
#pragma once
// Build and upgrade zones on a hand-ticked clock: the loot fixture's level
// (real scene, trigger physics, tweens, pools, currency service and flying
// pieces) with buildings whose zones carry real price canvases and
// counters, the two zone systems, the upgrade re-check, and recording
// doubles of the panels, the upgrade requirements, the navigation mesh and
// the texts. Signals go into one journal in the order they fire.

#include "../../config/currencies/LootFixture.h"
#include "../../ui_framework/LanguageTexts.h"
#include "../components/BuildingViewFixture.h"

#include "game/battle/MapGuid.h"
#include "game/buildings/components/BuildingComponents.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/LevelView.h"
#include "game/buildings/upgrades/UpgradeBuildingData.h"
#include "game/buildings/zones/BuildTriggerZoneAddedReactiveSystem.h"
#include "game/buildings/zones/CanvasBuild.h"
#include "game/buildings/zones/CanvasRequiredLevel.h"
#include "game/buildings/zones/CollectionCurrencyView.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/OcUpgradeTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/buildings/zones/UpgradeTriggerZoneAddedReactiveSystem.h"
#include "game/buildings/zones/UpgradeTriggerZoneInitializeSystem.h"
#include "game/buildings/zones/ZoneTypes.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/providers/BuildingsProvider.h"
#include "game/core/providers/IUpgradeProvider.h"
#include "game/screens/IUiBarracksUpgradeViewPresenter.h"
#include "game/screens/IUiButtonsUpgradeViewPresenter.h"
#include "game/ui_framework/UiView.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace payment_test {

using Journal = std::vector<std::string>;

// Gives null for a null entity as well as for one without a building view, so callers need a
// single check.
inline game::BuildingView *ViewOf(game::GameEntity *entity) {
    return entity != nullptr && entity->hasBuildingView() ? entity->buildingView().BuildingView.Get() : nullptr;
}
inline std::string NameOf(const game::BuildingView *view) {
    const engine::Component *component = view;
    // A missing view becomes the word "none", so a signal that carries no building still leaves a
    // readable journal line.
    return component != nullptr ? component->GameObject().Name() : "none";
}
inline std::string NameOf(game::GameEntity *entity) {
    return NameOf(ViewOf(entity));
}

// Next levels come from the building's own data; `requirementsMet` stands
// for the required buildings of every row.
class FakeUpgradeProvider final : public game::IUpgradeProvider {
public:
    bool requirementsMet = true;

    // hasNextLevel is set whether or not the requirements are met, so a caller can tell "nothing
    // more to buy" from "not allowed yet". A building at level 0 is not built and gets false even
    // when its data has a row for that level.
    bool CanUpgrade(game::GameEntity &entity, bool &hasNextLevel) override {
        game::BuildingView *view = ViewOf(&entity);
        hasNextLevel = view != nullptr && view->Level() > 0 && HasNextLevel(entity);
        return hasNextLevel && requirementsMet;
    }
    bool HasNextLevel(game::GameEntity &entity) override {
        game::BuildingView *view = ViewOf(&entity);
        // Both limits must hold: the level is below the maximum and there is a row of prices for
        // it. With the maximum of 3 that MakeBuilding sets, level 2 passes once Step has given it
        // a row, and level 3 fails in any case.
        return view != nullptr && view->BuildingData() != nullptr && view->UpgradeData() != nullptr &&
               view->Level() < view->BuildingData()->MaxLevel() && view->UpgradeData()->HasDataForLevel(view->Level());
    }
    bool CheckRequiredBuildings(game::GameEntity &, const game::RequiredBuildingData *&row) override {
        // The row is cleared even on a refusal, so a caller learns that a building is required but
        // gets none to name.
        row = nullptr;
        return requirementsMet;
    }
};

// One Open and one Close serve both presenter interfaces. The name given to each instance tells
// the two panels apart in the journal, as in "buttons open Gate", with " again" added when
// hasUpgradeBefore is set.
class RecordingPanel final : public game::IUiButtonsUpgradeViewPresenter, public game::IUiBarracksUpgradeViewPresenter {
public:
    RecordingPanel(Journal &journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    void Open(game::GameEntity &entity, bool hasUpgradeBefore) override {
        _journal.push_back(_name + " open " + NameOf(&entity) + (hasUpgradeBefore ? " again" : ""));
    }
    void Close() override { _journal.push_back(_name + " close"); }

private:
    Journal &_journal;
    std::string _name;
};

using LanguageTexts = ui_test::LanguageTexts;

class PaymentZoneFixture : public loot_test::LootFixture, public ::testing::Test {
public:
    // The leader waits here, so no zone may reach this point. A zone extends 2 units from its
    // centre and the leader's sphere 0.25, so a site within 2.25 units on both x and z would be
    // touched from the start.
    static constexpr glm::vec3 kAway{0.0f, 0.0f, -20.0f};

    // A building with a zone 4 x 2 x 4 at `at`, its canvas's counters made
    // from a template with an amount text and an icon.
    struct Site {
        engine::SceneObject *object = nullptr;
        game::BuildingView *view = nullptr;
        game::TriggerZone *zone = nullptr;
        game::CanvasBuild *canvas = nullptr;
        // Set by UpgradeSite alone, as `build` and `sign` are by BuildSite; on a site of the other
        // kind they stay null.
        game::OcUpgradeTrigger *upgrade = nullptr;
        game::OcBuildTrigger *build = nullptr;
        game::CanvasRequiredLevel *sign = nullptr;
        // The view is given the addresses of `data` and `upgradeData`, so a Site must not move in
        // memory. `sites` holds each one through a unique_ptr, which keeps it in place when the
        // vector grows.
        game::BuildingData data;
        game::UpgradeBuildingData upgradeData;

        game::GameEntity *Entity() const { return view->Entity(); }
        game::UiCurrencyView *Counter(const std::string &id) const {
            // The map is searched directly because CurrencyView would make the missing counter and
            // so change the very thing a test asks about.
            auto found = canvas->Currencies.find(id);
            return found != canvas->Currencies.end() ? found->second : nullptr;
        }
        // The counter's amount text, or "-" without a counter.
        std::string Shown(const std::string &id) const {
            game::UiCurrencyView *counter = Counter(id);
            return counter != nullptr && counter->textAmount ? counter->textAmount->text : "-";
        }
        bool IsZoneShown() const { return zone->GameObject().ActiveInHierarchy(); }
        bool IsPriceShown() const { return canvas->GameObject().ActiveInHierarchy(); }
    };

    PaymentZoneFixture() {
        engine::Collider::RegisterTypes(registry);
        engine::RegisterUiTypes(registry);
        game::UiView::RegisterType(registry);
        game::UiCurrencyView::RegisterType(registry);
        game::RegisterZoneTypes(registry);
        // Dropping and flying take 0.05 seconds each, with no random part in the drop, so a test
        // needs only short runs and gets the same drop time on every one.
        lootData.lootDropOnSpendData.durationDrop = 0.05f;
        lootData.lootDropOnSpendData.durationDropRandom = 0.0f;
        lootData.lootDropOnSpendData.durationFlyToTarget = 0.05f;
        // The tag is the one a zone reacts to by default, and the collider is what the physics
        // step can find in it; the leader needs both to set off a zone.
        leaderObject->SetTag(game::TriggerZone::kDefaultActivateTag);
        leaderObject->AddComponent<engine::SphereCollider>().radius = 0.25f;
        PlaceLeader(kAway);
        gold = &Define("Gold");
        wood = &Define("Wood");
        stone = &Define("Stone");
        Make();
        factory.onMade = [this](game::LootAnimation &) { launches.push_back(now); };
        scope.Bind<engine::SignalBus>().FromInstance(&bus);
        scope.Build();
        TapSignals();
    }
    ~PaymentZoneFixture() override {
        // The taps go first, so that nothing fired while the systems are being disposed reaches
        // the journal. The systems exist only after Inject or MakeSystems, hence the null checks
        // on the two that are disposed here.
        signalTaps.Dispose();
        if (buildSystem)
            buildSystem->Dispose();
        if (recheck)
            recheck->Dispose();
        scope.Dispose();
    }

    // The systems, made once the sites exist, as the level scope makes them.
    void MakeSystems() {
        upgradeSystem = std::make_unique<game::UpgradeTriggerZoneAddedReactiveSystem>(
            context, bus, upgrades, *controller, &barracksPanel, &buttonsPanel, characters);
        upgradeSystem->SetLoadedData(gameData, false);
        buildSystem = std::make_unique<game::BuildTriggerZoneAddedReactiveSystem>(
            context, bus, characters, *controller, config, travel, navMesh, buildingsProvider, texts, scheduler);
        buildSystem->SetLoadedData(gameData, false);
        buildSystem->Initialize();
        // It is given the upgrade system by reference, so that one must exist by now; being
        // declared last of the three, this one is also destroyed first.
        recheck = std::make_unique<game::UpgradeTriggerZoneInitializeSystem>(bus, buildingsProvider, upgrades,
                                                                             *upgradeSystem);
        recheck->Initialize();
    }
    // Builds the systems when needed, injects the sites made so far and
    // runs the systems once, as the first frame does.
    void Start() {
        Inject();
        upgradeSystem->Execute();
        buildSystem->Execute();
        // Whatever the injection and the first run fired is dropped, so a test sees only what its
        // own steps cause. To look at those early lines, call Inject and execute the systems
        // without Start.
        journal.clear();
    }

    // The systems and the sites' entities, without running the systems.
    void Inject() {
        // The systems are made once and kept. A later call only constructs the sites added since
        // the last one, because `pending` is emptied at the end and no view is constructed twice.
        if (!upgradeSystem)
            MakeSystems();
        for (Site *site : pending)
            site->view->Construct(scope, context, &bus, scope, pool.get(), &texts, &config, nullptr, &navMesh);
        pending.clear();
    }

    // The building's object with its guid, definitions, a four-level look and its view.
    void MakeBuilding(Site &site, const std::string &name, int32_t level) {
        site.object = &scenes->CreateObject(name);
        // The guid is built from the name, and the saved payments are looked up by guid. Two sites
        // with the same name would share one saved entry, so names must differ within a test.
        site.object->AddComponent<game::MapGuid>().SetGuid("guid-" + name);
        site.data.SetIdentity("Game/Buildings/" + name, name);
        site.data.SetMaxLevel(3);
        site.upgradeData.SetIdentity("Game/Buildings/" + name + "UpgradeData", name + "UpgradeData");
        engine::SceneObject &lookObject = Child(*site.object, "Look");
        auto &look = lookObject.AddComponent<game::LevelView>();
        // One look for each level from 0 to 3: level 0 is the unbuilt site and 3 is the maximum
        // set above. All start hidden, and each entry lists only its own object.
        for (int i = 0; i < 4; ++i) {
            engine::SceneObject &shown = Child(lookObject, "Level " + std::to_string(i));
            shown.SetActive(false);
            game::LevelViewVo entry;
            entry.showGeometry.emplace_back(shown);
            look.levels.push_back(entry);
        }
        site.view = &site.object->AddComponent<game::BuildingView>();
        site.view->levelView = &look;
        site.view->buildingData = &site.data;
        site.view->upgradeData = &site.upgradeData;
        site.view->level = level;
        site.view->isActive = level > 0;
    }
    Site &MakeSite(const std::string &name, glm::vec3 at, int32_t level) {
        Site &site = *sites.emplace_back(std::make_unique<Site>());
        MakeBuilding(site, name, level);
        // The lambda runs inside MakeZone, before it returns, so capturing `site` by reference is
        // fine. At that moment the zone is still inactive and site.zone is not set yet, which is
        // why it uses the zone passed in.
        site.zone = &MakeZone(*site.object, name + " zone", at, [&](game::TriggerZone &zone) {
            site.canvas = &MakeCanvas(zone.GameObject(), name);
            zone.canvasTriggerZone = site.canvas;
        });
        pending.push_back(&site);
        return site;
    }
    // A zone 4 x 2 x 4 at `at`; `configure` sets its fields before it starts, as content does.
    game::TriggerZone &MakeZone(engine::SceneObject &parent, const std::string &name, glm::vec3 at,
                                const std::function<void(game::TriggerZone &)> &configure = {}) {
        engine::SceneObject &zoneObject = Child(parent, name);
        // The object stays inactive while the collider and the caller's fields are filled in, so
        // the zone first wakes with everything in place; adding it to an active object would let
        // it start half set up.
        zoneObject.SetActive(false);
        zoneObject.GetTransform().SetPosition(at);
        auto &zone = zoneObject.AddComponent<game::TriggerZone>();
        auto &box = zoneObject.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {4.0f, 2.0f, 4.0f};
        zone.boxCollider = &box;
        if (configure)
            configure(zone);
        zoneObject.SetActive(true);
        return zone;
    }
    Site &UpgradeSite(const std::string &name, glm::vec3 at, int32_t level,
                      game::EUpgradeTrigger type = game::EUpgradeTrigger::DropZone) {
        Site &site = MakeSite(name, at, level);
        site.upgrade = &site.object->AddComponent<game::OcUpgradeTrigger>();
        site.upgrade->upgradeTriggerType = type;
        site.upgrade->upgradeTriggerZone = site.zone;
        return site;
    }
    Site &BuildSite(const std::string &name, glm::vec3 at) {
        // Level 0 also leaves the view's isActive false, which makes this a site still to be
        // built; UpgradeSite takes its level from the caller instead.
        Site &site = MakeSite(name, at, 0);
        site.build = &site.object->AddComponent<game::OcBuildTrigger>();
        site.build->buildTriggerZone = site.zone;
        site.build->shouldHighlightCamera = false;
        engine::SceneObject &signObject = Child(*site.object, name + " sign");
        site.sign = &signObject.AddComponent<game::CanvasRequiredLevel>();
        site.sign->textLevel = &Child(signObject, "Level").AddComponent<engine::Text>();
        site.sign->textCaption = &Child(signObject, "Caption").AddComponent<engine::Text>();
        engine::SceneObject &star = Child(signObject, "Star");
        site.sign->iconLevelStar = &star;
        site.build->canvasRequiredLevel = site.sign;
        return site;
    }
    // Prices of the step from `level` to the next.
    void Step(Site &site, int32_t level, std::vector<game::CurrencyAmountPtr> prices) {
        // Rows gather per site, and the whole table is handed over again on each call. Step(site,
        // 1, ...) followed by Step(site, 2, ...) leaves both rows in force, while a second call
        // for the same level replaces its prices.
        steps[&site][level].UpgradePrices = std::move(prices);
        site.upgradeData.SetResourceLevels(steps[&site], config);
    }
    game::CurrencyAmountPtr Price(const game::CurrencyData &currency, int32_t units) {
        return std::make_shared<game::CurrencyAmount>(&currency, units);
    }
    void Give(const game::CurrencyData &currency, int32_t units) { controller->SetCurrency(Price(currency, units)); }

    // One frame: the physics step (zone contacts), then the frame's updates.
    void Tick() {
        // Physics comes first, so a leader moved just before the call is already in or out of the
        // zone when this same frame's updates run.
        physics.FixedStep();
        Frame();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame; plain truncation could lose one when the
        // division comes out a hair low. A time under half a frame runs nothing.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i)
            Tick();
    }
    // Walks the leader into the zone and lets him stand until it activates.
    void StandIn(const Site &site) {
        PlaceLeader(site.zone->GetTransform().Position());
        Run(0.05f);
    }
    void Leave() {
        PlaceLeader(kAway);
        Tick();
    }
    int32_t Saved(const Site &site, const std::string &id, bool isBuild = false) const {
        const auto &table =
            isBuild ? gameData->LevelVo->BuildZoneAccumulated : gameData->LevelVo->UpgradeZoneAccumulated;
        // The lookup goes from the building's guid to its amounts and then to the currency id, and
        // each stage may be absent. A gap at any of them gives -1, which keeps "nothing saved"
        // apart from a saved 0.
        const game::CurrencyAmountsTable *paid = table != nullptr ? table->Find(site.view->Guid()) : nullptr;
        const int32_t *amount = paid != nullptr && *paid != nullptr ? (*paid)->Find(id) : nullptr;
        return amount != nullptr ? *amount : -1;
    }
    bool HasSaved(const Site &site, bool isBuild = false) const {
        const auto &table =
            isBuild ? gameData->LevelVo->BuildZoneAccumulated : gameData->LevelVo->UpgradeZoneAccumulated;
        // Asks only whether the building has an entry, whatever it holds. Saved can't show this,
        // since it gives -1 both for a missing entry and for an entry without that currency.
        return table != nullptr && table->Contains(site.view->Guid());
    }
    size_t Count(const std::string &line) const {
        // Lines are compared whole, so the text must include any suffix: "level up Gate" does not
        // count "level up Gate restore".
        return static_cast<size_t>(std::count(journal.begin(), journal.end(), line));
    }
    // The journal without the save requests, which come with every change.
    Journal Events() const {
        Journal events;
        for (const std::string &line : journal) {
            if (line != "save")
                events.push_back(line);
        }
        return events;
    }

    static engine::SceneObject &Child(engine::SceneObject &parent, const std::string &name) {
        // The child is made through its parent's manager, so it joins the same scene objects
        // without needing the fixture, and the method can be static.
        engine::SceneObject &child = parent.Manager()->CreateObject(name);
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }

    // Declared ahead of buildingsProvider and the systems, which are given a reference to it;
    // members are destroyed in reverse order, so it outlives them.
    game::GameContext context;
    engine::Scope scope{"Zones", scheduler};
    FakeUpgradeProvider upgrades;
    // Must stay above the panels, which bind a reference to it in their constructors, and above
    // the navigation mesh, which is handed it too.
    Journal journal;
    RecordingPanel barracksPanel{journal, "barracks"};
    RecordingPanel buttonsPanel{journal, "buttons"};
    building_view_test::RecordingNavMesh navMesh{journal};
    LanguageTexts texts;
    loot_test::FakeSceneController travel;
    game::BuildingsProvider buildingsProvider{context};
    std::unique_ptr<game::UpgradeTriggerZoneAddedReactiveSystem> upgradeSystem;
    std::unique_ptr<game::BuildTriggerZoneAddedReactiveSystem> buildSystem;
    std::unique_ptr<game::UpgradeTriggerZoneInitializeSystem> recheck;
    const game::CurrencyData *gold = nullptr;
    const game::CurrencyData *wood = nullptr;
    const game::CurrencyData *stone = nullptr;
    std::vector<double> launches; // the clock at every piece made
    std::vector<std::unique_ptr<Site>> sites;
    std::vector<Site *> pending;
    std::map<Site *, std::map<int32_t, game::UpgradeBuildingJson>> steps;
    engine::CompositeDisposable signalTaps;

private:
    game::CanvasBuild &MakeCanvas(engine::SceneObject &zoneObject, const std::string &name) {
        engine::SceneObject &canvasObject = Child(zoneObject, name + " canvas");
        auto &canvas = canvasObject.AddComponent<game::CanvasBuild>();
        engine::SceneObject &prices = Child(canvasObject, "Prices");
        auto &collection = prices.AddComponent<game::CollectionCurrencyView>();
        engine::SceneObject &templateObject = Child(prices, "Template");
        auto &counter = templateObject.AddComponent<game::UiCurrencyView>();
        // The text and the icon are children of the template, so they belong to what a counter is
        // made from. Shown reads this text and falls back to "-" when it is absent.
        counter.textAmount = &Child(templateObject, "Amount").AddComponent<engine::Text>();
        counter.icon = &Child(templateObject, "Icon").AddComponent<engine::Image>();
        templateObject.SetActive(false);
        collection.SetCollection(&prices.GetTransform(), &counter);
        // Without this link CurrencyView would log an error and return null, and the site would
        // show no prices at all.
        canvas.collectionCurrencyView = &collection;
        return canvas;
    }

    template <class Signal, class Describe> void Tap(Describe describe) {
        // `describe` is captured by value because the subscription lives on after Tap returns. It
        // ends when the destructor disposes signalTaps.
        bus.GetStream<Signal>()
            .Subscribe([this, describe](const Signal &s) { journal.push_back(describe(s)); })
            .AddTo(signalTaps);
    }
    void TapSignals() {
        using namespace game;
        // Events filters on this exact word, so changing it here without changing it there would
        // let the save requests back into the filtered list.
        Tap<SignalSaveGame>([](const SignalSaveGame &) { return std::string("save"); });
        Tap<SignalStartBuildingUpgrade>(
            [](const SignalStartBuildingUpgrade &s) { return "start upgrade " + NameOf(s.Entity); });
        Tap<SignalUpgradeAvailable>(
            [](const SignalUpgradeAvailable &s) { return "upgrade available " + NameOf(s.Entity); });
        Tap<SignalBuildingBuildPrepare>(
            [](const SignalBuildingBuildPrepare &s) { return "build prepare " + NameOf(s.Building); });
        Tap<SignalBuildingBuild>([](const SignalBuildingBuild &s) { return "building build " + NameOf(s.Building); });
        Tap<SignalBuildingLevelUp>([](const SignalBuildingLevelUp &s) {
            // The suffix sets a level restored on loading apart from one reached in play; both
            // arrive as the same signal.
            return "level up " + NameOf(s.Building) + (s.IsRestore ? " restore" : "");
        });
        Tap<SignalBuildingActivate>([](const SignalBuildingActivate &s) { return "activate " + NameOf(s.Building); });
        Tap<SignalPlayFeedback>([](const SignalPlayFeedback &) { return std::string("feedback"); });
        Tap<SignalShowInterstitial>([](const SignalShowInterstitial &s) { return "interstitial " + s.Place; });
        Tap<SignalAnalyticsCustomSend>(
            [](const SignalAnalyticsCustomSend &s) { return "analytics " + s.EventName + " " + s.EventData.ToText(); });
    }
};

} // namespace payment_test
