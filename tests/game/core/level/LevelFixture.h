/*
 * Tests derive from the fixture, prepare objects, settings and doubles through its helpers, and
 * then make time pass by calling Frame, Frames or Seconds; the clock does not move by itself. The
 * doubles answer from public fields the test sets, and those that report calls do so through the
 * journal. Construction declares the signals before anything subscribes, and destruction ends
 * subscriptions, scope and scene in that order. Many members refer to earlier ones, so their order
 * of declaration is part of the design.
 */
#pragma once
// A small level for the level services' tests: a real scene manager,
// navigation with the manual update runner, tweens and the level scope's
// scheduler driven frame by frame, a real signal bus, and recording doubles
// of the neighbouring services writing into one journal.

#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ILootAnimationFactory.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/IConfigResources.h"
#include "game/core/ecs/IViewObject.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IDataLoadController.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/NullSceneController.h"
#include "game/core/scenes/SceneLoadedDto.h"
#include "game/core/services/IApplicationState.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/guidance/missions/ITargetCameraFactory.h"
#include "game/guidance/missions/TargetCameraView.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/di/Hooks.h"
#include "engine/di/Scope.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Time.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavUpdateRunner.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenRunner.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace level_test {

using Journal = std::vector<std::string>;

// Overrides just what the level services' tests look at; the rest keeps the behaviour of the null
// controller.
class FakeCharacters final : public game::NullCharactersController {
public:
    explicit FakeCharacters(Journal &journal) : _journal(journal) {}

    // There is no leader until a test sets one. The transform is a separate field that does not
    // follow the leader, so a test that needs both sets both.
    game::CharacterView *leader = nullptr;
    engine::Transform *leaderTransform = nullptr;

    game::CharacterView *PlayerMain() const override { return leader; }
    engine::Transform *PlayerMainTransform() const override { return leaderTransform; }
    void ReapplyMainPlayerNavmeshPosition() override { _journal.push_back("leader back on mesh"); }
    void SpawnCharacterFromSaveData(game::CharacterView &character) override {
        // The line carries the name of the character's scene object, so the character must have
        // one.
        _journal.push_back("spawn " + character.GameObject()->Name());
    }

private:
    Journal &_journal;
};

class FakeSceneController final : public game::NullSceneController {
public:
    bool isTravelLevel = false;
    int currentLevelIndex = 1;

    int CurrentLevelIndex() const override { return currentLevelIndex; }
    // Fixed, and different from the default level index of 1, so a mix-up of the two shows. A test
    // that sets the index to 2 loses that difference.
    int CurrentLevelIndexForAnalytics() const override { return 2; }
    // Follows the travel flag, so name and flag cannot disagree.
    std::string GetLastLevelName() const override { return isTravelLevel ? "island_01" : "game_level"; }
    bool IsTravelLevel() const override { return isTravelLevel; }
};

class FakeApplicationState final : public game::IApplicationState {
public:
    // Only answers when asked: setting it sends nothing on the pause stream, which no code here
    // feeds. The same holds for quitting and its stream.
    bool isPaused = false;
    bool isQuitting = false;

    engine::Observable<bool> OnApplicationPause() const override { return _pause.AsObservable(); }
    engine::Observable<engine::Unit> OnApplicationQuit() const override { return _quit.AsObservable(); }
    bool IsPaused() const override { return isPaused; }
    bool HasInternet() const override { return false; }
    bool IsApplicationQuit() const override { return isQuitting; }

private:
    engine::Subject<bool> _pause;
    engine::Subject<engine::Unit> _quit;
};

// The level's saved game as its save service hands it out.
class FakeGameData final : public game::IGameDataController {
public:
    // One shared object serves both as the current data and as the data to save, so a test sees
    // each change a service makes without a save.
    std::shared_ptr<game::GameDataVo> gameData = std::make_shared<game::GameDataVo>();
    std::shared_ptr<game::GameDataVo> CurrentGameData() const override { return gameData; }
    // The callback is not called, so nothing that waits for loading to finish goes on.
    void LoadLocalData(std::function<void(bool)>) override {}
    engine::Observable<engine::Unit> OnReset() const override { return _reset.AsObservable(); }
    void Save() override {}
    void Reset() override {}
    void ApplyGameData() override {}
    std::shared_ptr<game::NoAdsOfferVo> GetNoAdsOffer() override { return nullptr; }
    std::shared_ptr<game::GameDataVo> GetActualGameDataForSave() override { return gameData; }

private:
    engine::Subject<engine::Unit> _reset;
};

