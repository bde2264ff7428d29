#pragma once
// Doubles and a headless scene for the group, window and modal tests:
// presenters that journal what is asked of them, and a scene with a canvas
// that tests step frame by frame (scheduler, scene, end of frame).

#include "game/ui_framework/IUiPresenter.h"
#include "game/ui_framework/UiView.h"

#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ui_windows_test {

using Journal = std::vector<std::string>;

// A presenter whose open state is a flag; every call is journalled as
// "<call> <name>". Shown or hidden directly by tests as "another screen" would.
class FakePresenter : public game::IUiPresenter {
public:
    FakePresenter() = default;
    FakePresenter(std::string name, Journal *journal) : name(std::move(name)), journal(journal) {}

    engine::Observable<game::UiPresenter<> *> OnShow() const override { return {}; }
    engine::Observable<game::UiPresenter<> *> OnHide() const override { return {}; }
    void Show() override {
        isShown = true;
        Note("Show");
    }
    void ShowWithAnimation(std::function<void()> complete) override {
        isShown = true;
        Note("ShowWithAnimation");
        if (complete)
            complete();
    }
    void Hide() override {
        isShown = false;
        Note("Hide");
    }
    void HideWithAnimation(std::function<void()> complete) override {
        isShown = false;
        Note("HideWithAnimation");
        if (complete)
            complete();
    }
    bool IsShow() const override { return isShown; }
    void Lock(bool value) override { Note(value ? "Lock" : "Unlock"); }
    game::UiView *GetUiView() const override { return view; }

    std::string name;
    Journal *journal = nullptr;
    bool isShown = false;
    game::UiView *view = nullptr;

private:
    void Note(const std::string &call) {
        if (journal != nullptr)
            journal->push_back(call + " " + name);
    }
};

class PlainView final : public game::UiView {};

// One scene, stepped by hand: each Frame advances the clock, runs the given
// scheduler's update pass, the scene's update and the end of frame.
class HeadlessScene {
public:
    HeadlessScene() { scenes.CreateScene("test"); }

    engine::SceneObject &Object(const std::string &name, engine::SceneObject *parent = nullptr) {
        engine::SceneObject &object = scenes.CreateObject(name);
        if (parent != nullptr)
            object.GetTransform().SetParent(&parent->GetTransform(), false);
        return object;
    }

    template <class Step> void Frame(Step &&beforeScene) {
        realNow += 1.0 / 64.0;
        time.BeginFrame(realNow);
        beforeScene();
        scenes.Update(time.DeltaTime());
        scenes.LateUpdate(time.DeltaTime());
        scenes.EndOfFrame();
    }

    engine::MemoryContentFiles files;
    engine::TypeRegistry types;
    engine::Resources resources{files, types};
    engine::SceneManager scenes{resources};
    engine::Time time;
    double realNow = 0.0;
};

} // namespace ui_windows_test
