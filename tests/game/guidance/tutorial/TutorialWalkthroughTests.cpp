// A small level's tutorial played from scripted events, stopped halfway and
// resumed from the saved record.

#include "TutorialFixture.h"

#include "game/config/currencies/RecordingCurrencyController.h"

#include "game/characters/registry/NullCharactersController.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/guidance/missions/ITargetIndicatorsController.h"
#include "game/guidance/tutorial/TsBattleSteps.h"
#include "game/guidance/tutorial/TsEconomySteps.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/di/Injectors.h"
#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

namespace tutorial_test {
namespace {

// The level's happenings the scripted steps wait for.
struct Script {
    // One stream serves all the scripted steps; each picks out its own name from it, so an event
    // that no active step awaits changes nothing.
    engine::Subject<std::string> events;
};

// A step that completes on one named event.
class ScriptedStep final : public game::TutorialStep {
public:
    // ActivateStep dereferences this pointer without a check, so the script has to be injected
    // before the step is activated.
    void Construct(Script &script) { _script = &script; }
    std::string awaited;

protected:
    void ActivateStep() override {
        // Subscribing happens on activation, so an event sent earlier is missed rather than
        // remembered. The callback captures this, which is why the subscription is handed to the
        // step's own Disposable().
        Disposable().Add(_script->events.Subscribe([this](const std::string &event) {
            if (event == awaited)
                Complete();
        }));
    }

private:
    Script *_script = nullptr;
};

class Bank final : public currency_test::RecordingCurrencyController {
public:
    int32_t wood = 0;
    engine::Subject<game::CurrencyAmountPtr> adds;
    engine::Observable<game::CurrencyAmountPtr> OnCurrencyAdd() const override { return adds.AsObservable(); }
    int32_t GetAmount(const std::string &id) const override { return id == "Wood" ? wood : 0; }
    void Gain(int32_t units) {
        // The balance moves before the notice goes out, so a listener that asks GetAmount sees the
        // new total. The notice carries the gain alone: after Gain(4) and Gain(6) the second one
        // says 6 while GetAmount says 10.
        wood += units;
        adds.OnNext(std::make_shared<game::CurrencyAmount>(GetCurrencyDataById("Wood"), units));
    }
};

class TutorialWalkthroughTest : public TutorialFixture, public ::testing::Test {
protected:
    TutorialWalkthroughTest() {
        engine::Injectors::Shared().Register<ScriptedStep>();
        engine::Injectors::Shared().Register<game::TsCheckCurrency>();
        engine::Injectors::Shared().Register<game::TsCompleteLevel>();
        Settings(R"({"missionsEnabled": false})");
        BindTutorialServices();
        scope.Bind<Script>().FromInstance(&script);
        scope.Bind<game::ITargetIndicatorsController>().FromInstance(&markers);
        scope.Bind<game::ICurrencyController>().FromInstance(&bank);
        scope.Bind<game::ICharactersController>().FromInstance(&characters);
        scope.Build();
    }

