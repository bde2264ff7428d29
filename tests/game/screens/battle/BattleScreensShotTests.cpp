// The battle screens as a player sees them, rendered offscreen into
// <build>/screens/: the result screen after a three-star win with three
// reward tiles, the island caption with two stars and the countdown, the
// ballista HUD with three bombs and a resting attack button, and the start
// panel over the shipped main level; probes on the colours and the texts.

#include "game/screens/battle/BattleScreensFixture.h"
#include "game/screens/support/ScreenShot.h"
#include "game/screens/support/ShippedLevelShot.h"

#include "game/screens/battle/UiBallistaViewPresenter.h"
#include "game/screens/battle/UiBattleActivateViewPresenter.h"
#include "game/screens/battle/UiLevelNumberViewPresenter.h"
#include "game/screens/battle/UiVictoryViewPresenter.h"
#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/common/UiStarsView.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace battle_screens_test {
namespace {

using screens_test::Describe;
using screens_test::ScreenShot;
using screens_test::ShotFrame;
using screens_test::ShotRgb;

// Dereferences the lookup without a check, so it may be used only on objects that carry a
// RectTransform.
engine::RectTransform &RectOf(const engine::Component &component) {
    return *component.GameObject().GetComponent<engine::RectTransform>();
}

// The tolerance of 60 around one gold leaves room for shading across a star, while a dark empty
// slot stays far outside it.
bool IsGold(ShotRgb c) {
    return ScreenShot::Near(c, {255, 196, 46}, 60);
}
// Bounds each channel on its own: (200, 60, 50) passes, but an orange such as (255, 140, 0) fails
// on green.
bool IsRed(ShotRgb c) {
    return c.r > 170 && c.g < 100 && c.b < 100;
}

// Uses EXPECT, so a loop over many labels goes on after a failure and reports each unreadable one
// by its name and text.
void ExpectReadable(const ShotFrame &frame, engine::Text &label, const std::string &what) {
    const float contrast = ScreenShot::TextContrast(frame, label);
    EXPECT_GE(contrast, 3.0f) << what << " \"" << label.GetText() << "\"";
}

class BattleScreensShot : public BattleScreensFixture {
protected:
    // Skipping here also skips the test body, so a machine that can't open an offscreen window
    // reports a skip, not a failure. The scene is built only after that check.
    void SetUp() override {
        std::string error;
        if (!ScreenShot::Available(error))
            GTEST_SKIP() << "no offscreen window: " << error;
        ScreenShot::BuildLitBox(*scenes);
    }
    // ASSERT needs a function that returns void, so an empty frame is only recorded here. That is
    // why each caller asserts the width again before it reads pixels.
    ShotFrame Take(const std::string &name) {
        ShotFrame frame = ScreenShot::Take(name, *scenes, *events, *services.content);
        EXPECT_GT(frame.width, 0);
        return frame;
    }
};

// Follows a win from the progress double to the drawn tiles, then samples the stars, icons and
// double button and measures the contrast of the labels.
TEST_F(BattleScreensShot, TheResultScreenAfterAThreeStarWinWithThreeRewardTiles) {
    sdk::OfflineSettings settings;
    settings.initFrames = 0;
    settings.rewardedAvailable = true;
    // The SDK is reached through static calls, so these settings go in before the screen opens and
    // are reset at the end to keep them from the next test.
    sdk::Vexolt::Reset(settings).init({"abcdefg"});
    sceneController.isTravelLevel = true;
    progress.stars = 3;
    // Merged with the reward these give Wood 40, Stone 25, Gold 120 and Xp 30. Only three tiles
    // are expected below, so the experience must not get one.
    progress.collected = {Amount("Gold", 120), Amount("Xp", 30)};
    progress.reward = {Amount("Wood", 40), Amount("Stone", 25)};
    playerService.levelSpan = 100;
    playerService.differenceXp = 30;
    auto *view = PlaceView<game::UiVictoryView>("Ui/Views/UiVictoryView");
    ASSERT_NE(view, nullptr);
    // The reward button needs its own Construct call, made before the presenter starts and opens
    // the view.
    view->buttonReward->Construct(Config(), scheduler, network);
    Start<game::UiVictoryViewPresenter>(*view, battle, progress, purse, playerService, Config(), characters, ads,
                                        sceneController, load, missions, preferences, nullptr)
        .Open();
    // Gives the opening three seconds to play, so the samples read the stars and tiles as they
    // finally stand.
    Seconds(3.0f);
    const ShotFrame frame = Take("battle_result");
    ASSERT_GT(frame.width, 0);

    for (const auto &star : view->starsView->starsAnimators) {
        const ShotRgb c = ScreenShot::ColourAt(frame, RectOf(*star), {0.5f, 0.45f});
        EXPECT_TRUE(IsGold(c)) << "a star " << Describe(c);
    }
    const auto &tiles = view->collectionUiDefeatResourceItem->GetItems();
    ASSERT_EQ(tiles.size(), 3u);
    // Pairs each tile with its expected id and a colour test, in the order of the merged list.
    // Wood must lean to red over green and blue, stone must have nearly equal channels, and gold
    // must be bright in red and green but low in blue. The size check above keeps the index within
    // this table.
    struct Icon {
        const char *id;
        std::function<bool(ShotRgb)> looks;
    } icons[] = {{"Wood", [](ShotRgb c) { return c.r > 120 && c.r > c.g + 20 && c.g > c.b; }},
                 {"Stone", [](ShotRgb c) { return std::abs(c.r - c.g) < 30 && std::abs(c.g - c.b) < 30 && c.r > 90; }},
                 {"Gold", [](ShotRgb c) { return c.r > 200 && c.g > 140 && c.b < 110; }}};
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->currencyAmount->Id(), icons[i].id);
        const ShotRgb c = ScreenShot::ColourAt(frame, RectOf(*tiles[i]->currencyView->icon), {0.5f, 0.55f});
        EXPECT_TRUE(icons[i].looks(c)) << icons[i].id << "'s icon " << Describe(c);
        ExpectReadable(frame, *tiles[i]->currencyView->textAmount, std::string(icons[i].id) + "'s amount");
    }
    engine::Button &doubled = *view->buttonReward->Button.Get();
    // Sampled away from the middle of the button. The green range of 101 to 189 separates orange
    // from the red of IsRed, which needs green below 100.
    const ShotRgb orange = ScreenShot::ColourAt(frame, RectOf(doubled), {0.8f, 0.3f});
    EXPECT_TRUE(orange.r > 200 && orange.g > 100 && orange.g < 190 && orange.b < 90)
        << "the double button " << Describe(orange);
    for (engine::Text *label : view->GameObject().GetComponentsInChildren<engine::Text>(false))
        ExpectReadable(frame, *label, label->GameObject().Name());
    sdk::Vexolt::Reset({});
}

