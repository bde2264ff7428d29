/*
 * Tests derive from the fixture at the bottom, add buildings and trigger zones to its scene, call
 * StartLevel and then move time with Step or StepUntil while they look at the camera, the input
 * block and the journal. StartLevel runs the base fixture's Start, hands the scene data to the
 * camera controller, and only then constructs and initialises the highlight, upgrade and action
 * services, which are passed to one another in that order. The small classes above the fixture
 * stand in for collaborators: two give out fixed objects, one creates the camera target in the
 * scene, and one turns build calls into journal lines. Because those lines share the inherited
 * journal, a test can check their order against other recorded events.
 */
#pragma once
// A small level for the upgrade presentation, the camera visits and the
// build actions: the buildings service's fixture (real buildings service,
// scene, bus and pools, recording zone systems) with the real camera target
// over one virtual camera, a leader standing at the origin, real trigger
// zones and the three services under test. Time is ticked by hand in small
// steps, game time and unscaled time apart.

#include "game/buildings/BuildingsControllerFixture.h"

#include "game/buildings/upgrades/BuildingActionController.h"
#include "game/buildings/upgrades/CameraHighlightController.h"
#include "game/buildings/upgrades/UpgradeBuildingController.h"
#include "game/buildings/zones/CanvasBuild.h"
#include "game/buildings/zones/NullInputProvider.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/OcUpgradeTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/core/level/TargetCameraController.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>
#include <string>

namespace upgrade_flow_test {

using level_test::Journal;

// The leader the camera comes back to; no character view is looked into.
class LeaderCharacters final : public game::ICharactersController {
public:
    // Null until the fixture's constructor sets it, and PlayerMainTransform hands it out
    // unchecked, so it has to be filled before the camera asks for the leader.
    engine::Transform *leader = nullptr;
    game::CharacterView *PlayerMain() const override { return nullptr; }
    engine::Transform *PlayerMainTransform() const override { return leader; }
    void ReapplyMainPlayerNavmeshPosition() override {}
    void SpawnCharacterFromSaveData(game::CharacterView &) override {}
};

// Gives out one shared object both as the current data and as the data to save, so a change made
// through either is seen through the other. Loading, saving and resetting do nothing: the callback
// given to LoadLocalData is not called, and OnReset never emits because nothing feeds _reset.
class FixedGameData final : public game::IGameDataController {
public:
    explicit FixedGameData(std::shared_ptr<game::GameDataVo> data) : _data(std::move(data)) {}
    std::shared_ptr<game::GameDataVo> CurrentGameData() const override { return _data; }
    void LoadLocalData(std::function<void(bool)>) override {}
    engine::Observable<engine::Unit> OnReset() const override { return _reset.AsObservable(); }
    void Save() override {}
    void Reset() override {}
    void ApplyGameData() override {}
    std::shared_ptr<game::NoAdsOfferVo> GetNoAdsOffer() override { return nullptr; }
    std::shared_ptr<game::GameDataVo> GetActualGameDataForSave() override { return _data; }

private:
    std::shared_ptr<game::GameDataVo> _data;
    engine::Subject<engine::Unit> _reset;
};

// The build-zone system as the build actions call it.
class RecordingBuildZones final : public game::IBuildTriggerZoneAddedReactiveSystem {
public:
    explicit RecordingBuildZones(Journal &journal) : _journal(journal) {}
    // Writes a line and leaves the building's level and zone alone. With skipFirstAnimation set, a
    // building object named Farm gives "built Farm without its first look"; otherwise the line
    // ends after the name.
    void Build(game::GameEntity &entity, bool skipFirstAnimation) override {
        _journal.push_back("built " + Name(entity) + (skipFirstAnimation ? " without its first look" : ""));
    }
    // Leaves no trace in the journal, and neither does SetAccumulatedProgressAmount, so a test
    // cannot assert on calls to these two.
    void HideTriggerZone(game::GameEntity &) override {}
    void SetAccumulatedProgressAmount(game::GameEntity &, int32_t, const std::string &) override {}
    // The prefix differs from the one in Build, so the journal tells the two calls apart even for
    // the same building.
    void ShowAnimation(game::GameEntity &entity, bool skipFirst) override {
        _journal.push_back("build animation " + Name(entity) + (skipFirst ? " without its first look" : ""));
    }

private:
    // Goes through the entity's building view to its scene object, so an entity passed to Build or
    // ShowAnimation must already carry a view.
    static std::string Name(game::GameEntity &entity) {
        return entity.buildingView().BuildingView->GameObject()->Name();
    }
    Journal &_journal;
};

class CameraTargets final : public game::ITargetCameraFactory {
public:
    explicit CameraTargets(engine::SceneManager &scenes) : _scenes(scenes) {}
    // The view is a component of a new scene object, so the caller gets a plain pointer that it
    // must not delete. Each call adds another object.
    game::TargetCameraView *Create() override {
        return &_scenes.CreateObject("TargetCamera").AddComponent<game::TargetCameraView>();
    }

private:
    engine::SceneManager &_scenes;
};

class UpgradeFlowFixture : public buildings_test::BuildingsControllerFixture {
protected:
    // Sums of this step do not drift: 32 of them make exactly 1.0 second, so a time limit is not
    // missed by a rounding error.
    static constexpr double kStep = 1.0 / 32.0; // exact in binary
    static constexpr float kFieldOfView = 40.0f;

