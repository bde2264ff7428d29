/*
 * Builds the world in which a battle screen's presenter is tested: a test sets public fields on
 * the doubles, starts a presenter on its template, and reads back what it did. The characters, the
 * wallet and the ad and save signals write to one shared journal, so the order of effects across
 * them can be checked as a single list of lines. Events travel the other way, through subjects
 * that a test pushes and the presenter sees as streams. The building helpers assemble scene
 * objects and entities and put them on the lists handed to the start panel.
 */
#pragma once
// The battle screens on their shipped templates over the islands-map
// fixture (saved record, scene controller, real map panel), with doubles of
// the battle, its progress, the ballista, the characters, the buildings
// lists, the ads and a wallet that keeps balances and records every credit
// and spend.

#include "game/screens/map/MapFixture.h"

#include "game/battle/IBattleController.h"
#include "game/battle/IProgressBattleController.h"
#include "game/battle/ballista/IBallistaAddedReactiveSystem.h"
#include "game/battle/formations/SquadFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProduce.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/NullBuildingsProvider.h"
#include "game/guidance/IMissionsController.h"
#include "game/monetisation/FakeAds.h"
#include "game/monetisation/IAdController.h"
#include "game/screens/battle/UiBattleActivateViewPresenter.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/prefs/MemoryPreferences.h"
#include "engine/reactive/Subject.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace battle_screens_test {

using Journal = std::vector<std::string>;

// Writes a journal line in place of each activation, so a test checks which groups were woken and
// in what order without real characters in the scene.
class JournalCharacters final : public game::NullCharactersController {
public:
    explicit JournalCharacters(Journal &journal) : _journal(journal) {}
    // Null until a test sets it, and PlayerMain returns it as it stands, so the default case is a
    // map without a leader.
    game::CharacterView *leader = nullptr;

    game::CharacterView *PlayerMain() const override { return leader; }
    void ActivatePlayersBattleNonSquadFormation() override { _journal.push_back("free soldiers"); }
    void ActivateAllEnemies() override { _journal.push_back("enemies"); }
    // The line joins the layout object's name and the radius cut to a whole number: a layout "Camp
    // layout" with radius 4.8 gives "squad Camp layout r4". Radii that differ only in their
    // fraction can't be told apart here.
    void ActivatePlayersBattleInSquadFormation(game::SquadFormation &formation, float radius) override {
        _journal.push_back("squad " + formation.GameObject().Name() + " r" + std::to_string(static_cast<int>(radius)));
    }

private:
    Journal &_journal;
};

// Hands out its lists by reference, so a building added later shows up at the next read. The lists
// hold plain pointers and own no entity.
class BarracksLists final : public game::NullBuildingsProvider {
public:
    EntityList produceZones;
    EntityList advanced;
    const EntityList &GetProduceZones() override { return produceZones; }
    const EntityList &GetProductionsAdvanceCharacter() override { return advanced; }
};

// Only the attack's start is driven; the rest answers an idle ballista.
class FakeBallista final : public game::IBallistaAddedReactiveSystem {
public:
    engine::Subject<engine::Unit> attackStart;
    bool IsInAttackProcess() const override { return false; }
    engine::Observable<engine::Unit> OnAttackStart() const override { return attackStart.AsObservable(); }
    engine::Observable<game::GameEntity *> OnBallistaActivateOnMap() const override { return {}; }
    engine::Observable<engine::Unit> OnAttackComplete() const override { return {}; }
    // Gives the same answer for whichever entity is asked about: true, with leftTicks set to -1 so
    // the caller doesn't read a stale value.
    bool CheckCooldown(game::GameEntity &, int64_t &leftTicks) const override {
        leftTicks = -1;
        return true;
    }
    void ActivateAnyBallista() override {}
    void CheckShowSendCustomCtr(game::GameEntity &) override {}
};

