/*
 * Gives map tests a ready scene in which the map presenter, and on request the battle panel over
 * it, run against doubles that record calls or return fixed values. A test first writes its table
 * rows, saved data and level index, then calls StartMap or StartPanel, and finally reads castles
 * through the helpers, which turn the view's switches into plain answers. Signals for
 * interstitials and saves are collected from the bus from construction on. The doubles are members
 * of the fixture, so they live as long as the test that uses them.
 */
#pragma once
// The islands map and its panel on their shipped templates, over a map table
// the test writes, a saved record in memory, real pools and fakes of the
// indicator layer, the input, the camera and the top bar, on the fixture's
// hand-ticked clock.

#include "game/monetisation/MonetisationFixture.h"
#include "game/screens/hud/HudFixture.h"

#include "game/config/currencies/CurrencyFixture.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/IslandsData.h"
#include "game/config/tables/MapData.h"
#include "game/core/level/PoolController.h"
#include "game/core/providers/ICameraProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/GameSceneConfig.h"
#include "game/screens/common/UiStarsView.h"
#include "game/screens/hud/IUiCharactersIndicatorViewPresenter.h"
#include "game/screens/hud/IUiPlayerResourcesViewPresenter.h"
#include "game/screens/map/UiBattleActivateMapViewPresenter.h"
#include "game/screens/map/UiMap2DViewPresenter.h"
#include "game/screens/map/UiMapViews.h"

#include "game/buildings/zones/NullInputProvider.h"

#include "engine/camera/Camera.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace map_test {

class RecordingInput final : public game::NullInputProvider {
public:
    // Keeps each requested value in order, so a test can check that the input was hidden and shown
    // again, and not just its last state.
    std::vector<bool> shows;
    void ShowInput(bool value) override { shows.push_back(value); }
};

class RecordingIndicators final : public game::IUiCharactersIndicatorViewPresenter {
public:
    // Hide and show share one list, so their order can be checked. The other calls leave no trace.
    std::vector<std::string> calls;
    void ShowMaxStackIndicator(engine::Transform &) override {}
    void HideMaxStackIndicator() override {}
    void AddBuildingIndicator(game::GameEntity &) override {}
    void RemoveBuildingIndicator(game::GameEntity &) override {}
    void Hide() override { calls.push_back("hide"); }
    void Show() override { calls.push_back("show"); }
};

class FixedCamera final : public game::ICameraProvider {
public:
    // Null until a test or SetMainCamera provides one. The conversions below ignore the camera and
    // return zero, so positions from this double carry no meaning.
    engine::Camera *camera = nullptr;
    engine::Camera *MainCamera() const override { return camera; }
    void SetMainCamera(engine::Camera *value) override { camera = value; }
    glm::vec2 GetScreenPosition(const glm::vec3 &) const override { return glm::vec2(0.0f); }
    glm::vec3 GetWorldPosition(const glm::vec2 &) const override { return glm::vec3(0.0f); }
    glm::vec3 GetWorldPosition3dFxCamera(const glm::vec2 &) override { return glm::vec3(0.0f); }
};

class FixedTopBar final : public game::IUiPlayerResourcesViewPresenter {
public:
    // The test fills the items and pushes ids through `notZero` itself; showing and hiding the
    // panel changes neither.
    game::ResourceItemViews items;
    engine::Subject<std::string> notZero;
    engine::Observable<std::string> OnHasSetValueNotZero() const override { return notZero.AsObservable(); }
    void ShowPanel() override {}
    void HidePanel() override {}
    const game::ResourceItemViews &GetResourceItems() const override { return items; }
};

class MapFixture : public screens_test::HudFixture, public ::testing::Test {
protected:
    MapFixture() {
        engine::SceneObject &poolRoot = scenes->CreateObject("Pools");
        sceneConfig = &poolRoot.AddComponent<game::GameSceneConfig>();
        // The pool root is set before the pool controller is built from this config.
        sceneConfig->poolRoot = &poolRoot.GetTransform();
        pools = std::make_unique<game::PoolController>(*sceneConfig, Config(), sceneController, lootFactory, *scenes,
                                                       scheduler);
        gameData->HasShowMap = true;
        // Both handlers capture `this`, and their subscriptions are kept in the fixture for the
        // length of the test.
        subscriptions.push_back(bus.GetStream<game::SignalShowInterstitial>().Subscribe(
            [this](const game::SignalShowInterstitial &signal) { interstitials.push_back(signal.Place); }));
        subscriptions.push_back(bus.GetStream<game::SignalSaveGame>().Subscribe([this] { ++saves; }));
    }

    game::GameConfig &Config() { return *services.gameConfig; }