// Currency definitions under "Game/Currency" and table assets by path for the settings hub.
class FakeConfigResources final : public game::IConfigResources {
public:
    std::vector<engine::Asset *> currencies;
    // Keyed by the full path; a path not entered here loads as null.
    std::map<std::string, engine::Asset *> assets;
    std::vector<game::CharacterTemplateInfo> characterTemplates;
    engine::SceneManager *scenes = nullptr; // where templates are instantiated, when set

    engine::Asset *Load(const std::string &path) override {
        auto found = assets.find(path);
        return found != assets.end() ? found->second : nullptr;
    }
    std::vector<engine::Asset *> LoadAll(const std::string &folder) override {
        // Only the currency folder has content, and other folders give an empty list. The
        // currencies come back in the order they were added.
        return folder == game::GameConfig::FolderCurrency ? currencies : std::vector<engine::Asset *>{};
    }
    bool IsAlive(const engine::Asset *) const override { return true; }
    std::optional<std::string> LoadText(const std::string &) override { return std::nullopt; }
    // The folder is ignored: the same templates come back whichever one is asked for.
    std::vector<game::CharacterTemplateInfo> LoadCharacterTemplates(const std::string &) override {
        return characterTemplates;
    }
    std::vector<game::NamedSprite> LoadSprites(const std::string &) override { return {}; }
    engine::SceneObject *Instantiate(const engine::Template *original) override {
        // Gives null both for a missing template and while no scene manager is set, so tests that
        // need instances must set one first.
        return scenes != nullptr && original != nullptr ? scenes->Instantiate(*original) : nullptr;
    }
};

// Texts are their keys with a mark, so a test sees which key was asked for.
class MarkedTexts final : public game::ILocalizationProvider {
public:
    engine::Observable<std::string> OnChangeLanguage() const override { return _language.AsObservable(); }
    // The arguments are left out, so key ok gives "text:ok" whatever was to be filled in.
    std::string Get(const std::string &key, const std::vector<std::string> &) override { return "text:" + key; }
    // Every key counts as present, so fallbacks for missing keys are not exercised with this
    // double.
    bool HasKey(const std::string &) override { return true; }
    std::string GetCurrentLanguage() override { return "English"; }
    std::vector<std::string> GetAvailableLanguages() override { return {"English"}; }
    void ChangeLanguage(const std::string &) override {}
    // Time texts and formats are empty, so tests with this double cannot check how a time is
    // written.
    std::string GetTime(int64_t) override { return {}; }
    void ChangeLocalization() override {}
    std::string GetTimeFormatFull() override { return {}; }
    std::string GetTimeFormatHoursMinutes() override { return {}; }
    std::string GetTimeFormatMinutesSeconds() override { return {}; }

private:
    engine::Subject<std::string> _language;
};

class NoLoot final : public game::ILootAnimationFactory {
public:
    // Callers get no animation and have to cope with null.
    game::LootAnimation *Create(const game::CurrencyData &) override { return nullptr; }
};

// A view's scene object whose activity the test sets.
class FakeViewObject final : public game::IViewObject {
public:
    std::string name;
    std::optional<std::string> guid;
    // Destroy only clears this flag and frees nothing, so the test can still read the object
    // afterwards.
    bool exists = true;

    const std::string &Name() const override { return name; }
    bool Exists() const override { return exists; }
    void Destroy() override { exists = false; }
    std::vector<game::ObjectComponent *> ObjectComponents() const override { return {}; }
    std::optional<std::string> MapGuid() const override { return guid; }
};

class LevelFixture {
public:
    static constexpr float kFrame = 0.125f; // exact in binary, so timers land on known frames

    LevelFixture() {
        // The signals are declared before the subscription below asks the bus for one of their
        // streams.
        game::DeclareAppSignals(bus);
        game::DeclareLevelSignals(bus);
        auto runner = std::make_unique<engine::ManualNavUpdateRunner>();
        // The plain pointer is taken before ownership moves into the navigation system, and is
        // valid only as long as that system lives.
        navRunner = runner.get();
        nav = std::make_unique<engine::NavSystem>(*scenes, std::move(runner));
        config.SetResources(&resources);
        // Puts rebuild requests into the same journal as the doubles' calls, so a test can check
        // their order against each other.
        bus.GetStream<game::SignalReBuildNavMesh>()
            .Subscribe([this] { journal.push_back("SignalReBuildNavMesh"); })
            .AddTo(taps);
    }
    // Subscriptions end first, so signals fired during the teardown no longer reach the journal.
    // The scope goes next, while the scene its services may use still exists, and the scene last.
    // The destructor of a derived fixture has already run by then.
    virtual ~LevelFixture() {
        taps.Dispose();
        scope.Dispose();
        scenes.reset();
    }