// Builds the caption by hand instead of through Start, so the test itself must call Construct,
// Initialize and Dispose, in that order.
TEST_F(BattleScreensShot, TheIslandCaptionWithTwoStarsAndTheCountdown) {
    sceneController.isTravelLevel = true;
    sceneController.lastLevelIndex = 1;
    auto *view = PlaceView<game::UiLevelNumberView>("Ui/Views/UiLevelNumberView");
    ASSERT_NE(view, nullptr);
    game::UiLevelNumberViewPresenter caption(sceneController, &progress);
    Languages languages;
    caption.Construct(*view, languages, setter, bus);
    caption.Initialize();
    // Stars arrive one at a time through the stream, while progress.stars stays 0; the two lit
    // slots therefore come from these events.
    progress.starsCount.OnNext(1);
    progress.starsCount.OnNext(2);
    caption.ShowDefeatTimer(5.0f);
    // The shot is taken 1.5 seconds into a countdown of 5, while the number is still showing.
    Seconds(1.5f);
    const ShotFrame frame = Take("battle_caption");
    ASSERT_GT(frame.width, 0);

    const auto &stars = view->starsView->starsAnimators;
    for (size_t i = 0; i < 2; ++i) {
        const ShotRgb c = ScreenShot::ColourAt(frame, RectOf(*stars[i]), {0.5f, 0.45f});
        EXPECT_TRUE(IsGold(c)) << "star " << i + 1 << " " << Describe(c);
    }
    const ShotRgb dark = ScreenShot::ColourAt(frame, RectOf(*stars[2]), {0.5f, 0.45f});
    EXPECT_FALSE(IsGold(dark)) << "the third slot stays dark " << Describe(dark);
    // Digits are thin and change with time, so one sample point could miss them. The label's whole
    // area is scanned at every second pixel both ways, about a quarter of its pixels, so more than
    // 40 hits means roughly 160 red ones.
    const engine::UiRect number = ScreenShot::ScreenRectOf(RectOf(*view->textDefeatTimer));
    int red = 0;
    for (int y = static_cast<int>(number.y); y < static_cast<int>(number.y + number.height); y += 2)
        for (int x = static_cast<int>(number.x); x < static_cast<int>(number.x + number.width); x += 2)
            red += IsRed(frame.At({x, y})) ? 1 : 0;
    EXPECT_GT(red, 40) << "the countdown " << view->textDefeatTimer->GetText() << " is drawn red";
    ExpectReadable(frame, *view->textLevel, "the caption");
    ExpectReadable(frame, *view->textDefeatTimer, "the countdown");
    // Must run before the scope ends: languages is declared after caption and so is destroyed
    // first, while the caption was constructed with a reference to it.
    caption.Dispose();
}

