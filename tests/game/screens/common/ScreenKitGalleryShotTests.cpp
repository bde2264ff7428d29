// The screen kit as a player sees it: a world-space counter half filled over
// a lit box, a reward button idle and one waiting, a star row with two of
// three lit and the loading clouds, in one 720 × 1280 frame.

#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/ButtonSmart.h"
#include "game/screens/common/UiBuildingMarketCapacityView.h"
#include "game/screens/common/UiCurrencyConverterView.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/common/UiLoadingClouds.h"
#include "game/screens/common/UiLoadingView.h"
#include "game/screens/common/UiPalette.h"
#include "game/screens/common/UiStarsView.h"
#include "game/ui_framework/ExtensionsUi.h"

#include "game/screens/support/ScreenShot.h"
#include "game/screens/support/ScreensFixture.h"

#include "game/screens/common/UiTemplatePaths.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include "sdk/vexolt/Vexolt.h"

#include <gtest/gtest.h>

namespace screens_test {
namespace {

// Keeps the 0 to 255 channels, the scale on which the captured pixels are compared.
ShotRgb Rgb(game::UiRgb c) {
    return {c.r, c.g, c.b};
}

// Scales the channels to the engine's 0 to 1 range, so 0xff becomes 1.0 and 51 becomes 0.2. Alpha
// is fixed at opaque.
engine::Color ColorOf(game::UiRgb c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
}

// Builds the whole scene in SetUp, so the test only has to play, take one frame and sample it. The
// helpers below also serve ScreenKitParts, which lays out its own panel.
class ScreenKitGallery : public ScreensFixture, public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // Without a window there is nothing to draw into. The skip leaves SetUp at once and the
        // test body does not run, so the view pointers that are still null are not used.
        if (!ScreenShot::Available(error))
            GTEST_SKIP() << "no offscreen window: " << error;
        sdk::OfflineSettings settings;
        settings.initFrames = 0;
        // With no ad on offer, the press in Play has to start a wait and cannot act at once.
        settings.rewardedAvailable = false;
        sdk::Vexolt::Reset(settings).init({"abcdefg"});
        SetTopInset(60.0f);
        // A fatal assertion inside either builder returns from that builder alone. GoogleTest
        // still skips the test body afterwards, so a half-built scene is not judged.
        BuildWorld();
        BuildPanel();
    }
    void TearDown() override { sdk::Vexolt::Reset({}); }

    // A null parent leaves the object at the root of the scene.
    engine::SceneObject &Object(const std::string &name, engine::Transform *parent) {
        engine::SceneObject &object = scenes->CreateObject(name);
        if (parent != nullptr)
            object.GetTransform().SetParent(parent, false);
        return object;
    }

    // Both anchors are the same point, so nothing stretches with the parent: `size` is the rect's
    // real size and `position` its offset from that point.
    engine::RectTransform &Rect(const std::string &name, engine::Transform &parent, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size) {
        engine::SceneObject &object = Object(name, &parent);
        auto &rect = object.AddComponent<engine::RectTransform>();
        rect.SetAnchors(anchor, anchor);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return rect;
    }

    // Adds the image to the rect's own object, so a rect takes one call. The name is looked up
    // under Ui/Sprites, and `sliced` is meant for sprites with a border that are drawn larger than
    // their art.
    engine::Image &Sprite(engine::RectTransform &rect, const std::string &sprite, game::UiRgb colour, bool sliced) {
        auto &image = rect.GameObject().AddComponent<engine::Image>();
        image.sprite = services.resources->Load<engine::Sprite>("Ui/Sprites/" + sprite);
        image.color = ColorOf(colour);
        image.type = sliced ? engine::ImageType::Sliced : engine::ImageType::Simple;
        return image;
    }

    // The text component belongs to the scene object. The returned reference, and the pointers
    // kept in `labels`, are good only as long as that object lives.
    engine::Text &Label(engine::RectTransform &rect, const std::string &text, int size, game::UiRgb colour) {
        auto &label = rect.GameObject().AddComponent<engine::Text>();
        label.text = text;
        label.font = services.resources->Load<engine::FontAsset>("Fonts/Bold");
        label.fontSize = size;
        label.alignment = engine::TextAnchor::MiddleCenter;
        label.color = ColorOf(colour);
        return label;
    }

