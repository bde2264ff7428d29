/*
 * Builds one working building per test around a shared injection scope and turns what it does into
 * an ordered list of text lines. The constructor registers component types, feeds the settings
 * hub, starts the pool service and then builds the scope, so it is ready before a test body runs.
 * A test makes a building, changes its look or components if it needs to, injects it, and may then
 * subscribe its streams; streams and bus signals write to the same journal, so their relative
 * order can be checked. Teardown is explicit, because subscriptions, scope and scene have to go
 * while the fixture's members still exist.
 */
#pragma once
// A small headless level for the building view and its looks: the level
// services' fixture (real scene manager, signal bus, scheduler on a
// hand-ticked clock) with a real pool service, the settings hub over a
// buildings table, and recording doubles of the navigation mesh, the hints
// screen and the texts. Streams and signals go into one journal.

#include "game/core/level/LevelFixture.h"

#include "game/battle/MapGuid.h"
#include "game/buildings/components/BuildingComponentTypes.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/LevelView.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/BuildingsTableData.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/level/PoolController.h"
#include "game/core/scenes/GameSceneConfig.h"
#include "game/screens/hud/UiHintsViewPresenter.h"
#include "game/ui_framework/ILocalizationProvider.h"
#include "game/ui_framework/UiView.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Template.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace building_view_test {

using level_test::Journal;

// Both completion callbacks are dropped, so code that waits for a mesh to finish never continues
// under this double; only the request itself is recorded.
class RecordingNavMesh final : public game::INavMeshController {
public:
    explicit RecordingNavMesh(Journal &journal) : _journal(journal) {}
    void BuildNavMesh(std::function<void()>, bool) override { _journal.push_back("nav build"); }
    // The flag is part of the line, so a test that counts "nav update" does not pick up updates
    // that also fire the signal.
    void UpdateNavMeshNow(bool fireSignal, std::function<void()>) override {
        _journal.push_back(fireSignal ? "nav update with signal" : "nav update");
    }

private:
    Journal &_journal;
};

class RecordingHints final : public game::UiHintsViewPresenter {
public:
    std::vector<std::string> captions;
    // Overridden to do nothing, which lets the presenter be bound and called with no screen behind
    // it.
    void Initialize() override {} // no view here to wire
    void ShowUpgradeBuilding(const std::string &caption) override { captions.push_back(caption); }
};

using level_test::MarkedTexts;
using level_test::NoLoot;

// The buildings table and the building definitions, as the settings hub reads them.
class BuildingResources final : public game::IConfigResources {
public:
    game::BuildingsTableData table;
    std::vector<engine::Asset *> definitions;

    // Only the buildings table path has an asset. Other paths give null, so a test that needs
    // another table has to extend this method.
    engine::Asset *Load(const std::string &path) override {
        return path == game::GameConfig::PathBuildingsData ? &table : nullptr;
    }
    // Returns a copy of the pointer list; the assets stay owned by whoever pushed them, here the
    // fixture.
    std::vector<engine::Asset *> LoadAll(const std::string &folder) override {
        return folder == game::GameConfig::FolderBuildings ? definitions : std::vector<engine::Asset *>{};
    }
    bool IsAlive(const engine::Asset *) const override { return true; }
    std::optional<std::string> LoadText(const std::string &) override { return std::nullopt; }
    std::vector<game::CharacterTemplateInfo> LoadCharacterTemplates(const std::string &) override { return {}; }
    std::vector<game::NamedSprite> LoadSprites(const std::string &) override { return {}; }
    // Gives null for every template. The looks' copies in these tests do not come from here.
    engine::SceneObject *Instantiate(const engine::Template *) override { return nullptr; }
};

// Every captured line, for failure messages.
inline std::string Joined(const engine::LogCapture &log) {
    std::string text;
    for (const engine::LogLine &line : log.Lines())
        text += line.text + "\n";
    return text;
}