// Drives the HUD through its presenter's own methods, with no battle behind it, and then checks
// the bombs, the button and its label.
TEST_F(BattleScreensShot, TheBallistaHudWithThreeBombsAndARestingAttackButton) {
    auto *view = PlaceView<game::UiBallistaView>("Ui/Views/UiBallistaView");
    ASSERT_NE(view, nullptr);
    auto &hud = Start<game::UiBallistaViewPresenter>(*view);
    hud.ShowPanel();
    hud.SetBulletStorage(3);
    hud.ShowAttackButton(true, false);
    hud.SetInteractableAttackButton(false);
    Seconds(0.5f);
    const ShotFrame frame = Take("battle_ballista");
    ASSERT_GT(frame.width, 0);

    const auto &bombs = view->collectionAmmoBombItem->GetItems();
    ASSERT_EQ(bombs.size(), 3u);
    for (game::UiAmmoBombItem *bomb : bombs) {
        // The point lies slightly off the middle of the bomb, and each channel must stay below 90,
        // so a bright or strongly tinted icon fails.
        const ShotRgb c = ScreenShot::ColourAt(frame, RectOf(*bomb), {0.45f, 0.4f});
        EXPECT_TRUE(c.r < 90 && c.g < 90 && c.b < 90) << "a bomb " << Describe(c);
    }
    // Asks for a lead of 60 over green and blue instead of full brightness: a dull (160, 80, 80)
    // passes here though IsRed would refuse it, which suits a button at rest.
    const ShotRgb button = ScreenShot::ColourAt(frame, RectOf(*view->buttonAttack), {0.5f, 0.88f});
    EXPECT_TRUE(button.r > 100 && button.r > button.g + 60 && button.r > button.b + 60)
        << "the attack button " << Describe(button);
    engine::Text &label = *view->textButtonAttack;
    // The label is expected in colorTextInteractable while the button can't be pressed. The next
    // check ties that colour to grey by keeping red and blue within 0.05 of each other.
    EXPECT_EQ(label.color, view->colorTextInteractable);
    EXPECT_LT(std::abs(label.color.r - label.color.b), 0.05f) << "grey";
    ExpectReadable(frame, label, "the resting attack label");
}

} // namespace
} // namespace battle_screens_test

namespace shipped_test {
namespace {

using screens_test::Describe;
using screens_test::ScreenShot;
using screens_test::ShotFrame;
using screens_test::ShotRgb;

// Adds nothing to its base; it gives these tests a suite name of their own.
class StartPanelShot : public ShippedLevelShot {};

TEST_F(StartPanelShot, TheBattleButtonOverTheShippedMainLevel) {
    engine::Scope *scope = StartLevelWith<game::UiBattleActivateViewPresenter>();
    ASSERT_NE(scope, nullptr);
    RunFrames(240); // the camera introduction
    // Taken from the level's scope, so the test opens the presenter that was set up with the level
    // and builds no separate one.
    auto &panel = scope->Resolve<game::UiBattleActivateViewPresenter>();
    panel.Open(nullptr, false);
    RunFrames(60);
    engine::UiEventSystem events(*services.scenes);
    const ShotFrame frame = ScreenShot::Take("battle_start_panel", *services.scenes, events, *services.content);
    ASSERT_GT(frame.width, 0);
    game::UiBattleActivateView &view = *panel.View();
    engine::Button &battle = *view.buttonBattleActivateBattle;
    // The bounds equal those of IsRed, written out because that helper sits in the unnamed
    // namespace of battle_screens_test.
    const ShotRgb red =
        ScreenShot::ColourAt(frame, *battle.GameObject().GetComponent<engine::RectTransform>(), {0.9f, 0.75f});
    EXPECT_TRUE(red.r > 170 && red.g < 100 && red.b < 100) << "the battle button " << Describe(red);
    engine::Text &label = *battle.GameObject().FindChild("Label")->GetComponent<engine::Text>();
    EXPECT_GE(ScreenShot::TextContrast(frame, label), 3.0f) << label.GetText();
    // The level is drawn behind: many colours above the panel, not one flat backdrop.
    std::set<int> colours;
    // Samples 35 rows by 34 columns, 1190 points in all, from the area above the panel.
    for (int y = 400; y < 1100; y += 20)
        for (int x = 20; x < 700; x += 20) {
            const ShotRgb c = frame.At({x, y});
            // Each channel falls into one of 8 steps of 32, and the weights 64, 8 and 1 give each
            // combination its own number: (200, 100, 40) becomes 6, 3, 1 and so 409. Slight
            // shading mostly stays in one group, so a flat backdrop would give about one and fail
            // the check for 8.
            colours.insert((c.r / 32) * 64 + (c.g / 32) * 8 + c.b / 32);
        }
    EXPECT_GE(colours.size(), 8u) << "colour groups behind the panel";
}

} // namespace
} // namespace shipped_test