    // `rows` map rows with the shipped background of `anchors` castles (3 or 2) each.
    void SetMapRows(int rows, const std::string &background = "MapBackground1") {
        // A reference to the table inside the shared config, so the rows written here are the ones
        // the presenters get. Clearing first means that a call replaces the earlier rows and does
        // not add to them.
        auto &table = Config().GetMapTableData()->TableData;
        table.clear();
        for (int i = 0; i < rows; ++i) {
            game::MapScheme row;
            // Ids start at 1 while the loop starts at 0: two rows get the ids 1 and 2.
            row.LandId = i + 1;
            row.Background = background;
            row.Connector = "MapConnector1";
            row.Spot1 = row.Spot2 = row.Spot3 = "CastleSpotSmall";
            table.push_back(row);
        }
    }
    // `count` islands rows with castle icons; every row in `hard` is hard.
    void SetIslands(int count, std::vector<int> hard = {}, const std::string &icon = "CastleMedium") {
        auto &table = Config().GetIslandsTableData()->TableData;
        table.clear();
        for (int i = 0; i < count; ++i) {
            game::IslandsScheme row;
            row.IslandId = i + 1;
            row.CastleIcon = icon;
            // `hard` holds row positions from 0, not island ids: {1} marks the second row, whose
            // IslandId is 2.
            row.IsHard = std::find(hard.begin(), hard.end(), i) != hard.end();
            table.push_back(row);
        }
    }

    // Places the view and starts its presenter, and fills `mapView` and `map`; both are null
    // before this call, so CastleAt needs it first.
    game::UiMap2DViewPresenter &StartMap() {
        mapView = PlaceView<game::UiMap2DView>("Ui/Views/UiMap2DView");
        return *(map = &Start<game::UiMap2DViewPresenter>(*mapView, Config(), *pools, load, sceneController,
                                                          *services.resources));
    }
    // Starts the map itself because the panel takes the map presenter by reference, so a test that
    // calls this needs no StartMap of its own.
    game::UiBattleActivateMapViewPresenter &StartPanel() {
        StartMap();
        panelView = PlaceView<game::UiBattleActivateMapView>("Ui/Views/UiBattleActivateMapView");
        return *(panel = &Start<game::UiBattleActivateMapViewPresenter>(*panelView, load, buildings, *map, &indicators,
                                                                        camera, sceneController, &input, Config(),
                                                                        wallet, &topBar));
    }

    // Throws with the castle's number instead of returning null, so a missing castle ends the test
    // with a readable message and callers can use the reference unchecked.
    game::UiMapCastleView &CastleAt(int number) {
        game::UiMapCastleView *castle = map->Castle(number);
        if (castle == nullptr)
            throw std::runtime_error("castle " + std::to_string(number) + " is not on the map");
        return *castle;
    }
    static game::UiCastleVisual &Visual(game::UiMapCastleView &castle) { return *castle.castleVisual.Get(); }
    // An empty reference counts as switched off.
    static bool On(const engine::ObjectRef<engine::SceneObject> &object) { return object && object->ActiveSelf(); }
    // "locked", "done" or "active" by the three roots, "mixed" otherwise.
    static std::string State(game::UiMapCastleView &castle) {
        // Exactly one root must be on for a named state. Done and select together give "mixed",
        // and so does a castle with all three off, so a half-finished switch is not taken for a
        // valid state.
        game::UiCastleVisual &visual = Visual(castle);
        const bool done = On(visual.rootDone), locked = On(visual.rootLocked), select = On(visual.rootSelect);
        if (locked && !done && !select)
            return "locked";
        if (done && !locked && !select)
            return "done";
        if (select && !done && !locked)
            return "active";
        return "mixed";
    }
    static bool MarkerShown(game::UiMapCastleView &castle) {
        // A castle without a marker view reads as not shown. Only the marker's own switch is
        // checked, not that of its parents.
        return castle.uiMapAttackView && castle.uiMapAttackView->GameObject().ActiveSelf();
    }
    static int LitStars(game::UiMapCastleView &castle) {
        int lit = 0;
        // Empty entries add nothing: the condition covers both the reference and its switch, so
        // two lit stars and one empty slot give 2. The castle must have a stars view, which
        // StarsShown can confirm first.
        for (const auto &star : castle.uiStarsView->starsAnimators)
            lit += star && star->GameObject().ActiveSelf() ? 1 : 0;
        return lit;
    }
    static bool StarsShown(game::UiMapCastleView &castle) {
        return castle.uiStarsView && castle.uiStarsView->GameObject().ActiveSelf();
    }

    // Shared with `load` below, so a test that changes this record changes what the presenters
    // read. It must stay declared before `load`, whose initialiser copies the pointer.
    std::shared_ptr<game::GameDataVo> gameData = std::make_shared<game::GameDataVo>();
    monetisation_test::FakeGameDataLoad load{gameData};
    monetisation_test::FakeBuildings buildings;
    currency_test::NullLootFactory lootFactory;
    currency_test::RecordingCurrencyController wallet;
    game::GameSceneConfig *sceneConfig = nullptr;
    // Built in the constructor body, once the scene config exists, and declared after the loot
    // factory so that the pools are destroyed before it.
    std::unique_ptr<game::PoolController> pools;
    RecordingIndicators indicators;
    RecordingInput input;
    FixedCamera camera;
    FixedTopBar topBar;
    game::UiMap2DView *mapView = nullptr;
    game::UiBattleActivateMapView *panelView = nullptr;
    game::UiMap2DViewPresenter *map = nullptr;
    game::UiBattleActivateMapViewPresenter *panel = nullptr;
    std::vector<std::string> interstitials;
    int saves = 0;
    std::vector<engine::Subscription> subscriptions;
    // As a member it is in place before the constructor body runs, so messages logged while the
    // map or panel starts are caught too.
    engine::LogCapture log;
};

} // namespace map_test
