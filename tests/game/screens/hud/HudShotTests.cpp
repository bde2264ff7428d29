// The level's overlay as a player sees it on a phone with a tall cut-out:
// the top bar (level badge over the experience bar, resource pills), a
// caption hint in the upper third and the joystick overlay, over a lit box.

#include "game/screens/hud/UiCastleProgressViewPresenter.h"
#include "game/screens/hud/UiHintsViewPresenter.h"
#include "game/screens/hud/UiJoystickTutorialViewPresenter.h"
#include "game/screens/hud/UiPlayerResourcesViewPresenter.h"

#include "game/screens/hud/HudFixture.h"
#include "game/screens/support/ScreenShot.h"

#include "game/config/tables/UiSettings.h"
#include "game/screens/common/UiPalette.h"
#include "game/screens/common/UiTemplatePaths.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace screens_test {
namespace {

// Turns a palette colour into the type the picture probes return, so that the two can be compared.
ShotRgb Rgb(game::UiRgb c) {
    return {c.r, c.g, c.b};
}

// Builds the whole overlay in SetUp and leaves the test body to read it. HudFixture brings the
// scene and the fakes, and ::testing::Test makes the class usable with TEST_F.
class HudShot : public HudFixture, public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A machine that can't open an offscreen window skips the test instead of failing it.
        // GTEST_SKIP returns from SetUp, so nothing below is built and the test body does not run.
        if (!ScreenShot::Available(error))
            GTEST_SKIP() << "no offscreen window: " << error;
        // Set before the views are placed, so that they are laid out around the 96 px cut-out from
        // the start.
        SetTopInset(96.0f);
        ScreenShot::BuildLitBox(*scenes);
        BuildTopBar();
        BuildOverlays();
        // Lets what was started above play on before the picture is taken. The test still reads
        // the hint afterwards, so this time has to stay shorter than the hint's stay on screen.
        Seconds(1.2f);
    }

    const engine::Sprite *SpriteOf(const std::string &name) {
        return services.resources->Load<engine::Sprite>(game::ui_templates::SpriteFolder + name);
    }

    void BuildTopBar() {
        money.Define("Gold", R"({"isImportant": true, "startValue": 1250})").SetIcon(SpriteOf("CurrencyGold"));
        money.Define("Ticket", R"({"isImportant": true, "startValue": 3})").SetIcon(SpriteOf("CurrencyTicket"));
        // Wood and Stone lack the isImportant flag that Gold and Ticket carry, and Stone has no
        // start value either, so the bar is given a mix of currencies.
        money.Define("Wood", R"({"startValue": 40})").SetIcon(SpriteOf("CurrencyWood"));
        money.Define("Stone").SetIcon(SpriteOf("CurrencyStone"));
        // The currencies are defined before this call, and the controller it leaves in `money` is
        // what the resources presenter takes below.
        money.Make();
        // As the installer places them: under the canvas, each with its own safe area.
        resourcesView =
            PlaceView<game::UiPlayerResourcesView>(game::ui_templates::PlayerResourcesView, &canvas->GetTransform());
        progressView =
            PlaceView<game::UiCastleProgressView>(game::ui_templates::CastleProgressView, &canvas->GetTransform());
        // Start takes the views by reference, so a template that failed to load has to stop the
        // build here.
        ASSERT_TRUE(resourcesView && progressView);
        resources = &Start<game::UiPlayerResourcesViewPresenter>(*resourcesView, *money.controller, sceneController);
        // Loaded after the presenter has started, so that the start amounts reach one that is
        // already listening.
        money.Load();
        std::vector<std::string> errors;
        config.ReadJson(R"({"type": "GameConfig", "fields": {"playerMaxLevel": 20}})", "GameConfig.json", errors);
        // Set before the progress presenter starts, so level 3 is there for its first reading; it
        // lies well under the maximum of 20.
        playerService.player.level.SetValue(3);
        Start<game::UiCastleProgressViewPresenter>(*progressView, config, sceneController, playerService);
        // Sent after Start, when the presenter's subscription is in place. 35 of 100 is what the
        // test later reads as a slider value of 0.35.
        playerService.xpUpdate.OnNext({35, 100});
    }

    void BuildOverlays() {
        hintsView = PlaceView<game::UiHintsView>(game::ui_templates::HintsView, &canvas->GetTransform());
        joystickView =
            PlaceView<game::UiJoystickTutorialView>(game::ui_templates::JoystickTutorialView, &canvas->GetTransform());
        ASSERT_TRUE(hintsView && joystickView);
        auto &hints = Start<game::UiHintsViewPresenter>(*hintsView, &settings, &scheduler);
        auto &joystick = Start<game::UiJoystickTutorialViewPresenter>(*joystickView, nullptr, scheduler);
        joystick.ActivateScreenHelp({});
        // Written straight into the view after the overlay is activated, so that the contrast
        // check has a known text to measure.
        joystickView->text->SetText("Drag to move");
        // After the overlay: another screen opening closes a shown hint.
        Frame();
        hints.ShowSimpleHint("Walk into the glowing zone");
    }

    currency_test::CurrencyFixture money;
    game::GameConfig config;
    game::UiSettings settings;
    game::UiPlayerResourcesView *resourcesView = nullptr;
    game::UiCastleProgressView *progressView = nullptr;
    game::UiPlayerResourcesViewPresenter *resources = nullptr;
    game::UiHintsView *hintsView = nullptr;
    game::UiJoystickTutorialView *joystickView = nullptr;
};

