// The indicators as a player sees them over the level: the hurt leader's bar
// on a lit box, a damage number rising beside it, a picked-up resource's
// number and the stack-full marker,
// placed through the box camera's real projection and the shipped settings.

#include "game/screens/hud/UiCharactersIndicatorViewPresenter.h"

#include "game/screens/hud/HudFixture.h"
#include "game/screens/hud/IndicatorFakes.h"
#include "game/screens/support/ScreenShot.h"

#include "game/config/tables/GameConfig.h"
#include "game/core/providers/CameraProvider.h"
#include "game/core/signals/LevelSignals.h"
#include "game/screens/common/UiPalette.h"
#include "game/screens/common/UiTemplatePaths.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace screens_test {
namespace {

ShotRgb Rgb(game::UiRgb c) {
    return {c.r, c.g, c.b};
}

// Maps channels from 0..1 to 0..255. The cast truncates, so the added half rounds to the nearest
// step: 0.5 gives 127.5 + 0.5 = 128, where the bare cast would give 127. Values outside 0..1 are
// not clamped.
ShotRgb Rgb(const engine::Color &c) {
    return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
            static_cast<int>(c.b * 255.0f + 0.5f)};
}

class IndicatorsShot : public HudFixture, public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!ScreenShot::Available(error))
            GTEST_SKIP() << "no offscreen window: " << error;
        ScreenShot::BuildLitBox(*scenes);
        // Created after the lit box, because the indicators are projected through that box's
        // camera.
        camera = std::make_unique<game::CameraProvider>(*scenes);
        money.Define("Gold").SetIcon(
            services.resources->Load<engine::Sprite>(game::ui_templates::SpriteFolder + std::string("CurrencyGold")));
        money.Make();
        money.Load();
        view = PlaceView<game::UiCharactersIndicatorView>(game::ui_templates::CharactersIndicatorView,
                                                          &canvas->GetTransform());
        ASSERT_NE(view, nullptr);
        // Started before anything is announced or fired below, so that the presenter is subscribed
        // when the leader and the signals arrive.
        presenter = &Start<game::UiCharactersIndicatorViewPresenter>(*view, *services.gameConfig, *camera, characters,
                                                                     *money.controller);
        // The leader in front of the box, hurt to 60 %.
        engine::SceneObject &leaderObject = scenes->CreateObject("Leader");
        leaderObject.GetTransform().SetPosition({0.0f, 0.35f, 0.8f});
        // Starts the leader at 100 of 100 health. He is announced in that state and hurt
        // afterwards, so the bar gets its 60 through a change of health, as it would in play.
        leader.BecomeLeader(leaderObject);
        // Set before `created` fires, so that a listener asking for the main player already gets
        // this unit.
        characters.leader = &leader;
        characters.created.OnNext(&leader);
        leader.Health.SetValue(60.0f);
        engine::SceneObject &stack = scenes->CreateObject("Stack");
        stack.GetTransform().SetPosition({0.9f, 1.2f, 0.8f});
        presenter->ShowMaxStackIndicator(stack.GetTransform());
        // Fired before the damage signal on purpose: the test finds the pick-up at the front of
        // the collection and the damage number at its back. It is also older, having run for 0.4 s
        // in all when the picture is taken, against 0.05 s for the damage number.
        bus.Fire(game::SignalShowResourceIndicator{money.Amount("Gold", 15), glm::vec3(0.3f, -0.6f, 0.8f)});
        Tick(0.35f);
        game::HitData hit;
        hit.DamageData.Damage = 12.0f;
        bus.Fire(game::SignalShowSingleDamageIndicator{hit, glm::vec3(-1.4f, 0.3f, 0.8f)});
        Tick(0.05f);
    }

    void Tick(float seconds) {
        // Rounded to the nearest whole frame, because a quotient such as 2.9999 would otherwise
        // lose one. With frames of 1/60 s, 0.35 s is 21 frames and 0.05 s is 3.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Frame();
            // Driven by hand after each frame, so that the indicators follow the positions that
            // frame left behind.
            presenter->LateTick();
        }
    }

    currency_test::CurrencyFixture money;
    // A pointer because the provider can only be made in SetUp, once the lit box is in the scene.
    std::unique_ptr<game::CameraProvider> camera;
    FakeCharacters characters;
    Unit leader;
    game::UiCharactersIndicatorView *view = nullptr;
    game::UiCharactersIndicatorViewPresenter *presenter = nullptr;
};

