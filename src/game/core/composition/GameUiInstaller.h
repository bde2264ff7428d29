#pragma once
// The UI installer of the level scope (a settings asset of the scene
// "game"): the screens of each canvas found by tag, as view/presenter pairs,
// then the canvas provider and the window service of the main canvas, and
// last the two presenter groups. A canvas the scene lacks leaves its screens
// out; the developer screens exist only in debug builds. The boot
// registers nothing.

#include "engine/di/Scope.h"
#include "engine/scene/Asset.h"

namespace engine {
class Canvas;
class Template;
class TypeRegistry;
} // namespace engine

namespace game {

class GameConfig;

class GameUiInstaller final : public engine::Asset, public engine::IInstaller {
public:
    static constexpr const char *CanvasUiTag = "CanvasUI";
    static constexpr const char *CanvasFxTag = "CanvasFx";
    static constexpr const char *CanvasDynamicTag = "CanvasDynamic";
    static constexpr const char *CanvasDebugTag = "CanvasDebug";

    static void RegisterType(engine::TypeRegistry &registry);

    void InstallBindings(engine::Scope &scope) override;

    // The settings asset; its build type decides the developer screens
    // (the application scope's one when not set).
    GameConfig *gameConfig = nullptr;

    // One view template per screen.
    const engine::Template *uiBattleActivateView = nullptr;
    const engine::Template *uiPlayerResourcesView = nullptr;
    const engine::Template *uiCastleProgressView = nullptr;
    const engine::Template *uiSettingsOpenView = nullptr;
    const engine::Template *uiHintsView = nullptr;
    const engine::Template *uiCharUpgradeView = nullptr;
    const engine::Template *uiJoystickTutorialView = nullptr;
    const engine::Template *uiButtonsUpgradeView = nullptr;
    const engine::Template *uiBarracksUpgradeView = nullptr;
    const engine::Template *uiSettingsView = nullptr;
    const engine::Template *uiBallistaView = nullptr;
    const engine::Template *uiChestReward = nullptr;
    const engine::Template *uiVictoryView = nullptr;
    const engine::Template *uiLevelNumberView = nullptr;
    const engine::Template *uiBattleActivateMapView = nullptr;
    const engine::Template *uiLevelUpView = nullptr;
    const engine::Template *uiMissionsView = nullptr;
    const engine::Template *uiOfferResourcesButtonView = nullptr;
    const engine::Template *uiOfferNoAdsView = nullptr;
    const engine::Template *uiPurchasedNoAdsView = nullptr;
    const engine::Template *uiShopView = nullptr;
    const engine::Template *uiMap2DView = nullptr;
    const engine::Template *uiFxView = nullptr;
    const engine::Template *uiCharactersIndicatorView = nullptr;
    const engine::Template *uiDebugConsoleView = nullptr;
    const engine::Template *uiDebugAdIndicationView = nullptr;
    const engine::Template *uiBannerDebug = nullptr;

private:
    void BindCanvas(engine::Scope &scope, engine::Canvas &canvas);
    void BindCanvasFx(engine::Scope &scope, engine::Canvas &canvas);
    void BindCanvasDynamic(engine::Scope &scope, engine::Canvas &canvas);
    void BindCanvasDebug(engine::Scope &scope, engine::Canvas &canvas);
    void BindSchemes(engine::Scope &scope);
    void BindViews(engine::Scope &scope, engine::Canvas &canvas);
    void BindViewsFx(engine::Scope &scope, engine::Canvas &canvas);
    void BindDynamicUi(engine::Scope &scope, engine::Canvas &canvas);
    void BindDebugUi(engine::Scope &scope, engine::Canvas &canvas);
    void BindViewFactory(engine::Scope &scope);
};

} // namespace game