    // The level scene's tutorial: build, collect, train, start the battle, complete the level.
    void LoadLevel() {
        engine::SceneObject &root = scenes->CreateObject("Tutorial");
        tutorial = &root.AddComponent<game::TutorialSceneController>();
        auto scripted = [&](const std::string &name, const std::string &event, game::TutorialStep *after) {
            // The guid is derived from the name, so a second LoadLevel gives its steps the same
            // guids and the saved record still matches them.
            ScriptedStep &step = Step<ScriptedStep>(name, "guid-" + name, &root);
            step.awaited = event;
            if (after != nullptr)
                step._requiredSteps.emplace_back(after);
            return &step;
        };
        game::TutorialStep *build = scripted("Build", "built", nullptr);
        auto &collect = Step<game::TsCheckCurrency>("Collect", "guid-Collect", &root);
        collect.currency = std::make_shared<game::CurrencyAmount>(bank.GetCurrencyDataById("Wood"), 10);
        collect._requiredSteps.emplace_back(build);
        game::TutorialStep *train = scripted("Train", "trained", &collect);
        scripted("Battle", "battle started", train);
        auto &finish = Step<game::TsCompleteLevel>("Finish", "guid-Finish", &root);
        // Finish stands outside the chain Build, Collect, Train, Battle: it names no predecessor,
        // and the test brings it up with SignalBattleComplete.
        finish.hasRequiredSteps = false;
        // The controller gets its services before the signal that tells it the level is ready.
        scope.Inject(*tutorial);
        bus.Fire(game::SignalLevelPrepareComplete{});
        Frame();
    }
    void UnloadLevel() {
        scenes->Destroy(tutorial->GameObject());
        Frame();
        tutorial = nullptr;
    }
    void Happen(const std::string &event) {
        script.events.OnNext(event);
        Frame();
    }
    // Returns the steps reported since the previous call, because the journal is emptied each
    // time, other lines included. A line "tutorial_step step_name=Build" yields "Build"; a
    // matching line must carry step_name first, as the cut is by length.
    std::vector<std::string> Reported() {
        std::vector<std::string> steps;
        for (const std::string &line : journal)
            if (line.rfind("tutorial_step ", 0) == 0)
                steps.push_back(line.substr(std::string("tutorial_step step_name=").size()));
        journal.clear();
        return steps;
    }

    // The constructor binds these by address, so they are fixture members that last through both
    // level loads.
    Script script;
    Bank bank;
    game::NullCharactersController characters;
    game::TutorialSceneController *tutorial = nullptr;
};

TEST_F(TutorialWalkthroughTest, RunsToTheEndAcrossARestartWithoutRepeatingAStep) {
    engine::LogCapture log;
    LoadLevel();
    EXPECT_EQ(Reported(), (std::vector<std::string>{"Build"}));
    Happen("built");
    bank.Gain(4);
    // 4 wood falls short of the 10 that Collect asks for; 6 more reaches it, so Collect completes
    // and Train is reported in turn.
    bank.Gain(6);
    Frame();
    EXPECT_EQ(Reported(), (std::vector<std::string>{"Collect", "Train"}));
    // What the next save writes, read back into a fresh record.
    auto saved = std::make_shared<game::LevelVo>();
    saved->TutorialStepActive = Level().TutorialStepActive;
    // The list is copied, not shared, so nothing the first level does while unloading can alter
    // the saved record.
    saved->TutorialStepsCompleted = std::make_shared<std::vector<std::string>>(*Level().TutorialStepsCompleted);

    UnloadLevel();
    gameData.gameData->LevelVo = saved;
    LoadLevel();
    EXPECT_EQ(Reported(), (std::vector<std::string>{"Train"})) << "only the saved active step resumes";
    // Build and Collect are already in the record, so their triggers come again here to show that
    // neither step reacts: the next report holds Battle alone.
    Happen("built");
    bank.Gain(10);
    Happen("trained");
    EXPECT_EQ(Reported(), (std::vector<std::string>{"Battle"}));
    Happen("battle started");
    bus.Fire(game::SignalBattleComplete{true});
    // The restored guids stay in front and the new ones follow in order of completion, with no
    // duplicates. Finish is absent because it is still active.
    EXPECT_EQ(*Level().TutorialStepsCompleted,
              (std::vector<std::string>{"guid-Build", "guid-Collect", "guid-Train", "guid-Battle"}));
    ASSERT_EQ(tutorial->Steps().size(), 5u);
    // Finish was created last in LoadLevel, so it is the last of the five steps.
    game::TutorialStep &finish = *tutorial->Steps().back();
    EXPECT_TRUE(tutorial->HasActiveStep()) << "the level-complete step waits for the capture zone";
    finish.Complete(); // as the capture zone does
    EXPECT_FALSE(tutorial->HasActiveStep());
    EXPECT_EQ(Level().TutorialStepsCompleted->back(), "guid-Finish");
    EXPECT_TRUE(Reported().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

} // namespace
} // namespace tutorial_test
