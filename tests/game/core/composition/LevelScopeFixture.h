/*
 * Builds a child scope for the services scene below the composed application scope. SetUp prepares
 * the parent, the recording configuration sources and the view templates; BuildBoot and BuildLevel
 * then create the scenes and call BuildServices, which fills "game" and activates the scene
 * context, and that creates the container. The two differ in which scene is active at that moment,
 * so the active scene is set first. The hook trace spans both scopes and is shared by the whole
 * test, so tests clear it to look at one phase.
 */
#pragma once
// The application scope from the shipped template, and below it the scope
// of a services scene "game" built at run time: on its own (the boot) or
// beside an active level scene, with the canvases a row asks for, the scene
// references of the scene installer and one template per screen.

#include "AppScopeFixture.h"

#include "game/config/tables/IConfigResources.h"
#include "game/config/tables/RemoteGameConfigSource.h"
#include "game/core/composition/GamePrefabsInstaller.h"
#include "game/core/composition/GameSceneInstallers.h"
#include "game/core/composition/GameUiInstaller.h"
#include "game/core/composition/LevelScopeTypes.h"
#include "game/core/scenes/GameSceneConfig.h"
#include "game/guidance/missions/IndicatorRenderer.h"
#include "game/screens/battle/UiBallistaView.h"
#include "game/screens/battle/UiBattleActivateView.h"
#include "game/screens/battle/UiLevelNumberView.h"
#include "game/screens/battle/UiVictoryView.h"
#include "game/screens/console/FrameRateMonitor.h"
#include "game/screens/console/UiBannerDebug.h"
#include "game/screens/console/UiDebugAdIndicationView.h"
#include "game/screens/console/UiDebugConsoleView.h"
#include "game/screens/hud/UiCastleProgressView.h"
#include "game/screens/hud/UiCharactersIndicatorView.h"
#include "game/screens/hud/UiFxView.h"
#include "game/screens/hud/UiHintsView.h"
#include "game/screens/hud/UiJoystickTutorialView.h"
#include "game/screens/hud/UiMissionsView.h"
#include "game/screens/hud/UiPlayerResourcesView.h"
#include "game/screens/map/UiBattleActivateMapView.h"
#include "game/screens/map/UiMap2DView.h"
#include "game/screens/offers/UiChestReward.h"
#include "game/screens/offers/UiOfferNoAdsView.h"
#include "game/screens/offers/UiOfferResourcesButtonView.h"
#include "game/screens/offers/UiPurchasedNoAdsView.h"
#include "game/screens/offers/UiShopView.h"
#include "game/screens/settings/UiSettingsOpenView.h"
#include "game/screens/settings/UiSettingsView.h"
#include "game/screens/upgrades/UiBarracksUpgradeView.h"
#include "game/screens/upgrades/UiButtonsUpgradeView.h"
#include "game/screens/upgrades/UiCharUpgradeView.h"
#include "game/screens/upgrades/UiLevelUpView.h"

#include "sdk/vexolt/VexoltGameConfig.h"

#include "engine/di/SceneContext.h"
#include "engine/nav/NavSurface.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <string>
#include <vector>

namespace level_scope_test {

// Answers nothing and notes which table texts are asked for, in order.
class RecordingConfigResources final : public game::IConfigResources {
public:
    // Grows over the whole test; clear it between two builds to see the requests of the second
    // alone.
    std::vector<std::string> textRequests;

    engine::Asset *Load(const std::string &) override { return nullptr; }
    std::vector<engine::Asset *> LoadAll(const std::string &) override { return {}; }
    bool IsAlive(const engine::Asset *) const override { return true; }
    std::optional<std::string> LoadText(const std::string &path) override {
        // Repeated requests are kept too, so a test can check number as well as order.
        textRequests.push_back(path);
        return std::nullopt;
    }
    std::vector<game::CharacterTemplateInfo> LoadCharacterTemplates(const std::string &) override { return {}; }
    std::vector<game::NamedSprite> LoadSprites(const std::string &) override { return {}; }
    engine::SceneObject *Instantiate(const engine::Template *) override { return nullptr; }
};

class FakeRemote final : public game::IRemoteGameConfigSource {
public:
    // Fill it before building the level. It is returned by reference, so a later read sees later
    // changes.
    sdk::VexoltGameConfig record;
    const sdk::VexoltGameConfig &RemoteGameConfig() const override { return record; }
};

struct SceneSpec {
    // The three canvases of a release level. Passing {} for a SceneSpec keeps these defaults; a
    // scene without canvases needs an explicitly empty list.
    std::vector<std::string> canvasTags = {"CanvasUI", "CanvasFx", "CanvasDynamic"};
};

class LevelScopeFixture : public composition_test::AppScopeFixture {
protected:
    void SetUp() override {
        AppScopeFixture::SetUp();
        // Added to the same registry the base filled, before it is bound in Compose.
        game::RegisterLevelScopeTypes(types);
        // The formation templates carry an agent and their slot markers a model, as the app registers them.
        engine::NavSurface::RegisterTypes(types);
        engine::RegisterRenderTypes(types);
        // Without this check SetUp would go on with an application scope that was not built.
        ASSERT_NO_FATAL_FAILURE(ComposeAndBuild());
        // Attached only after the application scope is built, so the recorded requests belong to
        // the level scopes.
        gameConfig.SetResources(&configResources);
        gameConfig.SetRemoteConfigSource(&remote);
        // Static state that a scene context reads when it makes its container, so it must be set
        // before the first build.
        engine::SceneContext::SetParentScope(&scope);
        // Children take the trace when they are made.
        scope.SetHookTrace([this](std::string_view hook, const std::string &owner) {
            // The form is "hook owner", such as "Initialize PoolController"; Traced relies on the
            // single space.
            trace.push_back(std::string(hook) + " " + owner);
        });
        MakeViewTemplates();
    }
    void TearDown() override {
        // Cleared before the parent is disposed, so the static pointer never refers to a dead
        // scope.
        engine::SceneContext::SetParentScope(nullptr);
        // Disposes the scope while trace still exists. The members of this class are destroyed
        // before those of the base, so a later disposal would let the hook write into a dead
        // vector.
        AppScopeFixture::TearDown();
    }

