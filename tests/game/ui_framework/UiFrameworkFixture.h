/*
 * Gives derived tests a ready scene and the helpers to fill it. SetUp creates the scene, canvas
 * and bus subscriptions, so the Make helpers work only after it has run. A test then usually makes
 * a view, connects a presenter with Inject, adds the view and presenter streams with Watch and
 * moves time with Tick. Signals, streams and localisation calls are written to one shared journal,
 * so their relative order can be checked. TearDown finishes running tweens before it destroys the
 * scene they may touch.
 */
#pragma once
// A headless UI scene for the view/presenter tests: the UI and framework
// types registered, one scene with a canvas, a signal bus that journals the
// four UI signals, recording localisation doubles, and a hand-ticked clock
// that drives the scene and the main tween runner.

#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/ui_framework/ILocalizationProvider.h"
#include "game/ui_framework/ILocalizationSetter.h"
#include "game/ui_framework/UiFrameworkTypes.h"
#include "game/ui_framework/UiPresenter.h"
#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewCanvasGroup.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/camera/FeedbackPlayer.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Time.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ui_framework_test {

using namespace engine;
using namespace game;

using Journal = std::vector<std::string>;

// Accepts null, so that a signal without a view or feedback player still gives a readable journal
// entry.
inline std::string NameOf(const Component *component) {
    return component != nullptr ? component->Name() : std::string("none");
}

// A view with one button, as screens have.
class TestView : public UiView {
public:
    // Set by MakeView. It stays null on a view that is added by hand.
    ObjectRef<Button> button;

    static void RegisterType(TypeRegistry &registry) {
        registry.Type<TestView>("TestView").Base<UiView>().Field("button", &TestView::button);
    }
};

// Has no button member, so the button MakeView creates for it can be reached only through the
// scene.
class TestFadeView : public UiViewCanvasGroup {
public:
    static void RegisterType(TypeRegistry &registry) {
        registry.Type<TestFadeView>("TestFadeView").Base<UiViewCanvasGroup>();
    }
};

// Localises nothing. Each call becomes one journal entry with the method and the view's name,
// which lets a test see when localisation happened relative to signals.
class RecordingSetter final : public ILocalizationSetter {
public:
    explicit RecordingSetter(Journal &journal) : _journal(journal) {}
    void InitLocalizableProject(UiView *view) override { _journal.push_back("InitLocalizableProject " + NameOf(view)); }
    void InitLocalizable(UiView *view) override { _journal.push_back("InitLocalizable " + NameOf(view)); }
    void Remove(UiView *view) override { _journal.push_back("Remove " + NameOf(view)); }
    void Clear() override { _journal.push_back("Clear"); }

private:
    Journal &_journal;
};

// Texts are "<key>" followed by "|<arg>" per argument.
class RecordingLocalization final : public ILocalizationProvider {
public:
    Observable<std::string> OnChangeLanguage() const override { return _changes.AsObservable(); }
    std::string Get(const std::string &key, const std::vector<std::string> &args) override {
        std::string text = key;
        for (const std::string &arg : args)
            text += "|" + arg;
        return text;
    }
    // Every key counts as present, so tests with this double never take a path for missing keys.
    bool HasKey(const std::string &) override { return true; }
    std::string GetCurrentLanguage() override { return "English"; }
    std::vector<std::string> GetAvailableLanguages() override { return {"English"}; }
    // Only notifies the subscribers. GetCurrentLanguage goes on returning "English" whatever was
    // passed here.
    void ChangeLanguage(const std::string &language) override { _changes.OnNext(language); }
    std::string GetTime(int64_t) override { return {}; }
    void ChangeLocalization() override {}
    // The doubled backslash is C++ escaping: the string holds one backslash before each colon.
    std::string GetTimeFormatFull() override { return "hh\\:mm\\:ss"; }
    std::string GetTimeFormatHoursMinutes() override { return "hh\\:mm"; }
    std::string GetTimeFormatMinutesSeconds() override { return "mm\\:ss"; }

private:
    Subject<std::string> _changes;
};

class UiFrameworkFixture : public ::testing::Test {
protected:
    TypeRegistry registry;
    MemoryContentFiles files;
    // Refers to files and registry, which therefore have to be declared before it.
    Resources resources{files, registry};
    // Created in SetUp, once the types are registered, and held by pointer so that TearDown can
    // choose the order of destruction.
    std::unique_ptr<SceneManager> scenes;
    std::unique_ptr<UiEventSystem> events;
    // Borrowed from the scene, so it must not be used after TearDown has reset scenes.
    Canvas *canvas = nullptr;
    Time time;
    double realNow = 0.0;
    SignalBus bus;
    Journal journal;
    // Keeps a reference to the journal, so the journal has to be declared first.
    RecordingSetter setter{journal};
    RecordingLocalization localization;

