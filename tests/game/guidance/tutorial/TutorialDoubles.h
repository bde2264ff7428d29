#pragma once
// Doubles of the screens and markers a tutorial step talks to, and a kit
// that makes a step kind in any level fixture with them, its activations
// and completions journalled.

#include "game/core/level/LevelFixture.h"

#include "game/guidance/missions/ITargetIndicatorsController.h"
#include "game/guidance/missions/TargetIndicatorView.h"
#include "game/guidance/tutorial/TutorialStep.h"
#include "game/screens/IUiBattleActivateMapViewPresenter.h"
#include "game/screens/hud/UiHintsView.h"
#include "game/screens/hud/UiHintsViewPresenter.h"
#include "game/ui_framework/IUiPresenter.h"

#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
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

// What a step kind is made with outside the controller. A fixture derives
// from it after the base that owns the scene, so the scene is there first.
class StepKit {
    // First, as the members below are made with them.
    engine::SceneManager &_scenes;
    engine::TweenRunner &_tweens;
    Journal &_journal;
    engine::CompositeDisposable _watches;

public:
    StepKit(engine::SceneManager &scenes, engine::TweenRunner &tweens, Journal &journal)
        : _scenes(scenes), _tweens(tweens), _journal(journal) {}
    ~StepKit() { _watches.Dispose(); }

    // A step of kind T on its own object, given the screens and watched.
    template <class T> T &Kind(const std::string &name) {
        T &step = _scenes.CreateObject(name).AddComponent<T>();
        step.stepName = name;
        step.SetTweenRunner(_tweens);
        Screens(step);
        Watch(step);
        return step;
    }
    // Gives a step made outside the controller the fakes' screens.
    void Screens(game::TutorialStep &step) { step.SetScreens(hints, &charUpgrade, map, texts, &console); }
    // Journals every activation and completion of the step.
    void Watch(game::TutorialStep &step) {
        step.OnActivate()
            .Subscribe([this](game::TutorialStep *started) { _journal.push_back("activate " + started->StepName()); })
            .AddTo(_watches);
        step.OnComplete()
            .Subscribe([this](game::TutorialStep *done) { _journal.push_back("complete " + done->StepName()); })
            .AddTo(_watches);
    }
    bool Completed(const std::string &name) const {
        return std::find(_journal.begin(), _journal.end(), "complete " + name) != _journal.end();
    }
    size_t LiveMarkers() const {
        return static_cast<size_t>(std::count_if(markers.made.begin(), markers.made.end(),
                                                 [](const auto &marker) { return marker.Get() != nullptr; }));
    }

    level_test::MarkedTexts texts;
    engine::SceneObject &hintObject = _scenes.CreateObject("Caption");
    game::UiHintSimpleNotificationView &hintView = hintObject.AddComponent<game::UiHintSimpleNotificationView>();
    FakeHints hints{_journal, hintView};
    FakeScreen charUpgrade;
    FakeScreen map;
    FakeScreen console;
    Markers markers{_scenes};
};

} // namespace tutorial_test