    // A camera over a lit box on a lawn, and a world-space canvas above the box.
    void BuildWorld() {
        engine::SceneObject &cameraObject = Object("Camera", nullptr);
        cameraObject.SetTag(engine::Camera::kMainCameraTag);
        auto &camera = cameraObject.AddComponent<engine::Camera>();
        camera.SetBackgroundColor({0.56f, 0.8f, 0.96f, 1.0f});
        camera.SetFieldOfView(50.0f);
        cameraObject.GetTransform().SetPosition({0.0f, 4.2f, -10.0f});
        // Tilted 26 degrees down from a height of 4.2, the view axis meets the ground about 8.6
        // units ahead, near z = -1.4. The box stands behind that point and so appears above the
        // middle of the frame, clear of the panel that fills the lower part.
        cameraObject.GetTransform().SetEulerAngles({26.0f, 0.0f, 0.0f});

        engine::SceneObject &sun = Object("Sun", nullptr);
        sun.AddComponent<engine::Light>().color = {1.0f, 0.96f, 0.88f, 1.0f};
        sun.GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});

        engine::SceneObject &lawn = Object("Lawn", nullptr);
        lawn.AddComponent<engine::MeshRenderer>().color = {0.45f, 0.72f, 0.35f, 1.0f};
        lawn.GetTransform().SetLocalScale({30.0f, 0.2f, 30.0f});
        // Half the lawn's thickness of 0.2 lies below this position, so its top is at y = 0. The
        // box, 1.6 high and centred at 0.8, stands right on it.
        lawn.GetTransform().SetPosition({0.0f, -0.1f, 0.0f});
        engine::SceneObject &box = Object("Storehouse", nullptr);
        box.AddComponent<engine::MeshRenderer>().color = {0.8f, 0.56f, 0.34f, 1.0f};
        box.GetTransform().SetLocalScale({2.4f, 1.6f, 2.4f});
        box.GetTransform().SetPosition({0.0f, 0.8f, 2.0f});

        engine::SceneObject &worldCanvas = Object("CanvasWorld", nullptr);
        worldCanvas.AddComponent<engine::RectTransform>().SetSizeDelta({500.0f, 160.0f});
        auto &canvas = worldCanvas.AddComponent<engine::Canvas>();
        canvas.renderMode = engine::CanvasRenderMode::WorldSpace;
        canvas.worldCamera = &cameraObject;
        worldCanvas.GetTransform().SetPosition({0.0f, 2.5f, 1.2f});
        // Brings the 500 by 160 canvas down to 3.0 by 0.96 world units. Centred at y = 2.5 its
        // lower edge is at 2.02, above the box's top at 1.6.
        worldCanvas.GetTransform().SetLocalScale(glm::vec3(0.006f));
        counter = PlaceView<game::UiCurrencyView>(game::ui_templates::CurrencyViewFill, &worldCanvas.GetTransform());
        ASSERT_NE(counter, nullptr);
        counter->icon->sprite = services.resources->Load<engine::Sprite>("Ui/Sprites/CurrencyWood");
        // 15 of 30 fills the bar exactly halfway. The test samples it at a quarter and at three
        // quarters, so a change to these numbers must keep the edge between those points.
        counter->SetMaxProgress(30);
        counter->IncrementProgress(15);
        counter->textAmount->SetText(game::ExtensionsUi::FormatNumber(counter->Remaining()));
        canvas.Refresh();
    }

    void BuildPanel() {
        engine::Transform &safe = safeArea->GetTransform();
        // Anchored to the bottom of the safe area. With its centre 620 up and a height of 1180 the
        // panel runs from 30 to 1210, leaving the upper part of the screen to the 3D scene.
        engine::RectTransform &panel = Rect("Panel", safe, {0.5f, 0.0f}, {0.0f, 620.0f}, {1000.0f, 1180.0f});
        // Created before the body so that it is drawn beneath it. It is 30 larger on each side and
        // sits 12 lower, which leaves a soft rim showing around the panel.
        engine::RectTransform &shadow = Rect("Shadow", panel.GetTransform(), {0.5f, 0.5f}, {0, -12}, {1060, 1240});
        Sprite(shadow, "Shadow", {0, 0, 0}, true);
        Sprite(Rect("Body", panel.GetTransform(), {0.5f, 0.5f}, {0, 0}, {1000, 1180}), "Panel",
               game::palette::PanelCream, true);
        // The offset of -76 is half the height of 152, so the header's top edge meets the panel's
        // top edge.
        header = &Rect("Header", panel.GetTransform(), {0.5f, 1.0f}, {0, -76}, {1000, 152});
        Sprite(*header, "Panel", game::palette::HeaderBlue, true);
        // Texts pushed to `labels` have their contrast measured at the end of the test; one left
        // out would be drawn but not checked.
        labels.push_back(&Label(Rect("Title", header->GetTransform(), {0.5f, 0.5f}, {0, 0}, {900, 100}), "Screen kit",
                                60, {0xff, 0xff, 0xff}));

        idle = PlaceView<game::ButtonRewardSmart>(game::ui_templates::ButtonRewardSmart, &panel.GetTransform());
        waiting = PlaceView<game::ButtonRewardSmart>(game::ui_templates::ButtonRewardSmart, &panel.GetTransform());
        ASSERT_TRUE(idle && waiting);
        // Both buttons get the same set-up and differ only in the later press. The placement is
        // needed: without one, a press logs an error and starts no wait.
        for (auto *button : {idle, waiting}) {
            button->Construct(*services.gameConfig, scheduler, network);
            button->SetAdPlacement("ad_rewarded_reward_screen");
        }
        idle->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-240.0f, 330.0f});
        waiting->GetComponent<engine::RectTransform>()->SetAnchoredPosition({240.0f, 330.0f});
        labels.push_back(&Label(Rect("IdleCaption", panel.GetTransform(), {0.5f, 0.5f}, {-240, 210}, {420, 60}),
                                "Ready", 34, game::palette::TextBrown));
        labels.push_back(&Label(Rect("WaitingCaption", panel.GetTransform(), {0.5f, 0.5f}, {240, 210}, {420, 60}),
                                "Waiting for an ad", 34, game::palette::TextBrown));

        stars = PlaceView<game::UiStarsView>(game::ui_templates::StarsView, &panel.GetTransform());
        ASSERT_NE(stars, nullptr);
        stars->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-230.0f, -180.0f});

        engine::RectTransform &card = Rect("CloudsCard", panel.GetTransform(), {0.5f, 0.5f}, {250, -250}, {380, 650});
        Sprite(card, "Panel", game::palette::TrackBrown, true);
        engine::RectTransform &screen = Rect("CloudsScreen", card.GetTransform(), {0.5f, 0.5f}, {0, 0}, {1080, 1920});
        // Shrinks a full 1080 by 1920 screen to about 346 by 614, which leaves a margin of roughly
        // 17 inside the 380 by 650 card.
        screen.GetTransform().SetLocalScale(glm::vec3(0.32f));
        clouds = PlaceView<game::UiLoadingClouds>(game::ui_templates::LoadingClouds, &screen.GetTransform());
        ASSERT_NE(clouds, nullptr);
        labels.push_back(&Label(Rect("StarsCaption", panel.GetTransform(), {0.5f, 0.5f}, {-230, -330}, {440, 60}),
                                "2 of 3 stars", 34, game::palette::TextBrown));
    }

    // Presses the waiting button, lights two stars and lets the art move a little.
    void Play() {
        // Has to come after Construct and SetAdPlacement. The idle button is left alone, so the
        // two show both states in one frame.
        waiting->Button->Click();
        stars->SetStarsCount(2, false);
        // Four frames of a quarter second: enough for the art to move, and short enough that the
        // countdown number is still visible when its contrast is measured.
        Seconds(1.0f, 0.25f);
    }

    // Plain pointers to views that the scene owns, null until the builders have placed them. They
    // stay null in ScreenKitParts, whose SetUp does not run these builders.
    game::UiCurrencyView *counter = nullptr;
    game::ButtonRewardSmart *idle = nullptr;
    game::ButtonRewardSmart *waiting = nullptr;
    game::UiStarsView *stars = nullptr;
    game::UiLoadingClouds *clouds = nullptr;
    engine::RectTransform *header = nullptr;
    std::vector<engine::Text *> labels;
};

