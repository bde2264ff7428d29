#pragma once
// A level for the tutorial's tests: the level fixture's scene, clock, tweens,
// bus and saved game, with doubles of the screens a step talks to, all
// writing into one journal.

#include "game/core/level/LevelFixture.h"

#include "game/battle/MapGuid.h"
#include "game/guidance/missions/ITargetIndicatorsController.h"
#include "game/guidance/missions/TargetIndicatorView.h"
#include "game/guidance/tutorial/TutorialSceneController.h"
#include "game/guidance/tutorial/TutorialStep.h"
#include "game/screens/IUiBattleActivateMapViewPresenter.h"
#include "game/screens/hud/UiHintsView.h"
#include "game/screens/hud/UiHintsViewPresenter.h"
#include "game/ui_framework/IUiPresenter.h"

#include "engine/reactive/Subject.h"

#include <string>
#include <vector>

namespace tutorial_test {

using level_test::Journal;

class FakeHints final : public game::UiHintsViewPresenter {
public:
    explicit FakeHints(Journal &journal, game::UiHintSimpleNotificationView &view) : _journal(journal), _view(view) {}
    // No screen behind it.
    void Initialize() override {}
    void Dispose() override {}
    game::UiHintSimpleNotificationView *ShowSimpleHint(const std::string &caption) override {
        _journal.push_back("hint " + caption);
        return &_view;
    }
    void HideSimpleHint() override { _journal.push_back("hint hidden"); }
    void ShowRewardFx() override { _journal.push_back("reward fx"); }

private:
    Journal &_journal;
    game::UiHintSimpleNotificationView &_view;
};

// A screen whose show and hide the test calls.
class FakeScreen final : public game::IUiPresenter, public game::IUiBattleActivateMapViewPresenter {
public:
    engine::Observable<game::UiPresenter<> *> OnShow() const override { return _show.AsObservable(); }
    engine::Observable<game::UiPresenter<> *> OnHide() const override { return _hide.AsObservable(); }
    void Show() override { _show.OnNext(nullptr); }
    void ShowWithAnimation(std::function<void()>) override { Show(); }
    void Hide() override { _hide.OnNext(nullptr); }
    void HideWithAnimation(std::function<void()>) override { Hide(); }
    bool IsShow() const override { return false; }
    void Lock(bool) override {}
    game::UiView *GetUiView() const override { return nullptr; }
    void ShowMapExpandBorder(int, bool, std::function<void()> complete) override {
        if (complete)
            complete();
    }

private:
    engine::Subject<game::UiPresenter<> *> _show;
    engine::Subject<game::UiPresenter<> *> _hide;
};

// Markers are plain objects named after where they stand.
class Markers final : public game::ITargetIndicatorsController {
public:
    explicit Markers(engine::SceneManager &scenes) : _scenes(scenes) {}
    game::TargetIndicatorView *CreateIndicator(engine::Transform &root) override {
        engine::SceneObject &marker = _scenes.CreateObject("marker at " + root.GameObject().Name());
        marker.GetTransform().SetParent(&root, false);
        game::TargetIndicatorView &view = marker.AddComponent<game::TargetIndicatorView>();
        made.emplace_back(&view);
        return &view;
    }
    game::TargetIndicatorUnlockView *CreateIndicatorCommon(engine::Transform &) override { return nullptr; }
    game::TargetIndicatorBase *CreateIndicatorByArrowType(game::MissionArrowType, engine::Transform &) override {
        return nullptr;
    }
    bool IsLive(const std::string &name) const {
        for (const auto &marker : made)
            if (marker.Get() != nullptr && marker->GameObject().Name() == "marker at " + name)
                return true;
        return false;
    }
    std::vector<engine::ObjectRef<game::TargetIndicatorView>> made;

private:
    engine::SceneManager &_scenes;
};

class TutorialFixture : public level_test::LevelFixture {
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
    // Gives a step made outside the controller the fakes' screens.
    void Screens(game::TutorialStep &step) { step.SetScreens(hints, &charUpgrade, map, texts, &console); }
    // Journals every activation and completion of the step.
    void Watch(game::TutorialStep &step);

    game::LevelVo &Level() { return *gameData.gameData->LevelVo; }

    level_test::FakeGameData gameData;
    level_test::MarkedTexts texts;
    engine::SceneObject &hintObject = scenes->CreateObject("Caption");
    game::UiHintSimpleNotificationView &hintView = hintObject.AddComponent<game::UiHintSimpleNotificationView>();
    FakeHints hints{journal, hintView};
    FakeScreen charUpgrade;
    FakeScreen map;
    FakeScreen console;
};

} // namespace tutorial_test