    // Runs after the members below are built, so cameraController already refers to
    // leaderCharacters when the leader is filled in here. The taps are also in place before
    // StartLevel, which means signals fired during start-up are caught too.
    UpgradeFlowFixture() {
        leader = &scenes->CreateObject("Leader");
        leaderCharacters.leader = &leader->GetTransform();
        auto &camera = scenes->CreateObject("MainCamera").AddComponent<engine::VirtualCamera>();
        camera.SetFieldOfView(kFieldOfView);
        // The first entry is the one FieldOfView() reads, so a test that adds more cameras has to
        // append them after this one.
        sceneData.VirtualCameras.emplace_back(&camera);
        Tap<game::SignalBuildingUpgrade>("SignalBuildingUpgrade");
        bus.GetStream<game::SignalAnalyticsCustomSend>()
            .Subscribe([this](const game::SignalAnalyticsCustomSend &signal) {
                analytics.push_back(signal.EventName + " " + signal.EventData.ToText());
            })
            .AddTo(taps);
    }
    // Disposes in the reverse order of construction, so a service goes before the ones it was
    // given. The three pointers are null when a test never called StartLevel, hence the checks;
    // the camera controller is a plain member and is disposed in either case.
    ~UpgradeFlowFixture() override {
        if (actions)
            actions->Dispose();
        if (upgrades)
            upgrades->Dispose();
        if (highlight)
            highlight->Dispose();
        cameraController.Dispose();
    }

    // The level as it loads: buildings restored, then the services wired.
    void StartLevel() {
        Start();
        cameraController.SetSceneData(sceneData);
        // Puts the camera target on the leader, so a visit starts from a known point.
        cameraController.SetPositionTo(leader->GetTransform().Position());
        // The order follows the arguments: the upgrade service dereferences highlight and the
        // action service dereferences both, so neither line can move up.
        highlight = std::make_unique<game::CameraHighlightController>(bus, config, *controller, cameraController,
                                                                      leaderCharacters, input, *pools, scheduler);
        upgrades = std::make_unique<game::UpgradeBuildingController>(bus, config, *controller, gameDataController,
                                                                     &hints, *highlight, leaderCharacters, *pools,
                                                                     cameraController, input, tweens, scheduler);
        actions = std::make_unique<game::BuildingActionController>(
            bus, *controller, cameraController, *pools, *upgrades, *highlight, config, input, buildZones, scheduler);
        // Initialisation waits until all three objects exist and then follows the same order.
        highlight->Initialize();
        upgrades->Initialize();
        actions->Initialize();
    }
    // Kept apart from StartLevel, so a test can change or check things between the wiring and this
    // signal.
    void LevelStart() { bus.Fire(game::SignalLevelStart{}); }

    // Frames of kStep, unscaled; game time follows the time scale.
    void Step(double seconds) {
        // Rounds to the nearest whole frame: 0.25 gives 8 frames, 1.0 gives 32, and less than half
        // a step gives none at all.
        const int frames = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i) {
            // The clock moves first because the deltas passed on below are read from it. Tweens
            // get both deltas, so one that runs on unscaled time still advances while the time
            // scale is 0.
            now += kStep;
            time.BeginFrame(now);
            scheduler.RunUpdate();
            scenes->Update(time.DeltaTime());
            tweens.Update(time.DeltaTime(), time.UnscaledDeltaTime());
            scheduler.RunLateUpdate();
            scenes->LateUpdate(time.DeltaTime());
            scenes->EndOfFrame();
        }
    }
    // Steps until `done` or `limit` seconds; returns the seconds it took.
    template <class Done> double StepUntil(Done done, double limit = 30.0) {
        // The condition is tested before the first frame, so one that already holds returns 0.
        // Running into the limit is not an error here: the loop just ends after 960 frames with
        // the default of 30 seconds, so the caller has to check the condition or the returned
        // time.
        double elapsed = 0.0;
        while (!done() && elapsed < limit) {
            Step(kStep);
            elapsed += kStep;
        }
        return elapsed;
    }

