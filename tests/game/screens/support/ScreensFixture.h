#pragma once
// The shipped content as the game loads it (every registered type, the
// currency icons resolved), a screen canvas at the reference resolution with
// a safe area, and a hand-ticked clock: Frame(dt) advances the scheduler,
// the scenes and the main tween runner, scaled by the time scale.

#include "app/AppScope.h"
#include "app/ProjectContext.h"

#include "game/core/services/INetworkReachability.h"

#include "engine/kernel/Log.h"
#include "engine/kernel/Scheduler.h"
#include "engine/kernel/Time.h"
#include "engine/scene/ContentReport.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace screens_test {

class FakeNetwork final : public game::INetworkReachability {
public:
    bool isReachable = true;
    bool IsReachable() const override { return isReachable; }
};

class ScreensFixture {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    ScreensFixture() {
        engine::Screen::Reset();
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        app::CreateSceneRuntime(services, CASTLE_CONTENT_DIR);
        app::LoadSettingsAssets(services);
        scenes = services.scenes.get();
        scenes->CreateScene("screens");
        events = std::make_unique<engine::UiEventSystem>(*scenes);
        engine::SceneObject &canvasObject = scenes->CreateObject("CanvasUI");
        canvasObject.SetTag("CanvasUI");
        canvasObject.AddComponent<engine::RectTransform>();
        canvas = &canvasObject.AddComponent<engine::Canvas>();
        canvasObject.AddComponent<engine::CanvasScaler>().matchWidthOrHeight = 0.5f;
        engine::SceneObject &safeObject = scenes->CreateObject("SafeArea");
        safeObject.GetTransform().SetParent(&canvasObject.GetTransform(), false);
        safeObject.AddComponent<engine::RectTransform>();
        safeArea = &safeObject.AddComponent<engine::SafeArea>();
        canvas->Refresh();
    }

    virtual ~ScreensFixture() {
        events.reset();
        scheduler.CancelAll();
        services.scenes.reset();
        // Tweens left by a test die with their objects on the next update.
        engine::TweenRunner::Main().Update(0.0f, 0.0f);
        engine::Screen::Reset();
    }

    // A copy of a shipped template under the safe area; fails the test when it is missing.
    engine::SceneObject *Place(const std::string &path, engine::Transform *parent = nullptr) {
        auto *source = services.resources->Load<engine::Template>(path);
        EXPECT_NE(source, nullptr) << "no template " << path;
        if (source == nullptr)
            return nullptr;
        EXPECT_TRUE(services.resources->Report().IsEmpty()) << services.resources->Report().ToString();
        return scenes->Instantiate(*source, parent != nullptr ? parent : &safeArea->GetTransform());
    }

    template <class T> T *PlaceView(const std::string &path, engine::Transform *parent = nullptr) {
        engine::SceneObject *object = Place(path, parent);
        T *view = object != nullptr ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(view, nullptr) << path << " holds no view of the expected type";
        return view;
    }

    // The top of the screen a cut-out takes, in pixels.
    void SetTopInset(float pixels) {
        const glm::vec2 size = engine::Screen::Size();
        engine::Screen::SetSafeArea({0.0f, 0.0f, size.x, size.y - pixels});
        safeArea->Apply();
    }

    void Frame(float dt = kFrame) {
        now += dt;
        time.BeginFrame(now);
        scheduler.RunUpdate();
        events->Update();
        scenes->Update(time.DeltaTime());
        engine::TweenRunner::Main().Update(time.DeltaTime(), time.UnscaledDeltaTime());
        scheduler.RunLateUpdate();
        scenes->LateUpdate(time.DeltaTime());
        scenes->EndOfFrame();
    }

    void Seconds(float seconds, float dt = kFrame) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            Frame(dt);
    }

    app::PlatformServices services;
    engine::SceneManager *scenes = nullptr;
    std::unique_ptr<engine::UiEventSystem> events;
    engine::Canvas *canvas = nullptr;
    engine::SafeArea *safeArea = nullptr;
    engine::Time time;
    engine::Scheduler scheduler{time, "Screens"};
    FakeNetwork network;
    double now = 0.0;
};

} // namespace screens_test
