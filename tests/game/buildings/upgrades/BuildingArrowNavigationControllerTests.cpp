// The hint arrow: which building its one marker points at after unlocks,
// level-ups and builds, its waits for hidden build zones, the tutorial's
// freeze and the islands map.

#include "game/buildings/zones/SpecialZonesFixture.h"

#include "game/buildings/BuildingsServiceDouble.h"
#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/OcCastleExpandMain.h"
#include "game/buildings/components/OcTownHall.h"
#include "game/buildings/upgrades/BuildingArrowNavigationController.h"
#include "game/buildings/zones/IUpgradeTriggerZoneInitializeSystem.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/OcUpgradeTrigger.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/signals/LevelSignals.h"
#include "game/guidance/missions/ITargetIndicatorsController.h"
#include "game/guidance/missions/TargetIndicatorUnlockView.h"
#include "game/guidance/tutorial/TutorialSceneController.h"
#include "game/screens/IUiBattleActivateMapViewPresenter.h"
#include "game/ui_framework/UiPresenter.h"

namespace special_zones_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Buildings = buildings_test::BuildingsServiceDouble;

// Lets a test announce by hand that an upgrade zone needs another look. The building sent along
// may be null when a test only wants to set off an update.
class LevelUps final : public game::IUpgradeTriggerZoneInitializeSystem {
public:
    engine::Subject<game::BuildingView *> levelUps;
    engine::Observable<game::BuildingView *> CheckShowTriggerZone() const override { return levelUps.AsObservable(); }
};

class Marker final : public game::TargetIndicatorUnlockView {
public:
    // Set by Markers right after the component is added. Show() dereferences it without a check,
    // so a Marker added in another way needs its journal assigned first.
    Journal *journal = nullptr;
    void Show(bool value) override { journal->push_back(std::string(value ? "show " : "hide ") + GameObject().Name()); }
};

// Markers are objects named after their target.
class Markers final : public game::ITargetIndicatorsController {
public:
    Markers(engine::SceneManager &scenes, Journal &journal) : _scenes(scenes), _journal(journal) {}
    // Writes "marker at X" on creation, while later visibility changes write "show marker X" or
    // "hide marker X". A test can therefore tell a new marker from an old one that was switched on
    // again.
    game::TargetIndicatorUnlockView *CreateIndicatorCommon(engine::Transform &target) override {
        engine::SceneObject &object = _scenes.CreateObject("marker " + target.GameObject().Name());
        Marker &marker = object.AddComponent<Marker>();
        marker.journal = &_journal;
        _journal.push_back("marker at " + target.GameObject().Name());
        return &marker;
    }

    // The other two kinds of indicator give null and write nothing, so a "marker at" line proves
    // that the common kind was asked for.
    game::TargetIndicatorView *CreateIndicator(engine::Transform &) override { return nullptr; }
    game::TargetIndicatorBase *CreateIndicatorByArrowType(game::MissionArrowType, engine::Transform &) override {
        return nullptr;
    }

private:
    engine::SceneManager &_scenes;
    Journal &_journal;
};

// The test plays the map screen by pushing into the two subjects. Requests to show the expand
// border are ignored.
class MapScreen final : public game::IUiBattleActivateMapViewPresenter {
public:
    engine::Subject<game::UiPresenter<> *> shown;
    engine::Subject<game::UiPresenter<> *> hidden;
    engine::Observable<game::UiPresenter<> *> OnShow() const override { return shown.AsObservable(); }
    engine::Observable<game::UiPresenter<> *> OnHide() const override { return hidden.AsObservable(); }
    void ShowMapExpandBorder(int, bool, std::function<void()>) override {}
};

// Added to a scene object before Begin() and not passed to the controller's constructor. The flag
// is a plain field, so changing it notifies nobody; only initComplete sends an event.
class Tutorial final : public game::TutorialSceneController {
public:
    bool hasActiveStep = false;
    engine::Subject<engine::Unit> initComplete;
    bool HasActiveStep() const override { return hasActiveStep; }
    engine::Observable<engine::Unit> OnInitComplete() const override { return initComplete.AsObservable(); }
};