    // Not the negation of IsFree. If only the camera or only the input is blocked, both functions
    // return false, so a half-released state fails either expectation.
    bool IsBlocked() const { return cameraController.IsBlockFollowToLeader() && input.IsMoveBlocked(); }
    bool IsFree() const { return !cameraController.IsBlockFollowToLeader() && !input.IsMoveBlocked(); }
    // The position of the target object, not of the virtual camera.
    glm::vec3 Camera() const { return cameraController.TargetCamera()->GetTransform().Position(); }
    bool CameraAt(const glm::vec3 &point) const { return glm::distance(Camera(), point) < 1e-3f; }
    float FieldOfView() const { return sceneData.VirtualCameras.front()->FieldOfView(); }

    // A trigger zone child of the building at `position`: a box, a floor
    // marking (its first child) and a price canvas.
    game::TriggerZone &Zone(Building &building, const std::string &name, const glm::vec3 &position) {
        engine::SceneObject &object = Child(*building.object, name);
        object.SetActive(false); // fields first, as content sets them
        object.GetTransform().SetPosition(position);
        auto &zone = object.AddComponent<game::TriggerZone>();
        auto &box = object.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        // The leader starts at the origin, so a zone placed there has him inside its 4 by 4 floor
        // area from the beginning.
        box.size = {4.0f, 2.0f, 4.0f};
        zone.boxCollider = &box;
        // Has to be added before the canvas, because IsShown looks at child 0.
        Child(object, name + " marking");
        zone.canvasTriggerZone = &Child(object, name + " canvas").AddComponent<game::CanvasBuild>();
        object.SetActive(true);
        return zone;
    }
    // The trigger component sits on the building's own object, while the zone it points to is a
    // child at a position of its own.
    game::OcUpgradeTrigger &UpgradeTrigger(Building &building, const glm::vec3 &zoneAt) {
        auto &trigger = building.object->AddComponent<game::OcUpgradeTrigger>();
        trigger.upgradeTriggerZone = &Zone(building, "UpgradeZone", zoneAt);
        return trigger;
    }
    game::OcBuildTrigger &BuildTrigger(Building &building, const glm::vec3 &zoneAt) {
        auto &trigger = building.object->AddComponent<game::OcBuildTrigger>();
        trigger.buildTriggerZone = &Zone(building, "BuildZone", zoneAt);
        return trigger;
    }
    // Reads the marking's own active flag rather than that of the zone object, so the two can
    // differ.
    static bool IsShown(const game::TriggerZone &zone) {
        return zone.GetTransform().GetChild(0).GameObject().ActiveSelf();
    }

    // Journal lines from `from` on.
    Journal From(size_t from) const {
        // Expects a journal size noted earlier: with 3 noted and 5 lines now, the last 2 come
        // back. It must not exceed the present size, so a number noted before the journal was
        // cleared is no longer valid.
        return Journal(journal.begin() + static_cast<std::ptrdiff_t>(from), journal.end());
    }

    engine::SceneObject *leader = nullptr;
    LeaderCharacters leaderCharacters;
    game::NullInputProvider input;
    CameraTargets cameraTargets{*scenes};
    // Takes references to leaderCharacters and cameraTargets, so it stays declared below them;
    // members are built in the order of declaration.
    game::TargetCameraController cameraController{leaderCharacters, cameraTargets, config, tweens, scheduler};
    FixedGameData gameDataController{gameData};
    Journal analytics;
    RecordingBuildZones buildZones{journal};
    // Null until StartLevel. Members are destroyed in reverse, so the action service goes first
    // and this one, which the other two were given, goes last.
    std::unique_ptr<game::CameraHighlightController> highlight;
    std::unique_ptr<game::UpgradeBuildingController> upgrades;
    std::unique_ptr<game::BuildingActionController> actions;
};

} // namespace upgrade_flow_test
