/*
 * Checks that a controller hands the views under a canvas to a localization setter, and that the
 * shipped scene can be composed. The first two tests build a small hierarchy by hand and compare
 * what a recording setter received with an expected list. The last one loads the real scene, finds
 * its installer and builds it in a child of the application scope.
 */
#include "AppScopeFixture.h"

#include "game/core/composition/UIDevelopSceneInstaller.h"
#include "game/core/composition/UiDevelopSceneController.h"
#include "game/screens/console/UiDebugResourcesView.h"
#include "game/ui_framework/ILocalizationSetter.h"
#include "game/ui_framework/UiView.h"

#include "engine/ui/Canvas.h"

namespace {

class TestView final : public game::UiView {};
class DerivedDebugView final : public game::UiDebugResourcesView {};

// Keeps the views in call order, so a test can compare both which views arrived and when. The
// other three calls leave no trace.
class RecordingSetter final : public game::ILocalizationSetter {
public:
    void InitLocalizableProject(game::UiView *) override {}
    void InitLocalizable(game::UiView *view) override { views.push_back(view); }
    void Remove(game::UiView *) override {}
    void Clear() override {}
    std::vector<game::UiView *> views;
};

// A canvas with views in a small hierarchy: a hidden branch, the debug
// panel, a type derived from it, and a plain view inside that one.
class UiDevelopSceneController : public ::testing::Test {
protected:
    void SetUp() override {
        scenes.CreateScene("ui_develop");
        canvasObject = &scenes.CreateObject("CanvasUI");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
    }
    // The object is parented before the view is added, so the component is created already in its
    // final place.
    template <class View> View &AddView(const char *name, engine::SceneObject &parent) {
        engine::SceneObject &object = scenes.CreateObject(name);
        object.GetTransform().SetParent(&parent.GetTransform());
        return object.AddComponent<View>();
    }

    // Declaration order matters: resources refers to files and types, and scenes refers to
    // resources, so each must be built before its user and outlive it.
    engine::MemoryContentFiles files;
    engine::TypeRegistry types;
    engine::Resources resources{files, types};
    engine::SceneManager scenes{resources};
    engine::SceneObject *canvasObject = nullptr;
    engine::Canvas *canvas = nullptr;
};

TEST_F(UiDevelopSceneController, LocalisesEveryViewButTheDebugPanelsInHierarchyOrder) {
    auto &a = AddView<TestView>("A", *canvasObject);
    auto &e = AddView<TestView>("E", a.GameObject());
    auto &hidden = AddView<TestView>("Hidden", *canvasObject);
    auto &insideHidden = AddView<TestView>("InsideHidden", hidden.GameObject());
    // Switching the branch off must not drop it: both Hidden and InsideHidden are still expected.
    hidden.GameObject().SetActive(false);
    auto &debug = AddView<game::UiDebugResourcesView>("Debug", *canvasObject);
    auto &derived = AddView<DerivedDebugView>("Derived", *canvasObject);
    // The exclusion is per view, not per branch: Derived is skipped, yet the plain view below it
    // is expected.
    auto &insideDerived = AddView<TestView>("InsideDerived", derived.GameObject());
    AddView<TestView>("Elsewhere", scenes.CreateObject("OtherRoot"));

    RecordingSetter setter;
    game::UiDevelopSceneController controller(canvas, setter);
    controller.Initialize();
    // Depth first, so E, the child of A, comes before Hidden, the sibling of A. Elsewhere hangs
    // from another root and is absent.
    const std::vector<game::UiView *> expected = {&a, &e, &hidden, &insideHidden, &insideDerived};
    EXPECT_EQ(setter.views, expected);
    (void)debug;
}

TEST_F(UiDevelopSceneController, AMissingCanvasIsLoggedAndNothingHappens) {
    RecordingSetter setter;
    game::UiDevelopSceneController controller(nullptr, setter);
    engine::LogCapture capture;
    controller.Initialize();
    EXPECT_TRUE(setter.views.empty());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
}

class UiDevelopScene : public composition_test::AppScopeFixture {};

TEST_F(UiDevelopScene, TheShippedSceneBuildsItsScopeOverTheApplicationScope) {
    ASSERT_NO_FATAL_FAILURE(ComposeAndBuild());
    auto load = scenes.LoadScene(game::UIDevelopSceneInstaller::SceneName, engine::LoadSceneMode::Additive);
    // The limit of 20 frames turns a load that never finishes into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 20 && !load->IsDone(); ++i)
        RunFrame();
    ASSERT_TRUE(load->IsDone());
    ASSERT_FALSE(load->HasFailed());
    auto *sceneInstaller = scenes.FindObjectOfType<game::UIDevelopSceneInstaller>(true);
    ASSERT_NE(sceneInstaller, nullptr);
    ASSERT_NE(sceneInstaller->canvas.Get(), nullptr);
    // Capturing starts after the load, so the count covers the installing, building and resolving
    // below.
    engine::LogCapture capture;
    std::unique_ptr<engine::Scope> child = scope.CreateChild("UIDevelopScene");
    child->Install(*sceneInstaller);
    EXPECT_TRUE(child->Build());
    EXPECT_NE(child->TryResolve<game::UiDevelopSceneController>(), nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
    EXPECT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();
    child->Dispose();
}

} // namespace
