/*
 * Lets the special zones run against a scope filled with test doubles, so a test can walk a leader
 * in and out and read the outcome as journal lines. The fixture binds the doubles, builds the
 * scope and makes the leader's walker; a test then starts a trigger zone, injects the component
 * under test and moves the leader with Walk. The panels, joystick, camera and leader write to one
 * inherited journal, so the order of its lines is the order of the calls. Currency grants and
 * battle starts are kept in their own doubles instead.
 */
#pragma once
// The battle, capture and drop zones over real trigger zones: the zones'
// frame loop with the shared tween runner stepped too, a level scope holding
// recording doubles of the panels, the registry, the camera target and the
// currency service, and a leader whose stack the test sets.

#include "ZoneFixture.h"
#include "game/config/currencies/RecordingCurrencyController.h"

#include "game/buildings/components/BuildingViewInjection.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/buildings/zones/NullInputProvider.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/level/ITargetCameraController.h"
#include "game/core/providers/BuildingsProvider.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/scenes/ISceneController.h"
#include "game/screens/battle/UiBattleActivateViewPresenter.h"
#include "game/screens/battle/UiVictoryViewPresenter.h"

#include "engine/kernel/Log.h"
#include "engine/reactive/Subject.h"
#include "engine/tween/TweenRunner.h"

#include <memory>
#include <string>
#include <vector>

namespace special_zones_test {

using level_test::Journal;

// Its lines begin with "panel", which lets a test pick them out of the shared journal by prefix.
// The zone pointer passed to Open is not recorded.
class RecordingBattlePanel final : public game::UiBattleActivateViewPresenter {
public:
    explicit RecordingBattlePanel(Journal &journal) : _journal(journal) {}
    void Initialize() override {} // no view here to wire
    void Open(game::StartBattleTriggerZone *, bool isZoneTravel) override {
        _journal.push_back(isZoneTravel ? "panel travel" : "panel battle");
    }
    void Close() override { _journal.push_back("panel closed"); }

private:
    Journal &_journal;
};

class RecordingVictory final : public game::UiVictoryViewPresenter {
public:
    explicit RecordingVictory(Journal &journal) : _journal(journal) {}
    void Initialize() override {}
    void Open() override { _journal.push_back("victory screen"); }

private:
    Journal &_journal;
};

class RecordingInput final : public game::NullInputProvider {
public:
    explicit RecordingInput(Journal &journal) : _journal(journal) {}
    void ShowInput(bool value) override { _journal.push_back(value ? "joystick shown" : "joystick hidden"); }

private:
    Journal &_journal;
};

// Moves end at once, with their completion, after noting where they went.
class RecordingCameraTarget final : public game::ITargetCameraController {
public:
    explicit RecordingCameraTarget(Journal &journal) : _journal(journal) {}
    game::TargetCameraView *TargetCamera() const override { return nullptr; }
    engine::VirtualCamera *VirtualCamera() const override { return nullptr; }
    bool IsBlockFollowToLeader() const override { return false; }
    // The completion runs before this returns, so a caller's callback is done before it holds the
    // tween. The returned tween is a zero-delay call that does nothing and only gives the caller a
    // handle. Position and speed are cut to whole numbers: x = 2.9 at speed 7.5 is noted as
    // "camera to 2 at 7".
    engine::Tween MoveToBySpeed(const glm::vec3 &position, float speed, std::function<void()> complete) override {
        _journal.push_back("camera to " + std::to_string(static_cast<int>(position.x)) + " at " +
                           std::to_string(static_cast<int>(speed)));
        if (complete)
            complete();
        return engine::TweenRunner::Main().DelayedCall(0.0f, [] {});
    }
    // Completes in the same way but adds no journal line, so a move by duration shows in a test
    // only through what its completion does.
    engine::Tween MoveToByDuration(const glm::vec3 &, float, std::function<void()> complete) override {
        if (complete)
            complete();
        return engine::TweenRunner::Main().DelayedCall(0.0f, [] {});
    }
    void SetPositionTo(const glm::vec3 &) override {}
    void BlockFollowToLeader(bool) override {}
    void SetCameraPreset(int) override {}
    void CameraOut(std::function<void()>) override {}
    void CameraIn(std::function<void()>) override {}
    void SetCameraInFov() override {}

private:
    Journal &_journal;
};

// A leader whose carried count the test sets; drops are noted, not flown.
class Leader final : public game::CharacterView {
public:
    Leader(Journal &journal) : CharacterView(std::make_unique<level_test::FakeViewObject>()), _journal(journal) {}
    int32_t stack = 0;
    bool IsEmptyStack() const override { return stack == 0; }
    // The count is noted before it is cleared. A drop with a target names it by its whole x, so x
    // = -9 reads "drop at -9"; one without a target reads "drop to panel" and the count.
    // Afterwards IsEmptyStack is true until the test sets the stack again.
    void DropLoot(std::optional<glm::vec3> target) override {
        _journal.push_back(target ? "drop at " + std::to_string(static_cast<int>(target->x))
                                  : "drop to panel " + std::to_string(stack));
        stack = 0;
    }

private:
    Journal &_journal;
};

class StackingCharacters final : public game::NullCharactersController {
public:
    game::CharacterView *leader = nullptr;
    engine::Transform *leaderTransform = nullptr;
    // Tests push into this to act as a pick-up. They send a null amount, so the leader's stack is
    // what tells how much is carried.
    engine::Subject<game::CurrencyAmountPtr> stacked;
    int battleStarts = 0;