    // The boot: "game" alone and active.
    engine::Scope *BuildBoot() {
        engine::Scene &game = scenes.CreateScene("game");
        // Must precede BuildServices: with "game" itself active the installers take the boot path.
        scenes.SetActiveScene(game);
        return BuildServices(game, {});
    }
    // A level: the level scene stays active, "game" is loaded beside it.
    engine::Scope *BuildLevel(const SceneSpec &wanted = {}, const std::string &levelName = "game_level") {
        engine::Scene &level = scenes.CreateScene(levelName);
        // The level is made active before "game" is created and filled, which is how the
        // installers tell a level from the boot.
        scenes.SetActiveScene(level);
        return BuildServices(scenes.CreateScene("game"), wanted);
    }
    // Destroys every object of "game", as its unload does.
    void UnloadServices() {
        engine::Scene *game = scenes.GetSceneByName("game");
        // Needs an earlier build; without one there is no scene to empty.
        ASSERT_NE(game, nullptr);
        // Takes index 0 each time, because destroying a root shortens the list and moves the
        // others up.
        while (game->RootCount() > 0)
            scenes.DestroyImmediate(game->RootAt(0));
        // The context went with its holder object, so the pointer is dropped and Level() gives
        // null until the next build.
        _context = nullptr;
    }
    // Call it before BuildLevel, since the switch is read while the scene's installers run.
    void TurnRemoteConfigOn() { game::GameConfig::ConfigSchemeApplyData(gameConfig, {{"useRemoteConfig", "true"}}); }
    engine::Scope *Level() const { return _context != nullptr ? _context->Container() : nullptr; }

    // Trace lines of one hook kind, without the hook's name.
    std::vector<std::string> Traced(const std::string &hook) const {
        std::vector<std::string> owners;
        for (const std::string &line : trace) {
            // Matches from the start of the line, so "Tick" does not pick up "LateTick ...". For
            // "Dispose MainBootstrap" the hook has 7 characters, and substr(8) leaves
            // "MainBootstrap".
            if (line.rfind(hook + " ", 0) == 0)
                owners.push_back(line.substr(hook.size() + 1));
        }
        return owners;
    }

    RecordingConfigResources configResources;
    FakeRemote remote;
    // Both installers are lent to the scene context by reference and used again for each level of
    // a test.
    game::GamePrefabsInstaller prefabs;
    game::GameUiInstaller ui;
    std::vector<std::string> trace;

private:
    engine::Scope *BuildServices(engine::Scene &game, const SceneSpec &wanted) {
        for (const std::string &tag : wanted.canvasTags) {
            // The tag is what counts: screens are created for the canvas tags found in the scene.
            // The name only repeats it.
            engine::SceneObject &canvas = game.CreateObject(tag);
            canvas.SetTag(tag);
            canvas.AddComponent<engine::RectTransform>();
            canvas.AddComponent<engine::Canvas>();
        }
        engine::SceneObject &config = game.CreateObject("GameSceneConfig");
        auto &sceneConfig = config.AddComponent<game::GameSceneConfig>();
        engine::SceneObject &poolRoot = game.CreateObject("PoolRoot");
        // Parented to the config object, so the pool root is no scene root of its own and goes
        // when that object is destroyed.
        poolRoot.GetTransform().SetParent(&config.GetTransform());
        sceneConfig.poolRoot = engine::ObjectRef<engine::Transform>(&poolRoot.GetTransform());
        auto &joystick = game.CreateObject("Joystick").AddComponent<engine::Joystick>();
        auto &indicators = game.CreateObject("TargetIndicatorRenderer").AddComponent<game::IndicatorRenderer>();
        auto &frameRate = game.CreateObject("FrameRateMonitor").AddComponent<game::FrameRateMonitor>();

        engine::SceneObject &holder = game.CreateObject("SceneContext");
        // Kept inactive while it is put together; otherwise the context could start before its
        // installers and references are set.
        holder.SetActive(false);
        _context = &holder.AddComponent<engine::SceneContext>();
        auto &installer = holder.AddComponent<game::GameSceneInstallers>();
        installer.joystick = &joystick;
        installer.gameSceneConfig = &sceneConfig;
        installer.indicatorRenderer = &indicators;
        installer.frameRateMonitor = &frameRate;
        // The order shows in the registrations: the prefab factories come first, then the screens.
        _context->AddSettingsInstaller(prefabs);
        _context->AddSettingsInstaller(ui);
        // Activation runs the installers and builds the container at once, so Container() can be
        // returned on the next line.
        holder.SetActive(true);
        return _context->Container();
    }

