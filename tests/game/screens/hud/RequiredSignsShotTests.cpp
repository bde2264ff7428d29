// The locked buildings' signs on the shipped main level of a new profile, as
// a player sees them: each sign on screen faces the camera squarely enough to
// keep its proportions (a sign near the bottom of the screen is looked at
// from steeply above), and its caption reads well.

#include "game/screens/support/ScreenShot.h"
#include "game/screens/support/ShippedLevelShot.h"
#include "game/screens/support/ShotLabels.h"

#include "game/battle/IBattleController.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"

#include <string>

namespace shipped_test {
namespace {

using screens_test::ScreenShot;
using screens_test::ShotFrame;

const screens_test::ShotRgb kPanel{255, 243, 214};

class RequiredSignsShot : public ShippedLevelShot {};

TEST_F(RequiredSignsShot, SignsOnScreenKeepTheirShapeAndReadWell) {
    ASSERT_NE(StartPreparedLevel<game::IBattleController>(30), nullptr);
    engine::UiEventSystem events(*services.scenes);
    const ShotFrame frame = ScreenShot::Take("required_signs", *services.scenes, events, *services.content);
    ASSERT_GT(frame.width, 0);

    int seen = 0;
    {
        for (engine::Canvas *canvas : services.scenes->ActiveScene()->FindObjectsOfType<engine::Canvas>()) {
            engine::SceneObject &sign = canvas->GameObject();
            if (sign.Name() != "RequiredSign")
                continue;
            engine::Transform *panel = sign.GetTransform().Find("Panel");
            ASSERT_NE(panel, nullptr);
            auto &rect = *panel->GameObject().GetComponent<engine::RectTransform>();
            const engine::UiRect onScreen = ScreenShot::ScreenRectOf(rect);
            const bool wholeOnScreen = onScreen.x >= 0 && onScreen.y >= 0 &&
                                       onScreen.x + onScreen.width <= ScreenShot::kWidth &&
                                       onScreen.y + onScreen.height <= ScreenShot::kHeight;
            if (!wholeOnScreen || onScreen.width <= 0)
                continue;
            // A sign under the top bar is covered by it, as it should be: only uncovered ones are read.
            if (!ScreenShot::Near(ScreenShot::ColourAt(frame, rect, {0.5f, 0.15f}), kPanel, 30))
                continue;
            ++seen;
            const std::string name = sign.GetTransform().Parent()->GameObject().Name();
            const float drawn = onScreen.height / onScreen.width;
            const float designed = rect.SizeDelta().y / rect.SizeDelta().x;
            EXPECT_GT(drawn, designed * 0.75f) << name << "'s sign is squashed to " << drawn << " of its width";
            screens_test::ExpectLabelsReadWell(frame, sign);
        }
    }
    EXPECT_GE(seen, 1) << "a new profile sees at least one locked building's sign";
}

} // namespace
} // namespace shipped_test