TEST_F(ScreenKitGallery, LooksRightToAPlayer) {
    Play();
    // Checks the state before the picture, so a wrong colour further down points at the drawing
    // and not at a press that failed.
    ASSERT_TRUE(waiting->HasActiveUpdateCountdown());
    ASSERT_FALSE(idle->HasActiveUpdateCountdown());
    const ShotFrame frame = ScreenShot::Take("screen_kit_gallery", *scenes, *events, *services.content);
    // The samples below are read at pixel positions in this frame, so a frame of another size
    // would make them meaningless.
    ASSERT_EQ(frame.width, ScreenShot::kWidth);
    ASSERT_EQ(frame.height, ScreenShot::kHeight);

    constexpr int kTolerance = 30;
    for (int i : {0, 1}) {
        // The animators sit on the lit stars, so the first two are sampled on their own rects.
        const ShotRgb c = ScreenShot::ColourAt(frame, *stars->starsAnimators[i]->GetComponent<engine::RectTransform>());
        EXPECT_TRUE(ScreenShot::Near(c, Rgb(game::palette::StarGold), kTolerance))
            << "star " << i << " " << Describe(c);
    }
    // The third star is not lit, so the sample is taken on its parent, the slot that shows when
    // the star does not.
    const ShotRgb unlit = ScreenShot::ColourAt(
        frame, *stars->starsAnimators[2]->GetTransform().Parent()->GameObject().GetComponent<engine::RectTransform>());
    EXPECT_TRUE(ScreenShot::Near(unlit, Rgb(game::palette::StarSlotGrey), kTolerance)) << Describe(unlit);

    auto &badge = *waiting->rootIconAd->GetComponent<engine::RectTransform>();
    const ShotRgb atBadge = ScreenShot::ColourAt(frame, badge, {0.25f, 0.5f});
    // A wider tolerance makes a negative check stricter: here even a colour within 60 of the
    // badge's orange fails, where the positive check on the idle button allows only 30.
    EXPECT_FALSE(ScreenShot::Near(atBadge, Rgb(game::palette::OfferOrange), 60))
        << "the waiting button shows no ad badge: " << Describe(atBadge);
    const ShotRgb idleBadge =
        ScreenShot::ColourAt(frame, *idle->rootIconAd->GetComponent<engine::RectTransform>(), {0.12f, 0.5f});
    EXPECT_TRUE(ScreenShot::Near(idleBadge, Rgb(game::palette::OfferOrange), kTolerance)) << Describe(idleBadge);
    auto &ring = *waiting->rootLoaderAd->FindChild("Ring")->GetComponent<engine::RectTransform>();
    // The ring spins: look all the way round it, at the sprite's ring radius.
    const engine::UiRect ringBox = ScreenShot::ScreenRectOf(ring);
    // The centre stays in place while the sprite turns. The radius is taken from SizeDelta, which
    // rotation does not change, and not from the box on the screen.
    const glm::vec2 centre{ringBox.x + ringBox.width / 2.0f, ringBox.y + ringBox.height / 2.0f};
    // The ring lies 46 units from the centre of a sprite 128 wide, and the canvas scale turns that
    // into pixels. A ring rect of 128 at a scale of 2/3 would give about 31 pixels.
    const float radius = ring.SizeDelta().x * canvas->ScaleFactor() * 46.0f / 128.0f;
    // Sixteen steps of 22.5 degrees make a full turn, so the result does not depend on the angle
    // the spin had reached when the frame was taken.
    for (int step = 0; step < 16; ++step) {
        const float angle = static_cast<float>(step) * 3.14159265f / 8.0f;
        const ShotRgb onRing = frame.At(centre + radius * glm::vec2(std::cos(angle), std::sin(angle)));
        EXPECT_TRUE(ScreenShot::Near(onRing, Rgb(game::palette::RingWhite), 110))
            << "the loader ring at step " << step << ": " << Describe(onRing);
    }

    auto &bar = *counter->imageProgress->GetComponent<engine::RectTransform>();
    // One point on each side of the half-filled edge, both a quarter of the bar away from it, so a
    // small shift of the fill does not change the result.
    const ShotRgb filled = ScreenShot::ColourAt(frame, bar, {0.25f, 0.5f});
    const ShotRgb empty = ScreenShot::ColourAt(frame, bar, {0.75f, 0.5f});
    EXPECT_TRUE(ScreenShot::Near(filled, Rgb(game::palette::ConfirmGreen), 45)) << "fill " << Describe(filled);
    EXPECT_TRUE(ScreenShot::Near(empty, Rgb(game::palette::TrackBrown), 45)) << "track " << Describe(empty);

    EXPECT_TRUE(ScreenShot::InsideSafeArea(*header)) << "the header clears the cut-out";
    // Only the idle button's label is added. The waiting one hides its label, so its countdown is
    // measured instead.
    labels.push_back(idle->GameObject().FindChild("Label")->GetComponent<engine::Text>());
    labels.push_back(waiting->textCountdown.Get());
    labels.push_back(counter->textAmount.Get());
    for (engine::Text *label : labels) {
        const float contrast = ScreenShot::TextContrast(frame, *label);
        EXPECT_GE(contrast, 3.0f) << "\"" << label->GetText() << "\" against its panel";
    }
}