    void SetUp() override {
        // The screen state is global. It is reset here and again in TearDown, so that no test
        // inherits another's settings.
        Screen::Reset();
        RegisterUiTypes(registry);
        RegisterUiFrameworkTypes(registry);
        TestView::RegisterType(registry);
        TestFadeView::RegisterType(registry);
        scenes = std::make_unique<SceneManager>(resources);
        scenes->CreateScene("ui");
        events = std::make_unique<UiEventSystem>(*scenes);
        canvas = &MakeCanvas("CanvasUI");
        // Starts the clock at zero, so that the first frame of Tick measures one step.
        time.BeginFrame(realNow);
        // Each signal is declared before its stream is subscribed to below.
        bus.Declare<SignalButtonClick>();
        bus.Declare<SignalShowView>();
        bus.Declare<SignalHideView>();
        bus.Declare<SignalPlayFeedback>();
        bus.GetStream<SignalButtonClick>().Subscribe(
            [this](const SignalButtonClick &s) { journal.push_back("SignalButtonClick " + NameOf(s.RectTransform)); });
        bus.GetStream<SignalShowView>().Subscribe(
            [this](const SignalShowView &s) { journal.push_back("SignalShowView " + NameOf(s.View)); });
        bus.GetStream<SignalHideView>().Subscribe(
            [this](const SignalHideView &s) { journal.push_back("SignalHideView " + NameOf(s.View)); });
        bus.GetStream<SignalPlayFeedback>().Subscribe(
            [this](const SignalPlayFeedback &s) { journal.push_back("SignalPlayFeedback " + NameOf(s.Feedback)); });
    }

    void TearDown() override {
        // Tweens of the main runner outlive a test; end them while what their callbacks touch still exists.
        time.SetTimeScale(1.0f);
        for (int i = 0; i < 4; ++i)
            UiViewExtensions::Runner().Update(100.0f, 100.0f);
        // The event system was built on the scene manager, so it goes first.
        events.reset();
        scenes.reset();
        Screen::Reset();
    }

    // Advances the clock by `seconds` in frames of `step` real seconds
    // (exact binary fractions keep frame sums exact).
    void Tick(double seconds, double step = 1.0 / 16.0) {
        // Rounded, not truncated, so that a quotient just below a whole number does not lose a
        // frame. With the default step, 0.5 s gives 0.5 / 0.0625 = 8 frames.
        const int frames = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i) {
            realNow += step;
            time.BeginFrame(realNow);
            scenes->Update(time.DeltaTime());
            // Receives both deltas, so tweens on unscaled time can keep moving when a test changes
            // the time scale.
            UiViewExtensions::Runner().Update(time.DeltaTime(), time.UnscaledDeltaTime());
            scenes->LateUpdate(time.DeltaTime());
            scenes->EndOfFrame();
        }
    }

    Canvas &MakeCanvas(const std::string &name) {
        SceneObject &object = scenes->CreateObject(name);
        object.SetTag(name);
        object.AddComponent<RectTransform>();
        Canvas &made = object.AddComponent<Canvas>();
        // Called last, when the canvas already has its RectTransform.
        made.Refresh();
        return made;
    }

    // Size and position are set after parenting, so nothing that parenting does to the transform
    // can overwrite them.
    RectTransform &MakeRect(SceneObject &parent, const std::string &name, glm::vec2 size = glm::vec2(100.0f),
                            glm::vec2 position = glm::vec2(0.0f)) {
        SceneObject &object = scenes->CreateObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        auto &rect = object.AddComponent<RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    Button &MakeButton(SceneObject &parent, const std::string &name, glm::vec2 position = glm::vec2(0.0f)) {
        RectTransform &rect = MakeRect(parent, name, glm::vec2(100.0f), position);
        rect.GameObject().AddComponent<Image>();
        return rect.GameObject().AddComponent<Button>();
    }

    // A view under the canvas with a button "<name>Button" and show and hide
    // feedback players "<name>ShowFx" / "<name>HideFx" when asked for.
    template <class V = TestView> V &MakeView(const std::string &name, bool withFeedbacks = false) {
        // The view measures 400 by 400 and its button 100 by 100, both with a zero anchored
        // position.
        RectTransform &rect = MakeRect(canvas->GameObject(), name, glm::vec2(400.0f));
        V &view = rect.GameObject().template AddComponent<V>();
        Button &button = MakeButton(rect.GameObject(), name + "Button");
        // Decided at compile time, because other view types need not have a button member and a
        // plain if would not compile for them.
        if constexpr (std::is_same_v<V, TestView>)
            view.button = &button;
        // Without players both references stay null, and the feedback signal is then journaled
        // with "none".
        if (withFeedbacks) {
            // The players are created without a parent, so hiding the view does not deactivate
            // them.
            view.feedbackShow = &scenes->CreateObject(name + "ShowFx").AddComponent<FeedbackPlayer>();
            view.feedbackHide = &scenes->CreateObject(name + "HideFx").AddComponent<FeedbackPlayer>();
        }
        return view;
    }

    // Sets the four base fields, as the presenter's registration does.
    template <class P, class V> void Inject(P &presenter, V &view) {
        // Has to run before the presenter is asked to do anything with its view.
        presenter.Construct(view, localization, setter, bus);
    }

    // Journals the view's and the presenter's streams.
    template <class P> void Watch(UiView &view, P &presenter) {
        // Bus signals are journaled from SetUp on and need no call here. The subscriptions are not
        // kept, so they cannot be ended singly, and a second call for the same pair would write
        // each entry twice.
        view.OnShow().Subscribe([this](UiView *v) { journal.push_back("view OnShow " + NameOf(v)); });
        view.OnHide().Subscribe([this](UiView *v) { journal.push_back("view OnHide " + NameOf(v)); });
        presenter.OnShow().Subscribe([this](UiPresenter<> *) { journal.push_back("presenter OnShow"); });
        presenter.OnHide().Subscribe([this](UiPresenter<> *) { journal.push_back("presenter OnHide"); });
    }
};

// The simplest screen presenter.
class TestPresenter : public UiPresenter<TestView> {};
// Adds nothing to the base, so tests see plain UiPresenter behaviour over a view derived from
// UiViewCanvasGroup.
class TestFadePresenter : public UiPresenter<TestFadeView> {};

} // namespace ui_framework_test
