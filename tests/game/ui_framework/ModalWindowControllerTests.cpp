/*
 * Drives the modal window controller against a real scene and the shipped content: a window opened
 * through it must land under the canvas, fade in, close from either of its buttons and switch the
 * canvas off once the last window is gone. SetUp builds types, bus, scene, canvas and scope, and
 * the controller last, since it is instantiated from the scope. Tests call Open, click a button of
 * the returned window and then step Frames, because a closed window goes away only when frames
 * run. TearDown ends what is left on the shared tween runner before the controller and the scope
 * go.
 */
#include "game/core/services/UiNotificationOk.h"
#include "game/core/signals/AppSignals.h"
#include "game/ui_framework/ModalWindowController.h"
#include "game/ui_framework/UiFrameworkTypes.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "platform/DirectoryContentFiles.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using game::UiNotificationOk;

// The application scope's part of the modal service: the shipped window
// template, a modal canvas with one fixed child, and a scope whose scheduler
// the frames run.
class ModalWindowControllerTest : public ::testing::Test {
protected:
    // Types are registered first because Resources works with this registry when the window
    // template is loaded further down.
    void SetUp() override {
        engine::RegisterUiTypes(types);
        game::RegisterUiFrameworkTypes(types);
        UiNotificationOk::RegisterType(types);
        game::DeclareAppSignals(bus);
        bus.GetStream<game::SignalButtonClick>().Subscribe(
            [this](const game::SignalButtonClick &click) { clicks.push_back(click.RectTransform); });
        scenes.CreateScene("ProjectContext");
        canvasObject = &scenes.CreateObject("CanvasModalUi");
        canvasObject->AddComponent<engine::RectTransform>();
        canvas = &canvasObject->AddComponent<engine::Canvas>();
        // This child is there before any window, so the child count with nothing open is 1, not 0.
        scenes.CreateObject("Blocker").GetTransform().SetParent(&canvasObject->GetTransform(), false);

        const auto *prefab = resources.Load<engine::Template>("Prefabs/Ui/UiNotificationOk");
        // A fatal failure here ends SetUp. GoogleTest then skips the test body but still runs
        // TearDown, where resetting a null modal does nothing.
        ASSERT_NE(prefab, nullptr);
        scope.Bind<engine::SignalBus>().FromInstance(&bus);
        scope.Bind<UiNotificationOk::Factory>().FromMethod(
            [this, prefab](engine::Scope &) { return std::make_unique<UiNotificationOk::Factory>(scenes, prefab); });
        ASSERT_TRUE(scope.Build());
        modal = scope.Instantiate<game::ModalWindowController, engine::SignalBus>(
            engine::ObjectRef<engine::Canvas>(canvas));
        ASSERT_NE(modal, nullptr);
    }
    void TearDown() override {
        // The runner is shared beyond this fixture, so tweens left over from one test would run on
        // into the next. Four steps of 100 s each carry them past their end while the scene
        // objects still exist.
        for (int i = 0; i < 4; ++i)
            game::UiViewExtensions::Runner().Update(100.0f, 100.0f);
        modal.reset();
        scope.Dispose();
    }

    // One pass runs the scope's scheduler, the scene update, the tweens, the late update and the
    // end of the frame, in that order. Destroyed objects are gone only after that last step, so a
    // test that checks for a closed window needs at least one frame.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // 1/64 is an exact binary fraction, so the sum carries no rounding error: 40 frames
            // move the clock by exactly 0.625 s.
            realNow += 1.0 / 64.0;
            time.BeginFrame(realNow);
            scope.GetScheduler().RunUpdate();
            scenes.Update(time.DeltaTime());
            game::UiViewExtensions::Runner().Update(time.DeltaTime(), time.UnscaledDeltaTime());
            scenes.LateUpdate(time.DeltaTime());
            scenes.EndOfFrame();
        }
    }
    // The controller hands back a more general pointer, and the cast gives tests access to the
    // window's own buttons and text. The empty default handler stands for a window opened without
    // one.
    UiNotificationOk &Open(const std::string &text, std::function<void()> handler = {}) {
        auto *window = dynamic_cast<UiNotificationOk *>(modal->UiNotificationOk(text, std::move(handler)));
        EXPECT_NE(window, nullptr);
        return *window;
    }
    bool IsCanvasActive() const { return canvasObject->ActiveSelf(); }

    // Order matters: resources refers to files and types, scenes to resources, and scope to time.
    // Members are destroyed in reverse, so each one goes before what it refers to.
    engine::TypeRegistry types;
    engine::DirectoryContentFiles files{CASTLE_CONTENT_DIR};
    engine::Resources resources{files, types};
    engine::SceneManager scenes{resources};
    engine::Time time;
    double realNow = 0.0;
    engine::Scope scope{"ProjectContext", time};
    engine::SignalBus bus;
    // Filled by the subscription made in SetUp. The pointers are compared for identity only.
    std::vector<engine::RectTransform *> clicks;
    engine::SceneObject *canvasObject = nullptr;
    engine::Canvas *canvas = nullptr;
    std::unique_ptr<game::ModalWindowController> modal;
};

// SetUp never switches the canvas off itself, so the inactive state has to come from creating the
// controller.
TEST_F(ModalWindowControllerTest, TheCanvasIsInactiveAtStart) {
    EXPECT_FALSE(IsCanvasActive());
    EXPECT_EQ(canvasObject->ChildCount(), 1u);
}