// The counters in their three forms and the buy button, idle and waiting, on a panel.
class ScreenKitParts : public ScreenKitGallery {
protected:
    // Replaces the gallery's SetUp without calling it: no 3D scene is built and the SDK is not
    // prepared. The buttons placed here wait for the network, so no ad setting is needed. The
    // inherited TearDown still resets the SDK.
    void SetUp() override {
        std::string error;
        if (!ScreenShot::Available(error))
            GTEST_SKIP() << "no offscreen window: " << error;
        SetTopInset(60.0f);
        engine::Transform &safe = safeArea->GetTransform();
        panel = &Rect("Panel", safe, {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 1500.0f});
        Sprite(*panel, "Panel", game::palette::PanelCream, true);
        const char *forms[] = {game::ui_templates::CurrencyView, game::ui_templates::CurrencyViewMaximum,
                               game::ui_templates::CurrencyViewFill};
        // Paired by index with the three templates above, so both arrays must keep the same length
        // and order.
        const char *icons[] = {"CurrencyGold", "CurrencyStone", "CurrencyMeat"};
        for (int i = 0; i < 3; ++i) {
            auto *form = PlaceView<game::UiCurrencyView>(forms[i], &panel->GetTransform());
            ASSERT_NE(form, nullptr);
            // Stacks the counters from the top at 560, 390 and 220.
            form->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, 560.0f - 170.0f * i});
            form->icon->sprite = services.resources->Load<engine::Sprite>(std::string("Ui/Sprites/") + icons[i]);
            // The bar is a quarter full, 10 of 40, while ShowAmount gets far larger numbers, so
            // the contrast is read on long amounts.
            form->SetMaxProgress(40);
            form->IncrementProgress(10);
            form->ShowAmount(1250, 4000);
            counters.push_back(form);
        }
        const char *badges[] = {"CurrencyWood", "CurrencyTicket", "CurrencyXp", "CurrencyBallistaXp"};
        for (int i = 0; i < 4; ++i) {
            engine::RectTransform &icon =
                Rect(badges[i], panel->GetTransform(), {0.5f, 0.5f}, {-330.0f + 220.0f * i, 20.0f}, {150, 150});
            Sprite(icon, badges[i], {0xff, 0xff, 0xff}, false);
        }
        const char *glyphs[] = {"Cross", "Lock", "Check", "Plus", "Gear", "Ticket"};
        for (int i = 0; i < 6; ++i) {
            engine::RectTransform &glyph =
                Rect(glyphs[i], panel->GetTransform(), {0.5f, 0.5f}, {-375.0f + 150.0f * i, -110.0f}, {110, 110});
            // The sprite's colour is multiplied by the tint. White leaves the ticket at index 5 in
            // its own colours, and the other glyphs turn the brown of the text.
            Sprite(glyph, glyphs[i], i == 5 ? game::UiRgb{0xff, 0xff, 0xff} : game::palette::TextBrown, false);
        }
        for (int i = 0; i < 2; ++i) {
            auto *buy = PlaceView<game::ButtonSmart>(game::ui_templates::ButtonSmart, &panel->GetTransform());
            ASSERT_NE(buy, nullptr);
            // Both buttons share one network and one scheduler, so it is only the press in the
            // test that sets them apart.
            buy->Construct(*services.gameConfig, scheduler, network);
            buy->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-240.0f + 480.0f * i, -320.0f});
            buys.push_back(buy);
        }
        // Not constructed, because the test does not press it and reads only its colour.
        disabled = PlaceView<game::ButtonSmart>(game::ui_templates::ButtonSmart, &panel->GetTransform());
        ASSERT_NE(disabled, nullptr);
        disabled->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, -560.0f});
        disabled->Button->interactable = false;
    }

    engine::RectTransform *panel = nullptr;
    std::vector<game::UiCurrencyView *> counters;
    // The order matters to the test: index 0 stays idle and index 1 is pressed.
    std::vector<game::ButtonSmart *> buys;
    game::ButtonSmart *disabled = nullptr;
};