    // Makes a template with just the view component on an object named after its class, and writes
    // its address into the installer field passed by reference.
    template <class TView> void MakeViewTemplate(const engine::Template *&field) {
        std::unique_ptr<engine::SceneObject> root =
            std::make_unique<engine::SceneObject>(engine::ShortTypeName<TView>());
        root->AddComponent<TView>();
        // The vector holds pointers, so the templates stay where they are when it grows and the
        // addresses in the installer's fields remain valid.
        _viewTemplates.push_back(std::make_unique<engine::Template>(std::move(root)));
        field = _viewTemplates.back().get();
    }
    void MakeViewTemplates();

    // Not owned: the component belongs to the holder object in "game".
    engine::SceneContext *_context = nullptr;
    std::vector<std::unique_ptr<engine::Template>> _viewTemplates;
};

// One call for each screen field of the UI installer. A new screen needs its line here, or the
// field keeps no template from the fixture.
inline void LevelScopeFixture::MakeViewTemplates() {
    MakeViewTemplate<game::UiBattleActivateView>(ui.uiBattleActivateView);
    MakeViewTemplate<game::UiPlayerResourcesView>(ui.uiPlayerResourcesView);
    MakeViewTemplate<game::UiCastleProgressView>(ui.uiCastleProgressView);
    MakeViewTemplate<game::UiSettingsOpenView>(ui.uiSettingsOpenView);
    MakeViewTemplate<game::UiHintsView>(ui.uiHintsView);
    MakeViewTemplate<game::UiCharUpgradeView>(ui.uiCharUpgradeView);
    MakeViewTemplate<game::UiJoystickTutorialView>(ui.uiJoystickTutorialView);
    MakeViewTemplate<game::UiButtonsUpgradeView>(ui.uiButtonsUpgradeView);
    MakeViewTemplate<game::UiBarracksUpgradeView>(ui.uiBarracksUpgradeView);
    MakeViewTemplate<game::UiSettingsView>(ui.uiSettingsView);
    MakeViewTemplate<game::UiBallistaView>(ui.uiBallistaView);
    MakeViewTemplate<game::UiChestReward>(ui.uiChestReward);
    MakeViewTemplate<game::UiVictoryView>(ui.uiVictoryView);
    MakeViewTemplate<game::UiLevelNumberView>(ui.uiLevelNumberView);
    MakeViewTemplate<game::UiBattleActivateMapView>(ui.uiBattleActivateMapView);
    MakeViewTemplate<game::UiLevelUpView>(ui.uiLevelUpView);
    MakeViewTemplate<game::UiMissionsView>(ui.uiMissionsView);
    MakeViewTemplate<game::UiOfferResourcesButtonView>(ui.uiOfferResourcesButtonView);
    MakeViewTemplate<game::UiOfferNoAdsView>(ui.uiOfferNoAdsView);
    MakeViewTemplate<game::UiPurchasedNoAdsView>(ui.uiPurchasedNoAdsView);
    MakeViewTemplate<game::UiShopView>(ui.uiShopView);
    MakeViewTemplate<game::UiMap2DView>(ui.uiMap2DView);
    MakeViewTemplate<game::UiFxView>(ui.uiFxView);
    MakeViewTemplate<game::UiCharactersIndicatorView>(ui.uiCharactersIndicatorView);
    MakeViewTemplate<game::UiDebugConsoleView>(ui.uiDebugConsoleView);
    MakeViewTemplate<game::UiDebugAdIndicationView>(ui.uiDebugAdIndicationView);
    MakeViewTemplate<game::UiBannerDebug>(ui.uiBannerDebug);
}

} // namespace level_scope_test