// Reports the level as prepared and the battle as complete from the start, so a result screen can
// open at once. The outcome is a win unless a test clears isWin.
class FakeBattle final : public game::IBattleController {
public:
    bool isWin = true;
    // Counts the saves instead of setting a flag, so a test can tell one save from a repeated one.
    int savedStars = 0;
    engine::Subject<engine::Unit> travelLose;
    bool IsLevelPrepareComplete() const override { return true; }
    bool IsBattleComplete() const override { return true; }
    engine::Observable<engine::Unit> OnTravelLose() const override { return travelLose.AsObservable(); }
    bool IsBattleWinInTravel() const override { return isWin; }
    void SaveCompleteLevelStarsCount() override { ++savedStars; }
};

class FakeProgress final : public game::IProgressBattleController {
public:
    // Answers GetCurrentStarsCount and is separate from the starsCount stream: pushing 2 on the
    // stream leaves this at 0. A test of code that reads both must set both.
    int32_t stars = 0;
    bool stopped = false;
    std::vector<game::CurrencyAmountPtr> collected;
    std::vector<game::CurrencyAmountPtr> reward;
    engine::Subject<int32_t> starsCount;

    engine::Observable<float> OnUpdateProgress() const override { return {}; }
    engine::Observable<int32_t> OnUpdateStarsCount() const override { return starsCount.AsObservable(); }
    float GetCurrentProgress() const override { return 0.0f; }
    int32_t GetCurrentStarsCount() const override { return stars; }
    const std::vector<game::CurrencyAmountPtr> &GetCollectedResources() override { return collected; }
    // The reward first, then the gains it does not list, merged by currency as the controller does.
    const std::vector<game::CurrencyAmountPtr> &GetCollectedResourcesWithReward() override {
        // The merged list is a member because the method returns a reference. Clearing it first
        // keeps a second call from adding the amounts again, but that call also rewrites what an
        // earlier caller still refers to.
        _merged.clear();
        // The order decides the order of the result: a reward of Gold 50 with collected Wood 10
        // and Gold 120 gives Gold 170, then Wood 10. With both lists empty the result is empty.
        for (const auto *list : {&reward, &collected}) {
            for (const game::CurrencyAmountPtr &amount : *list) {
                auto same = std::find_if(_merged.begin(), _merged.end(), [&](const game::CurrencyAmountPtr &m) {
                    return m->Currency() == amount->Currency();
                });
                // A currency already listed is summed in place. A new one gets its own
                // CurrencyAmount, so later additions change that copy and leave the amounts in
                // reward and collected as the test set them.
                if (same != _merged.end())
                    (*same)->AddAmount(amount->Amount());
                else
                    _merged.push_back(std::make_shared<game::CurrencyAmount>(amount->Currency(), amount->Amount()));
            }
        }
        return _merged;
    }
    std::vector<game::CurrencyAmountPtr> GetRewardFromLevel() override { return reward; }
    void StopCollectResource() override { stopped = true; }

private:
    std::vector<game::CurrencyAmountPtr> _merged;
};

using monetisation_test::FakeAds;

// Looks a mission up by its plain position in the rows, with no other condition.
class RowMissions final : public game::IMissionsController {
public:
    bool HasMissionData(const std::vector<game::MissionData> &rows, int32_t index,
                        const game::MissionData *&row) const override {
        // Negative indices and those at or past the end give false and a null row; with three
        // rows, 0 to 2 are found and 3 is not. The row points into the caller's vector, so it
        // holds only while that vector is unchanged.
        const bool has = index >= 0 && static_cast<size_t>(index) < rows.size();
        row = has ? &rows[static_cast<size_t>(index)] : nullptr;
        return has;
    }
};

// Texts in the current language, with the language-change stream.
class Languages final : public game::ILocalizationProvider {
public:
    std::string language = "English";
    engine::Subject<std::string> changed;