TEST_F(ScreenKitParts, CountersAndBuyButtonsRead) {
    // Both buttons see the network go down, but a wait starts only on a press, so the first one
    // must keep its normal look.
    network.isReachable = false;
    buys[1]->Button->Click();
    // Two seconds into the wait the count has not run out, so the frame catches the button in the
    // middle of waiting.
    Seconds(2.0f, 0.25f);
    const ShotFrame frame = ScreenShot::Take("screen_kit_parts", *scenes, *events, *services.content);
    ASSERT_EQ(frame.width, ScreenShot::kWidth);
    for (game::UiCurrencyView *counter : counters) {
        const float contrast = ScreenShot::TextContrast(frame, *counter->textAmount);
        EXPECT_GE(contrast, 3.0f) << counter->Name() << " amount";
    }
    const float label =
        ScreenShot::TextContrast(frame, *buys[0]->GameObject().FindChild("Label")->GetComponent<engine::Text>());
    EXPECT_GE(label, 3.0f) << "the buy label";
    EXPECT_FALSE(buys[1]->objectsHideIfInactive[0]->ActiveInHierarchy()) << "the waiting button hides its label";
    // Both buttons come from the same template and are sampled at the same point, so a difference
    // in colour can come only from `interactable`.
    const ShotRgb idle = ScreenShot::ColourAt(frame, *buys[0]->Button->Rect(), {0.1f, 0.5f});
    const ShotRgb off = ScreenShot::ColourAt(frame, *disabled->Button->Rect(), {0.1f, 0.5f});
    EXPECT_TRUE(ScreenShot::Near(idle, Rgb(game::palette::OfferOrange), 30)) << Describe(idle);
    EXPECT_TRUE(ScreenShot::Near(off, Rgb(game::palette::DisabledGrey), 30))
        << "a disabled button is grey " << Describe(off);
}