class HintArrow : public SpecialZonesFixture {
protected:
    // The one combination in which markers appear: missions off, arrow on. HintArrowOff replaces
    // these settings before it calls Begin().
    HintArrow() { Settings(R"({"useRemoteConfig": false, "missionsEnabled": false, "uiHintArrowEnable": true})"); }
    // The pointer is null if a test never called Begin(). The body runs before the members are
    // destroyed, so the controller is disposed while the subjects and markers it was given still
    // exist.
    ~HintArrow() override {
        if (arrow)
            arrow->Dispose();
    }

    // An unbuilt building with a build zone, `x` units from the castle's spot.
    game::BuildingView &Site(const std::string &name, float x, bool zoneShown = true) {
        // The level is left untouched, so the site counts as unbuilt until a test sets it to 1.
        return Injected<game::BuildingView>(name, [&](game::BuildingView &view) {
            engine::SceneObject &object = view.engine::Component::GameObject();
            object.GetTransform().SetPosition({x, 0, 0});
            view.guid = name;
            auto &build = object.AddComponent<game::OcBuildTrigger>();
            engine::SceneObject &zone = scenes->CreateObject(name + " build zone");
            zone.GetTransform().SetParent(&object.GetTransform(), false);
            build.buildTriggerZone = &zone.AddComponent<game::TriggerZone>();
            // Hidden only after the trigger has been given its zone, so BuildZone() can still
            // reach a hidden zone and show it later.
            zone.SetActive(zoneShown);
        });
    }
    // Never moved from its starting position, which makes the size of a site's x its distance: -3
    // and 3 are both 3 away.
    game::BuildingView &Castle() {
        return Injected<game::BuildingView>("Castle", [&](game::BuildingView &view) {
            view.level = 1;
            view.guid = "Castle";
            view.engine::Component::GameObject().AddComponent<game::OcCastleExpandMain>();
        });
    }
    // A built town hall whose upgrade zone shows or not.
    game::BuildingView &TownHall(float x, bool zoneShown) {
        return Injected<game::BuildingView>("TownHall", [&](game::BuildingView &view) {
            engine::SceneObject &object = view.engine::Component::GameObject();
            object.GetTransform().SetPosition({x, 0, 0});
            view.level = 1;
            view.guid = "TownHall";
            object.AddComponent<game::OcTownHall>();
            auto &upgrade = object.AddComponent<game::OcUpgradeTrigger>();
            engine::SceneObject &zone = scenes->CreateObject("TownHall upgrade zone");
            zone.GetTransform().SetParent(&object.GetTransform(), false);
            upgrade.upgradeTriggerZone = &zone.AddComponent<game::TriggerZone>();
            zone.SetActive(zoneShown);
        });
    }
    static engine::SceneObject &ZoneOf(game::TriggerZone *zone) { return zone->GameObject(); }
    // Only for buildings made by Site(), since the component is dereferenced unchecked.
    // UpgradeZone() likewise needs a building made by TownHall().
    static game::TriggerZone *BuildZone(game::BuildingView &view) {
        return view.GetComponent<game::OcBuildTrigger>()->BuildTriggerZone();
    }
    static game::TriggerZone *UpgradeZone(game::BuildingView &view) {
        return view.GetComponent<game::OcUpgradeTrigger>()->UpgradeTriggerZone();
    }