    game::CharacterView *PlayerMain() const override { return leader; }
    engine::Transform *PlayerMainTransform() const override { return leaderTransform; }
    void ReapplyMainPlayerNavmeshPosition() override {}
    void SpawnCharacterFromSaveData(game::CharacterView &) override {}
    engine::Observable<game::CurrencyAmountPtr> OnStack() const override { return stacked.AsObservable(); }
    void ActivatePlayersBattleNonSquadFormation() override { ++battleStarts; }
};

class SpecialZonesFixture : public zones_test::ZoneFixture {
protected:
    // The bindings are complete before Build. The leader's two pointers are filled in afterwards,
    // which works because the scope is given the registry double itself and PlayerMain reads the
    // field at each call.
    SpecialZonesFixture() {
        scope.Bind<game::GameContext>().FromInstance(&context);
        scope.Bind<engine::SignalBus>().FromInstance(&bus);
        scope.Bind<game::GameConfig>().FromInstance(&config);
        scope.Bind<game::UiBattleActivateViewPresenter>().FromInstance(&panel);
        scope.Bind<game::UiVictoryViewPresenter>().FromInstance(&victory);
        scope.Bind<game::ICharactersController>().FromInstance(&registryDouble);
        scope.Bind<game::IInputProvider>().FromInstance(&input);
        scope.Bind<game::ISceneController>().FromInstance(&sceneController);
        scope.Bind<game::ITargetCameraController>().FromInstance(&camera);
        scope.Bind<game::IBuildingsProvider>().FromInstance(&buildings);
        scope.Bind<game::ICurrencyController>().FromInstance(&currency);
        scope.Build();
        leaderObject = &MakeWalker("Leader", kOutside);
        registryDouble.leader = &leader;
        registryDouble.leaderTransform = &leaderObject->GetTransform();
    }
    // Subscriptions go first, then the scope, then the scene objects. The doubles are members of
    // this class, so they are destroyed after this body and still exist while those three are torn
    // down.
    ~SpecialZonesFixture() override {
        taps.Dispose();
        scope.Dispose();
        scenes.reset();
    }

    // A zone that reports at once, without standing still.
    game::TriggerZone &InstantZone(const std::string &name, glm::vec3 at = glm::vec3(0.0f)) {
        game::TriggerZone &zone = MakeZone(name);
        zone.stopToActivate = false;
        zone.GameObject().GetTransform().SetPosition(at);
        return zone;
    }
    // A component on its own object, off while `setUp` fills it, then on and injected.
    template <class T, class SetUp> T &Injected(const std::string &name, SetUp setUp) {
        engine::SceneObject &object = scenes->CreateObject(name);
        object.SetActive(false);
        T &component = object.template AddComponent<T>();
        setUp(component);
        object.SetActive(true);
        EXPECT_TRUE(scope.Inject(component)) << name;
        return component;
    }
    // Frames with the shared tween runner, on which the zones time themselves.
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            Step();
            engine::TweenRunner::Main().Update(time.DeltaTime(), time.UnscaledDeltaTime());
        }
    }
    // Takes one frame, which counts towards any delay a test measures.
    void Walk(glm::vec3 to) {
        Move(*leaderObject, to);
        Run(kFrame);
    }

    // Must stay declared before `buildings`, which is constructed from it, as members are made in
    // declaration order.
    game::GameContext context;
    RecordingBattlePanel panel{journal};
    RecordingVictory victory{journal};
    RecordingInput input{journal};
    RecordingCameraTarget camera{journal};
    StackingCharacters registryDouble;
    game::BuildingsProvider buildings{context};
    currency_test::RecordingCurrencyController currency;
    Leader leader{journal};
    engine::SceneObject *leaderObject = nullptr;
    // Starts capturing before the constructor body runs, so what is logged during a later
    // injection is seen too.
    engine::LogCapture log;
};

} // namespace special_zones_test