TEST_F(ModalWindowControllerTest, AWindowOpensOnTheCanvasWithItsTextAndFadesIn) {
    UiNotificationOk &window = Open("Not enough gold");
    EXPECT_TRUE(IsCanvasActive());
    EXPECT_EQ(window.GetTransform().Parent(), &canvasObject->GetTransform());
    auto *rect = window.GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Putting the window under the canvas must leave no offset, extra size or scale on its root.
    EXPECT_EQ(rect->SizeDelta(), glm::vec2(0.0f));
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(0.0f));
    EXPECT_EQ(window.GetTransform().LocalScale(), glm::vec3(1.0f));
    ASSERT_NE(window.textDescription.Get(), nullptr);
    EXPECT_EQ(window.textDescription->GetText(), "Not enough gold");
    ASSERT_NE(window.CanvasGroup.Get(), nullptr);
    EXPECT_EQ(window.CanvasGroup->alpha, 0.0f) << "the fade starts from transparent";
    Frames(40); // 0.6 s: past the 0.5 s fade
    EXPECT_FLOAT_EQ(window.CanvasGroup->alpha, 1.0f);
}

TEST_F(ModalWindowControllerTest, ClosingTheOnlyWindowDeactivatesTheCanvasShortlyAfter) {
    UiNotificationOk &window = Open("Purchase failed");
    // Taken before the click, because the plain window reference is no longer usable once the
    // frame has ended. The ObjectRef can still be asked whether its object is gone.
    engine::ObjectRef<engine::SceneObject> object(window.GameObject());
    ASSERT_TRUE(window.buttonOk->Click());
    EXPECT_TRUE(IsCanvasActive()) << "the window is only gone at the end of the frame";
    Frames(2);
    EXPECT_TRUE(object.IsNone());
    EXPECT_FALSE(IsCanvasActive());
    EXPECT_EQ(canvasObject->ChildCount(), 1u);
}

// The canvas may go inactive only with the last window. Three frames pass after the first close,
// so a delayed switch-off would show up while the second window is still open.
TEST_F(ModalWindowControllerTest, ClosingOneOfTwoWindowsLeavesTheCanvasActive) {
    UiNotificationOk &first = Open("first");
    UiNotificationOk &second = Open("second");
    ASSERT_TRUE(first.buttonOk->Click());
    Frames(3);
    EXPECT_TRUE(IsCanvasActive());
    ASSERT_TRUE(second.buttonCloseBg->Click());
    Frames(2);
    EXPECT_FALSE(IsCanvasActive());
}

TEST_F(ModalWindowControllerTest, OkAndBackgroundEachCloseAndRunTheHandlerOncePerClick) {
    struct Row {
        const char *name;
        // A pointer to member, so that one loop can click a different button of a fresh window in
        // each row.
        engine::ObjectRef<engine::Button> UiNotificationOk::*button;
        bool hasHandler;
    };
    const Row rows[] = {
        {"OK", &UiNotificationOk::buttonOk, true},
        {"background", &UiNotificationOk::buttonCloseBg, true},
        {"OK without a handler", &UiNotificationOk::buttonOk, false},
        {"background without a handler", &UiNotificationOk::buttonCloseBg, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        int closed = 0;
        UiNotificationOk &window =
            Open(row.name, row.hasHandler ? std::function<void()>([&] { ++closed; }) : std::function<void()>());
        engine::ObjectRef<engine::SceneObject> object(window.GameObject());
        ASSERT_TRUE((window.*row.button)->Click());
        EXPECT_EQ(closed, row.hasHandler ? 1 : 0);
        Frames(2);
        EXPECT_TRUE(object.IsNone());
        // Checked again after the frames, so that a second run of the handler while the window is
        // being destroyed would be noticed.
        EXPECT_EQ(closed, row.hasHandler ? 1 : 0) << "the handler runs once per click";
        EXPECT_FALSE(IsCanvasActive());
    }
}

// No frame runs between the two clicks, so the background button still exists and still reports
// its click although OK has already been pressed. The expected list also fixes the order of the
// signals.
TEST_F(ModalWindowControllerTest, TheWindowsButtonsFireTheClickSignal) {
    UiNotificationOk &window = Open("with sound");
    engine::RectTransform *okRect = window.buttonOk->GameObject().GetComponent<engine::RectTransform>();
    engine::RectTransform *bgRect = window.buttonCloseBg->GameObject().GetComponent<engine::RectTransform>();
    ASSERT_TRUE(window.buttonOk->Click());
    ASSERT_TRUE(window.buttonCloseBg->Click());
    EXPECT_EQ(clicks, (std::vector<engine::RectTransform *>{okRect, bgRect}));
}

TEST_F(ModalWindowControllerTest, WithoutAWindowTemplateNothingOpensAndTheCanvasStaysInactive) {
    // Declared before the controller that uses it, so it outlives that controller.
    UiNotificationOk::Factory none(scenes, nullptr);
    game::ModalWindowController broken(bus, engine::ObjectRef<engine::Canvas>(canvas));
    // Called by hand with the empty factory, so the working one bound in SetUp plays no part for
    // this controller.
    broken.Construct(none, scope);
    // Capturing starts after construction, so the error counted below comes from the attempt to
    // open a window.
    engine::LogCapture log;
    EXPECT_EQ(broken.UiNotificationOk("lost", {}), nullptr);
    EXPECT_FALSE(IsCanvasActive());
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
}

} // namespace