    // Settings, the tutorial and the first buildings are put in place before this call. It does
    // not start the level; Prepared() does that separately, so a test can look at the time in
    // between.
    void Begin() {
        arrow = std::make_unique<game::BuildingArrowNavigationController>(
            bus, config, buildingsService, sceneController, &map, buildings, markers, levelUps, scenes.get());
        arrow->Initialize();
    }
    void Prepared() { bus.Fire(game::SignalLevelPrepareComplete{}); }
    // Reads through Take(), so a second call returns only the lines written since the first. The
    // shared journal can hold other lines too, and rfind(prefix, 0) == 0 keeps just those that
    // begin with one of the three marker words.
    Journal Marks() {
        Journal marks;
        for (const std::string &line : Take())
            if (line.rfind("marker", 0) == 0 || line.rfind("show", 0) == 0 || line.rfind("hide", 0) == 0)
                marks.push_back(line);
        return marks;
    }
    // Checks the scene rather than the journal. A marker already queued for destruction is
    // skipped, so one that has just been replaced does not count as a second live marker.
    std::vector<std::string> LiveMarkers() const {
        std::vector<std::string> names;
        for (Marker *marker : scenes->FindObjectsOfType<Marker>(true))
            if (!marker->GameObject().IsDestroyPending())
                names.push_back(marker->GameObject().Name());
        return names;
    }

    Buildings buildingsService;
    LevelUps levelUps;
    Markers markers{*scenes, journal};
    MapScreen map;
    // Declared last, so it is destroyed before the doubles above that it was built with.
    std::unique_ptr<game::BuildingArrowNavigationController> arrow;
};

// Each row differs from the working setup (no travel level, missions off, arrow on) in exactly one
// flag, so each flag is shown to be enough to keep the arrow away.
struct OffRow {
    const char *name;
    bool travel;
    bool missions;
    bool arrowOn;
};

class HintArrowOff : public HintArrow, public ::testing::WithParamInterface<OffRow> {};