// The views that float over buildings and bots, laid out as a sheet.
class WorldViewsShot : public ScreensFixture, public ::testing::Test {};

TEST_F(WorldViewsShot, EveryWorldViewReads) {
    std::string error;
    if (!ScreenShot::Available(error))
        GTEST_SKIP() << "no offscreen window: " << error;
    struct Placed {
        const char *path;
        glm::vec2 at;
    };
    // Positions are spread by hand so that the views do not cover each other; an overlap would
    // spoil the contrast measured behind a text. A new view needs a free spot here.
    const std::vector<Placed> sheet = {
        {game::ui_templates::BuildingMarketCapacityView, {-80, 720}},
        {game::ui_templates::CurrencyConverterView, {-200, 360}},
        {game::ui_templates::BuildingCapacityView, {-250, 90}},
        {game::ui_templates::BuildingFullWarningView, {260, 90}},
        {game::ui_templates::MarketTradeView, {-280, -120}},
        {game::ui_templates::InteractView, {400, 420}},
        {game::ui_templates::ResourcesDisposeView, {-200, -420}},
        {game::ui_templates::StockErrorView, {400, 220}},
        {game::ui_templates::StorageErrorView, {250, -120}},
        {game::ui_templates::BotOrderView, {-280, -720}},
        {game::ui_templates::TradeProgressView, {250, -720}},
    };
    std::vector<engine::Text *> labels;
    for (const Placed &placed : sheet) {
        engine::SceneObject *object = Place(placed.path);
        ASSERT_NE(object, nullptr) << placed.path;
        // Switched on explicitly, so a view whose template starts hidden is drawn too.
        object->SetActive(true);
        object->GetComponent<engine::RectTransform>()->SetAnchoredPosition(placed.at);
        // Gathered while the views are as their templates ship them. Texts that AddItem creates
        // further down appear in the picture but are not in this list.
        for (engine::Text *text : object->GetComponentsInChildren<engine::Text>())
            labels.push_back(text);
    }
    // Finds the view by its type, so the sheet above must hold exactly one of this kind; the
    // converter is looked up in the same way.
    auto *tent = scenes->FindObjectOfType<game::UiBuildingMarketCapacityView>();
    ASSERT_NE(tent, nullptr);
    for (const char *id : {"Wood", "Stone"}) {
        game::UiCurrencyView *counter = tent->collectionCurrencyView->AddItem();
        counter->icon->sprite = services.resources->Load<engine::Sprite>(std::string("Ui/Sprites/Currency") + id);
        counter->SetMaxProgress(20);
        // 12 of 20 leaves the bar 60 percent full, so both the fill and the track can be seen in
        // the picture.
        counter->IncrementProgress(12);
        tent->UpdatePricesInCanvas(*counter, 12);
    }
    game::UiCurrencyView *need = tent->collectionNeedUpgradeCurrencyView->AddItem();
    need->ShowAmount(250);
    auto *converter = scenes->FindObjectOfType<game::UiCurrencyConverterView>();
    game::UiCurrencyView *input = converter->collectionCurrencyView->AddItem();
    input->icon->sprite = services.resources->Load<engine::Sprite>("Ui/Sprites/CurrencyWood");
    converter->UpdatePricesInCanvas(*input, 3, 10);
    // Gives the added rows two frames to settle before the shot.
    Seconds(0.5f, 0.25f);
    const ShotFrame frame = ScreenShot::Take("world_views", *scenes, *events, *services.content);
    ASSERT_EQ(frame.width, ScreenShot::kWidth);
    for (engine::Text *label : labels) {
        // A hidden text has no pixels in the frame, so its contrast would measure only what lies
        // behind it.
        if (!label->GameObject().ActiveInHierarchy())
            continue;
        EXPECT_GE(ScreenShot::TextContrast(frame, *label), 3.0f) << "\"" << label->GetText() << "\"";
    }
}

