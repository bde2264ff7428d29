// The marker controller over its two templates: style by arrow type, the
// template's local placement under the root, the indicators bound to the
// renderer and shown or hidden together, and a missing template.

#include "MissionsFixture.h"

#include "game/guidance/missions/TargetCameraFactory.h"

#include "engine/kernel/Log.h"

#include <gmock/gmock.h>

namespace missions_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TargetIndicatorsControllerTest : public MissionsFixture {
protected:
    // Each call makes another object named "Goal", so two calls in one test give two separate
    // roots. The default position has different values on all three axes, so a swapped or lost
    // coordinate shows up.
    engine::Transform &Root(glm::vec3 at = glm::vec3(3.0f, 0.0f, 4.0f)) {
        engine::SceneObject &root = scenes->CreateObject("Goal");
        root.GetTransform().SetPosition(at);
        return root.GetTransform();
    }
};

TEST_F(TargetIndicatorsControllerTest, ArrowTypeChoosesTheStyleUnderTheRootWithTheTemplatesPlacement) {
    engine::Transform &root = Root();
    game::TargetIndicatorBase *tutorial = markers->CreateIndicatorByArrowType(game::MissionArrowType::Tutorial, root);
    game::TargetIndicatorBase *common = markers->CreateIndicatorByArrowType(game::MissionArrowType::Common, root);
    ASSERT_NE(dynamic_cast<game::TargetIndicatorView *>(tutorial), nullptr);
    ASSERT_NE(dynamic_cast<game::TargetIndicatorUnlockView *>(common), nullptr);
    // ElementsAre also checks the order, so the tutorial marker, made first, has to be listed
    // first.
    EXPECT_THAT(LiveMarkers(), ElementsAre("tutorial under Goal", "common under Goal"));
    // The template stands 2 above its origin: so does the marker above the root.
    const glm::vec3 at = common->GetTransform().Position();
    // The root at (3, 0, 4) plus the template's local offset of (0, 2, 0) gives (3, 2, 4).
    EXPECT_NEAR(at.x, 3.0f, 1e-4f);
    EXPECT_NEAR(at.y, 2.0f, 1e-4f);
    EXPECT_NEAR(at.z, 4.0f, 1e-4f);
    // One indicator for each of the two markers. The count is taken before the None request, which
    // makes no marker and logs a message instead.
    EXPECT_EQ(renderer->Count(), 2u);
    EXPECT_EQ(markers->CreateIndicatorByArrowType(game::MissionArrowType::None, root), nullptr);
    EXPECT_TRUE(log.Contains("arrowType"));
}

TEST_F(TargetIndicatorsControllerTest, ShowAndHideReachEveryIndicatorOfTheMarker) {
    game::TargetIndicatorUnlockView *marker = markers->CreateIndicatorCommon(Root());
    ASSERT_NE(marker, nullptr);
    engine::SceneObject &part = scenes->CreateObject("Second arrow");
    part.GetTransform().SetParent(&marker->GetTransform(), false);
    auto &second = part.AddComponent<engine::ScreenEdgeIndicator>();
    // The second indicator was attached after the controller had made the marker, so Init is run
    // again to bind it. It must then know exactly one renderer.
    marker->Init(*renderer);
    const auto indicators = marker->GameObject().GetComponentsInChildren<engine::ScreenEdgeIndicator>(true);
    // The template's own indicator and the added one. Stopping here on a wrong count keeps the
    // loops below from passing over an empty list.
    ASSERT_EQ(indicators.size(), 2u);
    EXPECT_EQ(second.Renderers().size(), 1u);

    // Hidden first and then shown, so both changes are seen on both indicators.
    marker->Show(false);
    for (const engine::ScreenEdgeIndicator *indicator : indicators)
        EXPECT_FALSE(indicator->IsShown());
    marker->Show(true);
    for (const engine::ScreenEdgeIndicator *indicator : indicators)
        EXPECT_TRUE(indicator->IsShown());
}

TEST_F(TargetIndicatorsControllerTest, AMarkerUnderAMovingObjectFollowsIt) {
    engine::Transform &root = Root();
    game::TargetIndicatorView *marker = markers->CreateIndicator(root);
    ASSERT_NE(marker, nullptr);
    // The root moves after the marker is made. Its new height of 1 plus the template's offset of 2
    // puts the marker at 3.
    root.SetPosition({-7.0f, 1.0f, 0.0f});
    EXPECT_NEAR(marker->GetTransform().Position().x, -7.0f, 1e-4f);
    EXPECT_NEAR(marker->GetTransform().Position().y, 3.0f, 1e-4f);
}

TEST_F(TargetIndicatorsControllerTest, AMissingOrBrokenTemplateIsLoggedOnceAndMakesNothing) {
    struct Row {
        const char *name;
        bool hasTemplate;
        const char *logged;
    };
    // The first row gives the factory no template at all; the second gives it one whose object
    // lacks the marker component. Each has its own message.
    for (const Row &row : {Row{"missing", false, "TargetIndicatorView"},
                           Row{"without the marker component", true, "holds no TargetIndicatorView"}}) {
        SCOPED_TRACE(row.name);
        // Built for both rows but handed over only in the second. The factory gets a raw pointer,
        // so the template is declared first and outlives it.
        auto broken = std::make_unique<engine::Template>(std::make_unique<engine::SceneObject>("Empty"));
        game::TargetIndicatorView::Factory factory(row.hasTemplate ? broken.get() : nullptr, *scenes, scope);
        game::TargetIndicatorsController controller(&factory, commonFactory.get(), renderer);
        // Cleared for each row, after the setup, so the count of one error belongs to this single
        // request.
        log.Clear();
        EXPECT_EQ(controller.CreateIndicator(Root()), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(row.logged));
    }
    // Here the factories themselves are null, which must also end in one logged error and a null
    // marker.
    game::TargetIndicatorsController withoutFactories(nullptr, nullptr, nullptr);
    log.Clear();
    EXPECT_EQ(withoutFactories.CreateIndicatorCommon(Root()), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // None of the three refused requests may leave a half-made marker in the scene.
    EXPECT_THAT(LiveMarkers(), IsEmpty());
}

TEST_F(TargetIndicatorsControllerTest, CameraTargetFactoryMakesACopyOfItsTemplateEachTime) {
    registry.Type<game::TargetCameraView>("TargetCameraView");
    auto original = std::make_unique<engine::SceneObject>("TargetCamera");
    original->AddComponent<game::TargetCameraView>();
    // The template takes over the object, so the local pointer is empty from here on.
    engine::Template cameraTemplate(std::move(original));
    game::TargetCameraView::Factory factory(&cameraTemplate, *scenes, scope);
    game::TargetCameraFactory cameraTargets(&factory);
    game::TargetCameraView *first = cameraTargets.Create();
    game::TargetCameraView *second = cameraTargets.Create();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    // A default-constructed factory has no source to copy from and returns null.
    EXPECT_EQ(game::TargetCameraFactory().Create(), nullptr);
}

} // namespace
} // namespace missions_test