TEST_P(HintArrowOff, NeverMakesAMarker) {
    const OffRow &row = GetParam();
    sceneController.isTravelLevel = row.travel;
    Settings(std::string(R"({"missionsEnabled": )") + (row.missions ? "true" : "false") + R"(, "uiHintArrowEnable": )" +
             (row.arrowOn ? "true" : "false") + "}");
    Castle();
    Site("Farm", 4);
    Begin();
    Prepared();
    // An unlock after the start is a second chance to make a marker, so the row covers updates as
    // well as the start itself.
    buildingsService.unlocked.OnNext(nullptr);
    EXPECT_THAT(Marks(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, HintArrowOff,
                         ::testing::Values(OffRow{"TravelLevel", true, false, true},
                                           OffRow{"MissionsOn", false, true, true},
                                           OffRow{"ArrowOff", false, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Far is created first but loses at distance 9, so creation order decides only between the two
// sites at distance 3. The unlock sent before Prepared() leaves nothing behind: the start yields a
// single marker.
TEST_F(HintArrow, PointsAtTheNearestSiteOnlyAfterTheStartAndTiesGoToTheFirstSeen) {
    Castle();
    Site("Far", 9);
    Site("West", -3);
    Site("East", 3);
    Begin();
    buildingsService.unlocked.OnNext(nullptr);
    EXPECT_THAT(Marks(), IsEmpty()) << "nothing before the level is prepared";
    Prepared();
    EXPECT_THAT(Marks(), ElementsAre("marker at West build zone")) << "West and East are equally near; West came first";
}

TEST_F(HintArrow, ABuildMovesTheMarkerToTheNextSite) {
    Castle();
    game::BuildingView &near = Site("Near", 2);
    Site("Next", 5);
    Begin();
    Prepared();
    EXPECT_THAT(Marks(), ElementsAre("marker at Near build zone"));
    // The level has to change before the event goes out, because the controller chooses again
    // during the event. At level 1 Near is no longer a candidate, and Next wins at distance 5.
    near.level = 1;
    buildingsService.built.OnNext(&near);
    EXPECT_THAT(Marks(), ElementsAre("marker at Next build zone"));
    EXPECT_THAT(LiveMarkers(), ElementsAre("marker Next build zone")) << "one marker at a time";
}

TEST_F(HintArrow, ATutorialStepFreezesTheMarkerUntilTheNextUpdate) {
    Tutorial &tutorial = scenes->CreateObject("Tutorial").AddComponent<Tutorial>();
    Castle();
    game::BuildingView &near = Site("Near", 2);
    Site("Next", 5);
    Begin();
    // Without a tutorial in the scene this signal would start the arrow; here it does nothing and
    // initComplete takes its place.
    Prepared();
    EXPECT_THAT(Marks(), IsEmpty()) << "a level with a tutorial starts on its initialisation";
    tutorial.initComplete.OnNext(engine::Unit{});
    EXPECT_THAT(Marks(), ElementsAre("marker at Near build zone"));
    tutorial.hasActiveStep = true;
    // Near is built while the step runs, yet neither event moves the marker. Clearing the flag
    // later does not replay them; the next event makes the controller choose again, and it then
    // finds Near built.
    near.level = 1;
    buildingsService.built.OnNext(&near);
    buildingsService.unlocked.OnNext(nullptr);
    EXPECT_THAT(Marks(), IsEmpty()) << "no new marker while the step runs";
    tutorial.hasActiveStep = false;
    levelUps.levelUps.OnNext(nullptr);
    EXPECT_THAT(Marks(), ElementsAre("marker at Next build zone"));
}

TEST_F(HintArrow, TheTownHallWinsWhileItsZoneShowsThenTheNearestTakesOver) {
    Castle();
    // At distance 10 against Near's 2, the hall can win only by its priority, not by being close.
    game::BuildingView &hall = TownHall(10, true);
    Site("Near", 2);
    Begin();
    Prepared();
    EXPECT_THAT(Marks(), ElementsAre("marker at TownHall upgrade zone"));
    // The zone is hidden before the event is sent, so the controller finds it hidden when it
    // chooses again and falls back to the nearest site.
    ZoneOf(UpgradeZone(hall)).SetActive(false);
    levelUps.levelUps.OnNext(&hall);
    EXPECT_THAT(Marks(), ElementsAre("marker at Near build zone"));
    EXPECT_THAT(LiveMarkers(), ElementsAre("marker Near build zone"));
}

TEST_F(HintArrow, AHiddenBuildZoneGetsItsMarkerOnlyWhenShownAndOnlyIfStillChosen) {
    Castle();
    // The choice is made by distance even though the zone is hidden. Only the marker waits, and it
    // appears as soon as the zone is shown.
    game::BuildingView &hidden = Site("Hidden", 2, false);
    Site("Later", 4, false);
    Begin();
    Prepared();
    EXPECT_THAT(Marks(), IsEmpty()) << "waits for the zone";
    BuildZone(hidden)->Show(true);
    EXPECT_THAT(Marks(), ElementsAre("marker at Hidden build zone"));

    Take();
    // Created after Begin(), so this also covers a building that joins a level already running. At
    // distance 1 it beats Hidden at 2.
    game::BuildingView &other = Site("Other", 1, false);
    buildingsService.unlocked.OnNext(&other);
    EXPECT_THAT(Marks(), IsEmpty()) << "Other is nearer now: the old marker goes, Other waits";
    // Showing Hidden's zone again would bring its marker back if the earlier wait were still
    // honoured after the choice moved to Other.
    BuildZone(hidden)->Show(true);
    EXPECT_THAT(Marks(), IsEmpty()) << "Hidden is no longer chosen";
    BuildZone(other)->Show(true);
    EXPECT_THAT(Marks(), ElementsAre("marker at Other build zone"));
}

TEST_F(HintArrow, TheMapHidesAndShowsTheSameMarker) {
    Castle();
    Site("Near", 2);
    Begin();
    Prepared();
    Take();
    // There is no "marker at" line among the expected ones: the marker is kept while the map is
    // open, not destroyed and made anew.
    map.shown.OnNext(nullptr);
    map.hidden.OnNext(nullptr);
    EXPECT_THAT(Marks(), ElementsAre("hide marker Near build zone", "show marker Near build zone"));
}

} // namespace
} // namespace special_zones_test