TEST_F(HudShot, TheTopBarClearsTheCutOutAndTheOverlaysReadWell) {
    // Colours come from this picture but rectangles from the live scene, so no frame may run
    // between taking it and the last probe, or the two would drift apart.
    const ShotFrame frame = ScreenShot::Take("hud_top_bar", *scenes, *events, *services.content);
    ASSERT_EQ(frame.width, ScreenShot::kWidth);

    // Every node of the top bar clears the 96 px cut-out.
    for (game::UiView *view : {static_cast<game::UiView *>(resourcesView), static_cast<game::UiView *>(progressView)}) {
        for (engine::RectTransform *node : view->GameObject().GetComponentsInChildren<engine::RectTransform>()) {
            // Only the contents are checked: the view's own rectangle and the Safe node are left
            // out, and inactive nodes are not on the screen.
            if (node == view->GetComponent<engine::RectTransform>() || !node->GameObject().ActiveInHierarchy() ||
                node->GameObject().Name() == "Safe")
                continue;
            EXPECT_TRUE(ScreenShot::InsideSafeArea(*node)) << node->GameObject().Name() << " under the cut-out";
        }
    }

    // `at` throws when there is no Gold item, which fails the test here rather than at a later use
    // of the pointer.
    game::UiResourceItemView *gold = resources->GetResourceItems().at("Gold");
    const ShotRgb coin =
        ScreenShot::ColourAt(frame, *gold->imageIcon->GetComponent<engine::RectTransform>(), {0.5f, 0.16f});
    EXPECT_TRUE(ScreenShot::Near(coin, Rgb(game::palette::StarGold), 40)) << "the gold icon " << Describe(coin);
    // 1250 is 1.25 thousand, and the expected text shows that the short form does not round it up
    // to 1.3K.
    EXPECT_EQ(gold->textAmount->text, "1.2K");
    EXPECT_GE(ScreenShot::TextContrast(frame, *gold->textAmount), 3.0f) << "the gold amount on its pill";

    auto &badge = *progressView->levelRoot->GameObject().GetComponent<engine::RectTransform>();
    const ShotRgb shield = ScreenShot::ColourAt(frame, badge, {0.5f, 0.25f});
    EXPECT_TRUE(ScreenShot::Near(shield, Rgb(game::palette::HeaderBlue), 40)) << "the level badge " << Describe(shield);
    EXPECT_GE(ScreenShot::TextContrast(frame, *progressView->textLevel), 3.0f) << "the level number";
    EXPECT_FLOAT_EQ(progressView->slider->Value(), 0.35f);
    EXPECT_GE(ScreenShot::TextContrast(frame, *progressView->textProgress), 3.0f) << "35/100 on the bar";

    auto &banner = *hintsView->hintSimpleNotificationView->GetComponent<engine::RectTransform>();
    const ShotRgb cream = ScreenShot::ColourAt(frame, banner, {0.03f, 0.5f}); // left of the caption
    EXPECT_TRUE(ScreenShot::Near(cream, Rgb(game::palette::PanelCream), 30))
        << "the caption banner " << Describe(cream);
    const engine::UiRect bannerBox = ScreenShot::ScreenRectOf(banner);
    // Screen y grows upwards here, so the banner's centre has to lie above two thirds of the
    // height: at 1280 px, above about 853.
    EXPECT_GT(bannerBox.y + bannerBox.height / 2.0f, ScreenShot::kHeight * 2.0f / 3.0f) << "in the upper third";
    EXPECT_GE(ScreenShot::TextContrast(frame, *hintsView->hintSimpleNotificationView->textCaption), 4.5f);

    auto &ring = *joystickView->GameObject().FindChild("Safe/Body/Ring")->GetComponent<engine::RectTransform>();
    const engine::UiRect ringBox = ScreenShot::ScreenRectOf(ring);
    // The probe has to hit the ring's stroke, not the middle of the box. (64 - 54) / 128 is about
    // 0.078, so it sits 8 % in from the left edge at half height: on a box 256 px wide, 20 px in.
    const ShotRgb onRing =
        frame.At({ringBox.x + ringBox.width * (64.0f - 54.0f) / 128.0f, ringBox.y + ringBox.height / 2.0f});
    EXPECT_TRUE(ScreenShot::Near(onRing, Rgb(game::palette::RingWhite), 50))
        << "the joystick ring " << Describe(onRing);
    EXPECT_GE(ScreenShot::TextContrast(frame, *joystickView->text), 4.5f) << "the help text";
}

} // namespace
} // namespace screens_test