// LevelFixture is the first base, so its bus, scene manager and journal are constructed before
// this constructor uses them and destroyed after the members declared here.
class BuildingViewFixture : public level_test::LevelFixture, public ::testing::Test {
protected:
    BuildingViewFixture() {
        engine::RegisterAnimTypes(registry);  // copies of templates keep their controllers
        game::UiView::RegisterType(registry); // the base of the zone canvases' views
        game::RegisterBuildingComponentTypes(registry);
        config.SetResources(&buildingResources);
        // The name "Castle" is the id MakeBuilding writes into each view, and it is how a view
        // finds this definition at injection.
        definition.SetIdentity("Game/Buildings/Castle", "Castle");
        buildingResources.definitions.push_back(&definition);
        engine::SceneObject &configObject = scenes->CreateObject("GameSceneConfig");
        gameSceneConfig = &configObject.AddComponent<game::GameSceneConfig>();
        // Set before the pool service is created and initialized, since that service receives this
        // configuration.
        gameSceneConfig->poolRoot = &scenes->CreateObject("PoolRoot").GetTransform();
        pools =
            std::make_unique<game::PoolController>(*gameSceneConfig, config, sceneController, loot, *scenes, scheduler);
        pools->Initialize();
        // Bindings have to be complete before Build, and the pool service must already exist here
        // because its raw pointer is bound.
        scope.Bind<game::GameContext>().FromInstance(&context);
        scope.Bind<engine::SignalBus>().FromInstance(&bus);
        scope.Bind<game::PoolController>().FromInstance(pools.get());
        scope.Bind<game::ILocalizationProvider>().FromInstance(&texts);
        scope.Bind<game::GameConfig>().FromInstance(&config);
        scope.Bind<game::UiHintsViewPresenter>().FromInstance(&hints);
        scope.Bind<game::INavMeshController>().FromInstance(&navMesh);
        scope.Build();
        Tap<game::SignalBuildingActivate>("SignalBuildingActivate");
        Tap<game::SignalBuildingLevelUp>("SignalBuildingLevelUp");
        Tap<game::SignalSaveGame>("SignalSaveGame");
    }
    ~BuildingViewFixture() override {
        // The scope's hooks and the scene reach this fixture's services, which go first.
        taps.Dispose();
        scope.Dispose();
        // The scene manager belongs to the base class, whose members outlive the ones declared
        // here. Without this reset, scene objects would be destroyed after the pools, texts and
        // hints they may still reach.
        scenes.reset();
    }

    // The compile-time branch keeps the IsRestore access out of the instantiations for other
    // signals, which need not have that field. A restored level-up is logged as
    // "SignalBuildingLevelUp restore", a live one without the suffix.
    template <class Signal> void Tap(const std::string &name) {
        bus.GetStream<Signal>()
            .Subscribe([this, name](const Signal &signal) {
                if constexpr (std::is_same_v<Signal, game::SignalBuildingLevelUp>)
                    journal.push_back(name + (signal.IsRestore ? " restore" : ""));
                else
                    journal.push_back(name);
            })
            .AddTo(taps);
    }