// The first-start loading screen on a phone with a cut-out at the top.
class LoadingScreenShot : public ScreensFixture, public ::testing::Test {};

TEST_F(LoadingScreenShot, ItsPanelAndSupportButtonStayInsideTheSafeArea) {
    std::string error;
    if (!ScreenShot::Available(error))
        GTEST_SKIP() << "no offscreen window: " << error;
    // Placed on the canvas itself and not in the fixture's safe area, because the view fills the
    // screen and keeps its content inside its own "Safe" child.
    auto *view = PlaceView<game::UiLoadingView>(game::ui_templates::LoadingView, &canvas->GetTransform());
    ASSERT_NE(view, nullptr);
    // The inset changes after the view is placed, so the view has to follow the change; the two
    // frames that come next give it time to do so.
    SetTopInset(90.0f);
    Seconds(0.5f, 0.25f);
    const ShotFrame frame = ScreenShot::Take("loading_view", *scenes, *events, *services.content);
    ASSERT_EQ(frame.height, ScreenShot::kHeight);
    auto *button = view->buttonSupport->Rect();
    // Being inside is checked for the button and the panel separately, since they are separate
    // children and one could move without the other.
    EXPECT_TRUE(ScreenShot::InsideSafeArea(*button));
    auto *panelRect = view->GameObject().FindChild("Safe/Panel")->GetComponent<engine::RectTransform>();
    EXPECT_TRUE(ScreenShot::InsideSafeArea(*panelRect));
    // The paths name children of the template, so renaming a node there means changing them here
    // too.
    for (const char *path : {"Safe/Panel/TextLoading", "Safe/ButtonSupport/Label"}) {
        auto *text = view->GameObject().FindChild(path)->GetComponent<engine::Text>();
        EXPECT_GE(ScreenShot::TextContrast(frame, *text), 3.0f) << path;
    }
}

} // namespace
} // namespace screens_test
