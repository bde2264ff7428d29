#pragma once
// A level for the tutorial's tests: the level fixture's scene, clock, tweens,
// bus and saved game, with doubles of the screens a step talks to, all
// writing into one journal.

#include "TutorialDoubles.h"

#include "game/battle/MapGuid.h"
#include "game/guidance/tutorial/TutorialSceneController.h"
#include "game/guidance/tutorial/TutorialStep.h"

#include <gtest/gtest.h>

#include <string>

namespace tutorial_test {

class TutorialFixture : public level_test::LevelFixture, public StepKit {
public:
    TutorialFixture();
    ~TutorialFixture() override;

    // A step object under `parent` with a MapGuid of `guid` (none when empty).
    template <class T = game::TutorialStep>
    T &Step(const std::string &name, const std::string &guid, engine::SceneObject *parent = nullptr) {
        engine::SceneObject &object = scenes->CreateObject(name);
        if (parent != nullptr)
            object.GetTransform().SetParent(&parent->GetTransform(), false);
        if (!guid.empty())
            object.AddComponent<game::MapGuid>().SetGuid(guid);
        T &step = object.AddComponent<T>();
        step.stepName = name;
        step.SetTweenRunner(tweens);
        return step;
    }
    // Binds what the controller and the base are made with.
    void BindTutorialServices();

    game::LevelVo &Level() { return *gameData.gameData->LevelVo; }

    level_test::FakeGameData gameData;
};

// A step kind on its own in the tutorial's level, activated by the test.
class TutorialKindsTest : public TutorialFixture, public ::testing::Test {
protected:
    template <class T> T &Kind(const std::string &name) {
        T &step = Step<T>(name, "guid-" + name);
        Screens(step);
        Watch(step);
        return step;
    }
    // Activates the step and lets its set-up run.
    void Run(game::TutorialStep &step) {
        step.Activate();
        Frame();
    }
};

} // namespace tutorial_test