    // A building object with a look of `looks` levels (each showing one
    // child "Level i" and hiding the one before it), not yet injected.
    struct Building {
        engine::SceneObject *object = nullptr;
        game::BuildingView *view = nullptr;
        game::LevelView *look = nullptr;
    };
    // Injection is left to the caller, so a test can still add components, templates or table rows
    // that must be present when it happens. With three looks, entry 0 shows "Level 0" and hides
    // nothing, while entry 2 shows "Level 2" and hides "Level 1".
    Building MakeBuilding(const std::string &name, int looks = 3) {
        Building building;
        building.object = &scenes->CreateObject(name);
        building.object->AddComponent<game::MapGuid>().SetGuid("guid-" + name);
        engine::SceneObject &lookObject = Child(*building.object, "Look");
        building.look = &lookObject.AddComponent<game::LevelView>();
        for (int i = 0; i < looks; ++i) {
            engine::SceneObject &shown = Child(lookObject, "Level " + std::to_string(i));
            // Starts hidden, so a level child that is active later was shown by the look.
            shown.SetActive(false);
            game::LevelViewVo entry;
            entry.showGeometry.emplace_back(shown);
            // The level children are the look's only children at this point and are added in
            // order, so child i - 1 is the previous level. Adding another child before this loop
            // would shift the index.
            if (i > 0)
                entry.hideGeometry.emplace_back(lookObject.GetTransform().GetChild(i - 1).GameObject());
            building.look->levels.push_back(entry);
        }
        building.view = &building.object->AddComponent<game::BuildingView>();
        building.view->levelView = building.look;
        // The id is the same whatever the object's name, so "Tower" or "Mill" also resolve to the
        // one definition.
        building.view->buildingDataId = "Castle";
        return building;
    }
    // Injects through the run-time table, as the level loader does.
    Building Injected(const std::string &name, int looks = 3) {
        Building building = MakeBuilding(name, looks);
        Inject(*building.view);
        return building;
    }
    // A failed injection is a non-fatal expectation, so the test goes on and may report follow-up
    // failures too.
    void Inject(game::BuildingView &view) {
        EXPECT_EQ(engine::Injectors::Shared().Inject<engine::Component>(scope, view), engine::InjectResult::Injected);
    }
    // Journal lines of the view's streams.
    void Watch(game::BuildingView &view) {
        // Subscribing adds no journal line by itself, so a test may clear the journal before or
        // after this call. The look's stream is skipped for a building without a look. The
        // subscriptions end with the fixture's taps.
        view.OnLevelChange().Subscribe([this](int32_t level) { Note("onLevelChange", level); }).AddTo(taps);
        view.OnLevelUp().Subscribe([this](int32_t level) { Note("onLevelUp", level); }).AddTo(taps);
        view.OnActive().Subscribe([this](bool active) { Note("onActive", active ? 1 : 0); }).AddTo(taps);
        view.OnLock().Subscribe([this] { journal.push_back("onLock"); }).AddTo(taps);
        view.OnUnlock().Subscribe([this] { journal.push_back("onUnlock"); }).AddTo(taps);
        view.OnBuild().Subscribe([this] { journal.push_back("onBuild"); }).AddTo(taps);
        if (game::LevelView *look = view.LevelView())
            look->OnLevelUpdate().Subscribe([this](int32_t index) { Note("onLevelUpdate", index); }).AddTo(taps);
    }
    void Note(const std::string &what, int value) { journal.push_back(what + " " + std::to_string(value)); }

    static engine::SceneObject &Child(engine::SceneObject &parent, const std::string &name) {
        engine::SceneObject &child = parent.Manager()->CreateObject(name);
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }

    // A template whose root carries a controller with the look's triggers.
    const engine::Template &AnimatedTemplate(const std::string &name) {
        // All animated templates point at the one fixture controller, so its triggers are shared
        // by their copies. The returned reference stays valid as more templates are added, because
        // the vector holds pointers and not the templates.
        auto root = std::make_unique<engine::SceneObject>(name);
        root->AddComponent<engine::Animator>().SetController(&controller);
        return *ownedTemplates.emplace_back(std::make_unique<engine::Template>(std::move(root)));
    }
    const engine::Template &PlainTemplate(const std::string &name) {
        return *ownedTemplates.emplace_back(
            std::make_unique<engine::Template>(std::make_unique<engine::SceneObject>(name)));
    }
    // A controller with the building triggers and one clip.
    void MakeController(float clipLength = 2.0f) {
        for (const char *trigger : {"upgrade", "build", "unitHighlightOn", "unitHighlightOff"})
            controller.AddParameter({trigger, engine::AnimatorParameterType::Trigger, 0.0f});
        controller.AddClip({"Upgrade", clipLength, false, {}});
        engine::AnimatorState idle;
        idle.name = "Idle";
        idle.clip = "Upgrade";
        controller.AddState(idle);
    }

    game::GameContext context;
    BuildingResources buildingResources;
    game::BuildingData definition;
    // Owned by its scene object, so it dangles once the scene manager is reset.
    game::GameSceneConfig *gameSceneConfig = nullptr;
    NoLoot loot;
    // Declared after the loot double it refers to, so it is destroyed first.
    std::unique_ptr<game::PoolController> pools;
    MarkedTexts texts;
    RecordingHints hints;
    RecordingNavMesh navMesh{journal};
    engine::AnimatorController controller;
    // Declared after the controller, so the templates go while the controller their animators
    // point at still exists.
    std::vector<std::unique_ptr<engine::Template>> ownedTemplates;
};

} // namespace building_view_test