TEST_F(IndicatorsShot, TheLeadersBarTheDamageNumberAndTheMarkerReadWell) {
    const ShotFrame frame = ScreenShot::Take("hud_indicators", *scenes, *events, *services.content);
    ASSERT_EQ(frame.width, ScreenShot::kWidth);

    // Looked up by unit; the checks that follow stop the test before a missing or hidden bar is
    // measured.
    game::UiHealthBarIndicatorView *bar = presenter->CharacterBar(leader);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->GameObject().ActiveSelf()) << "a hurt leader shows his bar";
    EXPECT_FLOAT_EQ(bar->slider->Value(), 0.6f);
    auto &track = *bar->slider->GetComponent<engine::RectTransform>();
    // The fill ends at 60 % of the track, so a probe at 30 % lands on the leader's colour and the
    // one at 80 % further down on the bare track.
    const ShotRgb fill = ScreenShot::ColourAt(frame, track, {0.3f, 0.45f});
    EXPECT_TRUE(ScreenShot::Near(fill, Rgb(services.gameConfig->PlayerColor()), 40))
        << "the leader's green at 30 % of the bar " << Describe(fill);
    const ShotRgb empty = ScreenShot::ColourAt(frame, track, {0.8f, 0.5f});
    EXPECT_TRUE(ScreenShot::Near(empty, Rgb(game::palette::ShadowInk), 40))
        << "the dark track at 80 % " << Describe(empty);
    EXPECT_EQ(bar->TextHealth->text, "60");
    EXPECT_GE(ScreenShot::TextContrast(frame, *bar->TextHealth), 3.0f) << "the health on the bar";

    // Both numbers must still be alive; with just one left, front and back would be the same item
    // and the checks below would read the wrong text.
    ASSERT_EQ(view->collectionUiResourceIndicator->Count(), 2);
    game::UiResourceIndicatorView *number = view->collectionUiResourceIndicator->GetItems().back();
    EXPECT_EQ(number->textCount->text, "-12");
    // Compared with the text's own colour and not with the picture, where glyph edges blend into
    // the background; that allows a tolerance of 8 instead of the 40 used for probes.
    EXPECT_TRUE(ScreenShot::Near(Rgb(number->textCount->color), Rgb(game::palette::RingWhite), 8));
    EXPECT_GE(ScreenShot::TextContrast(frame, *number->textCount), 4.5f) << "the damage number";

    game::UiResourceIndicatorView *pickUp = view->collectionUiResourceIndicator->GetItems().front();
    // A picked-up amount carries no sign, unlike the damage number, which is written with a minus.
    EXPECT_EQ(pickUp->textCount->text, "15");
    const ShotRgb coin =
        ScreenShot::ColourAt(frame, *pickUp->imageIcon->GetComponent<engine::RectTransform>(), {0.5f, 0.16f});
    EXPECT_TRUE(ScreenShot::Near(coin, Rgb(game::palette::StarGold), 40)) << "the picked-up gold " << Describe(coin);
    EXPECT_GE(ScreenShot::TextContrast(frame, *pickUp->textCount), 4.5f) << "the picked-up amount";

    game::UiMaxStackIndicatorView *marker = presenter->StackIndicator();
    ASSERT_NE(marker, nullptr);
    auto &pill = *marker->GetComponent<engine::RectTransform>();
    // A tenth of the way in from the left, so that the probe reads the pill and not its caption.
    const ShotRgb orange = ScreenShot::ColourAt(frame, pill, {0.1f, 0.5f});
    EXPECT_TRUE(ScreenShot::Near(orange, Rgb(game::palette::OfferOrange), 40)) << "the MAX pill " << Describe(orange);
    EXPECT_GE(ScreenShot::TextContrast(frame, *marker->TextMaxStack), 3.0f) << "MAX on its pill";
}

} // namespace
} // namespace screens_test
