// The barracks upgrade panel as a player sees it on the shipped main level:
// the barracks at level 3, its squad drawn into the panel by the preview
// camera, rendered offscreen into <build>/screens/barracks_panel.png, with
// probes on the preview, the rank stars and the power badge.

#include "game/screens/support/ScreenShot.h"
#include "game/screens/support/ShippedLevelShot.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
#include "game/buildings/upgrades/ProductionAdvanceCharacterData.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/ecs/GameEntity.h"
#include "game/screens/common/CollectionUiViews.h"
#include "game/screens/upgrades/UiBarracksUpgradeViewPresenter.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace shipped_test {
namespace {

using screens_test::Describe;
using screens_test::ScreenShot;
using screens_test::ShotFrame;
using screens_test::ShotRgb;

// Weighted mean in whole numbers. The weights add up to 100, so the result stays within the range
// of the channels, and the division drops the fraction. For 207, 231, 245 the sum is 22534, which
// gives 225.
int Brightness(ShotRgb c) {
    return (c.r * 30 + c.g * 59 + c.b * 11) / 100;
}

class BarracksShot : public ShippedLevelShot {
protected:
    // Hands back the level's scope, from which the test later resolves the presenter. It can be
    // null, so the caller checks it first.
    engine::Scope *BootLevel() { return StartLevelWith<game::UiBarracksUpgradeViewPresenter>(); }
};

TEST_F(BarracksShot, TheLevelThreeSquadStarsAndPowerOnThePanel) {
    engine::Scope *scope = BootLevel();
    ASSERT_NE(scope, nullptr);
    engine::SceneObject *object = services.scenes->ActiveScene()->Find("Building_Barracks");
    ASSERT_NE(object, nullptr);
    game::BuildingView &keep = *object->GetComponent<game::BuildingView>();
    // The barracks is built at level 1 and given a few frames before it goes up to level 3. The
    // row is read only after the second run of frames.
    keep.LevelUp(1);
    keep.Build();
    RunFrames(5);
    keep.LevelUp(3);
    RunFrames(20);
    game::GameEntity &entity = *keep.Entity();
    const auto *row = entity.productionAdvancedCharacter().Data->GetCurrentProductionAdvancedCharacterData();
    ASSERT_NE(row, nullptr);
    // The star check on the panel further down expects three, so this pins the shipped data first.
    // If the data changes, the test stops here and not at a puzzling pixel.
    ASSERT_EQ(row->StarsCount, 3);

    auto &panel = scope->Resolve<game::UiBarracksUpgradeViewPresenter>();
    panel.Open(entity, false);
    RunFrames(60);
    engine::UiEventSystem events(*services.scenes);
    const ShotFrame frame = ScreenShot::Take("barracks_panel", *services.scenes, events, *services.content);
    // Stops before any pixel is read from an empty frame.
    ASSERT_GT(frame.width, 0);
    game::UiBarracksUpgradeView &view = *panel.View();

    // Soldiers in the preview: many pixels away from the preview camera's backdrop.
    engine::SceneObject *preview = nullptr;
    // Looks only at the direct children of the frame and picks the preview out by its object name,
    // so renaming that object breaks the test at the assertion below.
    engine::Transform &frameUnits = view.frameUnits->GetTransform();
    for (int i = 0; i < frameUnits.ChildCount(); ++i) {
        if (frameUnits.GetChild(i).GameObject().Name() == "Preview")
            preview = &frameUnits.GetChild(i).GameObject();
    }
    ASSERT_NE(preview, nullptr);
    const engine::UiRect rect = ScreenShot::ScreenRectOf(*preview->GetComponent<engine::RectTransform>());
    const ShotRgb backdrop{207, 231, 245};
    int drawn = 0, total = 0;
    // Steps by two both ways, so about a quarter of the pixels are sampled. A 200 by 100 rectangle
    // gives 5000 samples.
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); y += 2) {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); x += 2) {
            ++total;
            drawn += ScreenShot::Near(frame.At({x, y}), backdrop, 24) ? 0 : 1;
        }
    }
    // Asks for more than one sample in twenty off the backdrop: of 5000 samples at least 251. An
    // empty rectangle fails too, as 0 is not greater than 0.
    EXPECT_GT(drawn * 20, total) << drawn << " of " << total << " preview pixels off the backdrop";

    // Three gold rank stars.
    const auto &stars = view.collectionStars->GetItems();
    ASSERT_EQ(stars.size(), 3u);
    for (game::UiView *star : stars) {
        // The tolerance of 60 is much wider than the 24 used for the backdrop, so shading on the
        // star does not fail the check.
        const ShotRgb gold = ScreenShot::ColourAt(frame, *star->GetComponent<engine::RectTransform>(), {0.5f, 0.4f});
        EXPECT_TRUE(ScreenShot::Near(gold, {255, 196, 46}, 60)) << "a rank star " << Describe(gold);
    }

    // The power reads bright on its dark badge.
    engine::RectTransform &power = *view.textSquadPower->GetComponent<engine::RectTransform>();
    const engine::UiRect badge = ScreenShot::ScreenRectOf(power);
    // The limits start the wrong way round so that the first pixel sets both. If the rectangle is
    // empty the difference stays at -255 and the check fails.
    int darkest = 255, brightest = 0;
    // Every pixel is read here, unlike in the preview, since thin strokes of text could fall
    // between samples.
    for (int y = static_cast<int>(badge.y); y < static_cast<int>(badge.y + badge.height); ++y) {
        for (int x = static_cast<int>(badge.x); x < static_cast<int>(badge.x + badge.width); ++x) {
            const int level = Brightness(frame.At({x, y}));
            darkest = std::min(darkest, level);
            brightest = std::max(brightest, level);
        }
    }
    // Compares the extremes with each other and not with fixed colours, so the badge and its text
    // may be restyled as long as the contrast holds.
    EXPECT_GT(brightest - darkest, 120) << "the power badge " << darkest << " to " << brightest;
    EXPECT_FALSE(view.textSquadPower->GetText().empty());
}

} // namespace
} // namespace shipped_test