    // One frame: update (scheduler, hooks, scene, tweens), then late update.
    void Frame() {
        // The clock moves before anything runs, so the first frame is at 0.125 and its work
        // already sees a full step.
        now += kFrame;
        time.BeginFrame(now);
        // Scheduled work runs first, so what a timer changes is seen by the hooks, the scene and
        // the tweens of the same frame.
        scheduler.RunUpdate();
        for (engine::ITickable *tickable : ticks)
            tickable->Tick();
        scenes->Update(time.DeltaTime());
        tweens.Update(time.DeltaTime(), time.UnscaledDeltaTime());
        scheduler.RunLateUpdate();
        for (engine::ILateTickable *tickable : lateTicks)
            tickable->LateTick();
        scenes->LateUpdate(time.DeltaTime());
        // Comes after all late work, so what the scene settles at the end of the frame is visible
        // once Frame returns.
        scenes->EndOfFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // Rounds to the nearest whole frame: 2.0 gives exactly 16, while 0.3 is 2.4 frames and runs 2,
    // which is only 0.25 seconds. Use multiples of the frame length where the moment matters.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

    // A navigation surface over a ground box of its own; without ground its bake has no data.
    engine::NavSurface &Surface(const std::string &name, bool hasGround = true) {
        engine::SceneObject &object = scenes->CreateObject(name);
        if (hasGround) {
            // The ground is a child of the surface's object, so the two move together, and its
            // name is the surface's with " ground" added.
            engine::SceneObject &ground = scenes->CreateObject(name + " ground");
            ground.GetTransform().SetParent(&object.GetTransform());
            ground.AddComponent<engine::BoxCollider>().size = {10, 0.2f, 10};
        }
        return object.AddComponent<engine::NavSurface>();
    }

    // The settings hub's currencies, in definition order.
    game::CurrencyData &Currency(const std::string &id, int poolCount, int atStart) {
        // Each currency sits in its own allocation, so the returned reference and the pointer
        // given to the resources stay valid when the list grows.
        auto &currency = *currencies.emplace_back(std::make_unique<game::CurrencyData>());
        currency.SetIdentity(std::string(game::GameConfig::FolderCurrency) + "/" + id, id);
        std::vector<std::string> errors;
        // Goes through the JSON reader, as the fields are set from asset text. A pool count of 3
        // with 2 at the start becomes the fields {"poolCount": 3, "poolCreateAtStartCount": 2}.
        currency.ReadJson(R"({"type": "CurrencyData", "fields": {"poolCount": )" + std::to_string(poolCount) +
                              R"(, "poolCreateAtStartCount": )" + std::to_string(atStart) + "}}",
                          id + ".json", errors);
        // Seen by each later load of the currency folder, so add currencies before the code under
        // test loads them.
        resources.currencies.push_back(&currency);
        return currency;
    }

    // Settings from the asset's JSON fields.
    void Settings(const std::string &fields) {
        std::vector<std::string> errors;
        config.ReadJson(R"({"type": "GameConfig", "fields": )" + fields + "}", "GameData.json", errors);
    }

    // Declared first and so destroyed last, as the characters double keeps a reference to it and
    // the signal tap writes to it.
    Journal journal;
    engine::Time time;
    double now = 0.0;
    engine::Scope scope{"Level", time};
    // A reference into the scope above, so timers set through the scope's services are the ones
    // Frame runs.
    engine::Scheduler &scheduler = scope.GetScheduler();
    engine::TypeRegistry registry;
    engine::MemoryContentFiles files;
    engine::Resources resourcesCache{files, registry};
    // Held by pointer so that the destructor can free the scene ahead of the other members. It
    // takes the resource cache, which in turn takes the files and the registry, hence the order.
    std::unique_ptr<engine::SceneManager> scenes = std::make_unique<engine::SceneManager>(resourcesCache);
    engine::PhysicsSystem physics{*scenes};
    // Null until the constructor body fills it; the navigation system owns the runner.
    engine::ManualNavUpdateRunner *navRunner = nullptr;
    std::unique_ptr<engine::NavSystem> nav;
    engine::TweenRunner tweens;
    engine::SignalBus bus;
    // Stands before the settings, which are given its address in the constructor, so it also
    // outlives them.
    FakeConfigResources resources;
    game::GameConfig config;
    std::vector<std::unique_ptr<game::CurrencyData>> currencies;
    FakeCharacters characters{journal};
    FakeSceneController sceneController;
    game::SceneLoadedDto sceneData;
    // Neither list owns its entries. Frame walks them directly, so a hook must not add to or
    // remove from its own list while it runs.
    std::vector<engine::ITickable *> ticks;
    std::vector<engine::ILateTickable *> lateTicks;
    engine::CompositeDisposable taps;
};

} // namespace level_test
