#include "game/screens/common/UiStarsView.h"

#include "game/screens/support/ScreensFixture.h"

#include "game/screens/common/UiTemplatePaths.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace screens_test {
namespace {

class UiStarsViewTest : public ScreensFixture, public ::testing::Test {
protected:
    void SetUp() override {
        stars = PlaceView<game::UiStarsView>(game::ui_templates::StarsView);
        ASSERT_NE(stars, nullptr);
        ASSERT_EQ(stars->starsAnimators.size(), 3u);
    }

    std::vector<bool> Lit() const {
        std::vector<bool> lit;
        for (const auto &star : stars->starsAnimators)
            lit.push_back(star->GameObject().ActiveSelf());
        return lit;
    }
    engine::Animator &Star(size_t i) const { return *stars->starsAnimators[i]; }
    engine::Animator *Slot(size_t i) const {
        return Star(i).GetTransform().Parent()->GameObject().GetComponent<engine::Animator>();
    }

    game::UiStarsView *stars = nullptr;
};

TEST_F(UiStarsViewTest, ZeroOrANegativeCountHidesAllAndSchedulesNothing) {
    stars->SetStarsCount(2, false);
    for (int count : {0, -1}) {
        stars->SetStarsCount(count, true);
        EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false})) << count;
        Seconds(2.0f);
        EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false})) << count;
    }
}

TEST_F(UiStarsViewTest, WithoutAnimationAllStarsComeAtOnceWithTheirSlotsStill) {
    stars->SetStarsCount(5, false);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true})) << "only the row's three";
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Star(i).LastTrigger(), "") << i;
        ASSERT_NE(Slot(i), nullptr);
        EXPECT_FALSE(Slot(i)->Enabled()) << i;
        EXPECT_EQ(Star(i).GetTransform().Parent()->LocalScale(), glm::vec3(1.0f));
    }
}

TEST_F(UiStarsViewTest, WithAnimationStarsLightEveryHalfSecondOfUnscaledTime) {
    time.SetTimeScale(0.0f);
    stars->SetStarsCount(3, true);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false})) << "the first at 0";
    EXPECT_EQ(Star(0).LastTrigger(), "starActivate");
    EXPECT_TRUE(Slot(0)->Enabled());
    Seconds(0.375f, 0.125f);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false}));
    Seconds(0.125f, 0.125f);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false})) << "the second at 0.5 s";
    Seconds(0.5f, 0.125f);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true})) << "the third at 1.0 s";
    EXPECT_EQ(Star(2).LastTrigger(), "starActivate");
}

TEST_F(UiStarsViewTest, ANewCountReplacesTheLightsStillPending) {
    stars->SetStarsCount(3, true);
    stars->SetStarsCount(1, false);
    Seconds(1.5f, 0.125f);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false}));
}

TEST_F(UiStarsViewTest, NextStarLightsOneStarClampedToTheRow) {
    stars->HideAllStars();
    stars->SetNextStarsActive(0);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false})) << "below 1: nothing";
    stars->SetNextStarsActive(2);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, true, false}));
    stars->SetNextStarsActive(7);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, true, true})) << "above the row: the last";
    EXPECT_EQ(Star(2).LastTrigger(), "starActivate");
}

} // namespace
} // namespace screens_test
