// The islands map as a player sees it: the shipped map table and islands,
// opened at castle 1 with three stars saved for castle 0, rendered offscreen
// into <build>/screens/map_islands.png, with probes on the stars, the
// attack marker, the lock above and the attack button.

#include "game/screens/map/MapFixture.h"
#include "game/screens/support/ScreenShot.h"

#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace map_test {
namespace {

using screens_test::Describe;
using screens_test::ScreenShot;
using screens_test::ShotFrame;
using screens_test::ShotRgb;

engine::RectTransform &RectOf(engine::SceneObject &object) {
    return *object.GetComponent<engine::RectTransform>();
}

engine::SceneObject &Child(engine::SceneObject &parent, const std::string &name) {
    engine::Transform &transform = parent.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        if (transform.GetChild(i).GameObject().Name() == name)
            return transform.GetChild(i).GameObject();
    }
    throw std::runtime_error(parent.Name() + " has no child " + name);
}

class MapShot : public MapFixture {
protected:
    void SetUp() override {
        std::string error;
        if (!ScreenShot::Available(error))
            GTEST_SKIP() << "no offscreen window: " << error;
    }
};

TEST_F(MapShot, CastleOneOfTheShippedMapWithStarsMarkerLockAndTheAttackButton) {
    gameData->CompleteLevelStarsCount->Set(0, 3);
    sceneController.currentLevelIndex = 1;
    StartPanel().Open();
    Seconds(1.0f);
    const ShotFrame frame = ScreenShot::Take("map_islands", *scenes, *events, *services.content);
    ASSERT_GT(frame.width, 0);

    // The middle star over castle 0 is lit gold.
    game::UiMapCastleView &first = CastleAt(0);
    ASSERT_TRUE(StarsShown(first));
    engine::SceneObject &star = first.uiStarsView->starsAnimators[1]->GameObject();
    const ShotRgb gold = ScreenShot::ColourAt(frame, RectOf(star), {0.5f, 0.45f});
    EXPECT_TRUE(ScreenShot::Near(gold, {255, 196, 46}, 60)) << "castle 0's star " << Describe(gold);

    // The attack marker over castle 1 is red.
    game::UiMapCastleView &current = CastleAt(1);
    ASSERT_TRUE(MarkerShown(current));
    engine::SceneObject &back = Child(current.uiMapAttackView->GameObject(), "Back");
    const ShotRgb red = ScreenShot::ColourAt(frame, RectOf(back), {0.5f, 0.15f});
    EXPECT_TRUE(red.r > 180 && red.g < 110 && red.b < 110) << "the attack marker " << Describe(red);

    // The lock over castle 2 is grey.
    engine::SceneObject &lock = Child(Visual(CastleAt(2)).rootLocked.Get()->GetTransform().GameObject(), "Lock");
    const ShotRgb grey = ScreenShot::ColourAt(frame, RectOf(lock), {0.3f, 0.3f}); // the body, left of the keyhole
    EXPECT_TRUE(ScreenShot::Near(grey, {164, 164, 164}, 40)) << "castle 2's lock " << Describe(grey);

    // The attack button is green.
    const ShotRgb green = ScreenShot::ColourAt(
        frame, *panelView->buttonBattleActivateMap->GetComponent<engine::RectTransform>(), {0.12f, 0.3f});
    EXPECT_TRUE(green.g > 140 && green.r < 120 && green.b < 120) << "the attack button " << Describe(green);
}

} // namespace
} // namespace map_test