    engine::Observable<std::string> OnChangeLanguage() const override { return changed.AsObservable(); }
    // Just one key has real texts; other keys come back unchanged, so a test can compare a label
    // with its key. The arguments are ignored, and a language other than "English" gets the German
    // text.
    std::string Get(const std::string &key, const std::vector<std::string> &) override {
        return key == "general_level_enemy" ? (language == "English" ? "Enemy level" : "Gegnerstufe") : key;
    }
    bool HasKey(const std::string &) override { return true; }
    std::string GetCurrentLanguage() override { return language; }
    std::vector<std::string> GetAvailableLanguages() override { return {"English", "German"}; }
    // The language is stored before the event goes out, because a subscriber that calls Get in
    // response must already receive the new text.
    void ChangeLanguage(const std::string &value) override {
        language = value;
        changed.OnNext(value);
    }
    std::string GetTime(int64_t) override { return {}; }
    void ChangeLocalization() override {}
    std::string GetTimeFormatFull() override { return {}; }
    std::string GetTimeFormatHoursMinutes() override { return {}; }
    std::string GetTimeFormatMinutesSeconds() override { return {}; }
};

// Balances by currency id; each credit and spend is a journal line.
class Wallet final : public currency_test::RecordingCurrencyController {
public:
    explicit Wallet(Journal &journal) : _journal(journal) {}
    // A currency missing here counts as 0: GetAmount looks it up without inserting, and the first
    // credit or spend creates the entry.
    std::map<std::string, int32_t> balance;
    int32_t tickets = 0;

    // A credit of 120 Gold writes "credit Gold 120", with " silent" added when playSound is false.
    // The last two flags leave no trace.
    void AddCurrency(const game::CurrencyAmountPtr &amount, bool playSound, bool, bool) override {
        balance[amount->Id()] += amount->Amount();
        _journal.push_back("credit " + amount->Id() + " " + std::to_string(amount->Amount()) +
                           (playSound ? "" : " silent"));
    }
    // The balance is not checked first: spending 50 of a currency that was never credited leaves
    // -50, which a test can see.
    void SpendCurrency(const game::CurrencyAmountPtr &amount, bool playSound) override {
        balance[amount->Id()] -= amount->Amount();
        _journal.push_back("spend " + amount->Id() + " " + std::to_string(amount->Amount()) +
                           (playSound ? "" : " silent"));
    }
    // Forwards to the lookup by id, so both overloads read the same balance.
    int32_t GetAmount(const game::CurrencyData &currency) const override { return GetAmount(currency.Id()); }
    int32_t GetAmount(const std::string &id) const override {
        auto found = balance.find(id);
        return found != balance.end() ? found->second : 0;
    }
    bool HasTickets() const override { return tickets > 0; }
    int32_t GetTicketCurrencyAmount() const override { return tickets; }
    // Tickets have their own counter outside the balance map, and the journal line carries no
    // amount.
    void SpendTicketReward() override {
        --tickets;
        _journal.push_back("spend ticket");
    }

private:
    Journal &_journal;
};

class BattleScreensFixture : public map_test::MapFixture {
protected:
    // Ad and save signals join the journal that the wallet writes to, so a test can check, for
    // example, that a credit came before the save.
    BattleScreensFixture() {
        subscriptions.push_back(bus.GetStream<game::SignalShowInterstitial>().Subscribe(
            [this](const game::SignalShowInterstitial &signal) { journal.push_back("ad " + signal.Place); }));
        subscriptions.push_back(bus.GetStream<game::SignalSaveGame>().Subscribe([this] { journal.push_back("save"); }));
    }

    // The battle start panel on its shipped view, over one map row of three islands.
    game::UiBattleActivateViewPresenter &StartBattlePanel(game::UiBattleActivateView *&view) {
        SetMapRows(1);
        SetIslands(3);
        StartPanel();
        view = PlaceView<game::UiBattleActivateView>("Ui/Views/UiBattleActivateView");
        return Start<game::UiBattleActivateViewPresenter>(*view, characters, lists, sceneController, load, &ballista,
                                                          panel);
    }

    const game::CurrencyData *Currency(const std::string &id) { return Config().CurrencyData().at(id); }
    // Makes a new object on each call, so adding to one amount can't change another of the same
    // currency.
    game::CurrencyAmountPtr Amount(const std::string &id, int32_t units) {
        return std::make_shared<game::CurrencyAmount>(Currency(id), units);
    }

    // A building at `level` with an entity; `setUp` adds its barracks parts.
    game::GameEntity &Building(const std::string &id, int32_t level,
                               const std::function<void(engine::SceneObject &, game::GameEntity &)> &setUp) {
        engine::SceneObject &object = scenes->CreateObject(id);
        auto &view = object.AddComponent<game::BuildingView>();
        view.level = level;
        // Held through unique_ptr because the view keeps a raw pointer to the definition: the
        // vector may move its elements as it grows, but the definition stays where it is.
        auto &definition = *definitions.emplace_back(std::make_unique<game::BuildingData>());
        definition.SetIdentity("Game/Buildings/" + id, id);
        view.buildingData = &definition;
        game::GameEntity *entity = context.CreateEntity();
        entity->AddBuildingView(&view);
        // Runs last, when the view has its level and definition and the entity has its view, so
        // the barracks parts are added to a finished building.
        setUp(object, *entity);
        return *entity;
    }
    // A layout object named `name` under `parent`.
    game::SquadFormation &Layout(engine::SceneObject &parent, const std::string &name) {
        engine::SceneObject &object = scenes->CreateObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        return object.AddComponent<game::SquadFormation>();
    }
    // A barracks zone at `level` whose active formation is `name`.
    game::GameEntity &ProduceZone(const std::string &id, int32_t level, float radius) {
        // The layout hangs under a separate formations object, not directly under the building,
        // since the zone is given that object as its root. For the id "Camp" the layout is named
        // "Camp layout", the name the journal shows.
        game::GameEntity &entity = Building(id, level, [&](engine::SceneObject &object, game::GameEntity &e) {
            auto &zone = object.AddComponent<game::OcProduce>();
            zone.squadRadius = radius;
            engine::SceneObject &root = scenes->CreateObject(id + " formations");
            root.GetTransform().SetParent(&object.GetTransform(), false);
            zone.squadFormationRoot = &root.GetTransform();
            Layout(root, id + " layout");
            // The entity is set once the radius, the root and the layout are in place, so the zone
            // never meets its entity half built.
            zone.SetEntity(e);
        });
        lists.produceZones.push_back(&entity);
        return entity;
    }
    // An advanced barracks at `level` with one row per radius, each with its own layout "<id> row <i>".
    game::GameEntity &Advanced(const std::string &id, int32_t level, const std::vector<float> &radii) {
        game::GameEntity &entity = Building(id, level, [&](engine::SceneObject &object, game::GameEntity &e) {
            auto &barracks = object.AddComponent<game::OcProductionAdvancedCharacter>();
            // Radii {3, 5} for "Camp" give "Camp row 0" with radius 3 and "Camp row 1" with radius
            // 5. An empty list leaves a barracks without rows.
            for (size_t i = 0; i < radii.size(); ++i) {
                game::ProductionAdvanceCharacterData row;
                row.SquadRadius = radii[i];
                row.SquadFormation = &Layout(object, id + " row " + std::to_string(i));
                barracks.productionAdvanceCharacterData.push_back(row);
            }
            barracks.SetEntity(e);
        });
        lists.advanced.push_back(&entity);
        return entity;
    }

    // Must stay above characters and purse: members are built in the order of declaration and
    // destroyed in reverse, and both of these keep a reference to it.
    Journal journal;
    JournalCharacters characters{journal};
    BarracksLists lists;
    FakeBallista ballista;
    FakeBattle battle;
    FakeProgress progress;
    FakeAds ads;
    RowMissions missions;
    Wallet purse{journal};
    engine::MemoryPreferences preferences;
    game::GameContext context;
    std::vector<std::unique_ptr<game::BuildingData>> definitions;
};

} // namespace battle_screens_test
