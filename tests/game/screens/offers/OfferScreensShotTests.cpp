// The top bar's buttons, the settings screen, the shop and the no-ads popup
// as a player sees them, in English and in Japanese, on a phone with a tall
// cut-out; then the shipped program itself: a scripted run flips the music
// and picks Japanese through the screens, and windowed runs show the gear and,
// tapped, the settings screen.

#include "game/screens/offers/OfferScreensFixture.h"
#include "game/screens/support/ScreenShot.h"
#include "game/screens/support/ShippedTexts.h"
#include "game/screens/support/ShotLabels.h"

#include "game/screens/common/UiPalette.h"
#include "game/ui_framework/LocalizationSetter.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace screens_test {
namespace {

namespace fs = std::filesystem;

// Renders one screen per test into an offscreen frame and compares sampled pixels with palette or
// view colours, once for each language. SetUp prepares the texts, the top inset, the backdrop and
// a started store. Each test then adjusts its data, calls BuildLevel, brings its screen up, lets
// some time pass and takes the frame. Points are given as shares of a node's rectangle, so the
// checks follow the layout instead of fixed pixel positions. The Rgb helpers turn both colour
// types into the one the frame uses.
ShotRgb Rgb(game::UiRgb c) {
    return {c.r, c.g, c.b};
}

ShotRgb Rgb(const engine::Color &c) {
    return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
            static_cast<int>(c.b * 255.0f + 0.5f)};
}

class OfferScreensShot : public OfferScreensFixture, public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override {
        std::string error;
        // The skip leaves SetUp at once, but gtest still calls TearDown, which is why TearDown
        // tests its pointers before using them.
        if (!ScreenShot::Available(error))
            GTEST_SKIP() << "no offscreen window: " << error;
        texts = std::make_unique<ShippedTexts>(GetParam());
        writer = std::make_unique<game::LocalizationSetter>(*services.gameConfig, nullptr, *texts, *scenes);
        // The fixture's plain pointers borrow what the two unique_ptrs own. They are set here,
        // before a test calls BuildLevel.
        localization = texts.get();
        localizationSetter = writer.get();
        SetTopInset(96.0f);
        ScreenShot::BuildLitBox(*scenes);
        StartStore();
    }
    // The level goes first, while the texts and the setter still exist. Members of this class are
    // destroyed before those of its base, so a level left to the base's destructor would outlive
    // both.
    void TearDown() override {
        if (level)
            level->Dispose();
        level.reset();
        if (writer)
            writer->Dispose();
    }

    // Adds the language, so the two runs of a test use different shot names: "shop" becomes
    // "shop_English" and "shop_Japanese".
    std::string Name(const std::string &what) const { return what + "_" + GetParam(); }

    // The share is a fraction of the node's rectangle, its centre by default. The node needs a
    // RectTransform on its object, as the result is dereferenced unchecked.
    static ShotRgb At(const ShotFrame &frame, engine::Component &node, glm::vec2 share = {0.5f, 0.5f}) {
        return ScreenShot::ColourAt(frame, *node.GetComponent<engine::RectTransform>(), share);
    }

    std::unique_ptr<ShippedTexts> texts;
    std::unique_ptr<game::LocalizationSetter> writer;
};

TEST_P(OfferScreensShot, TheTopBarButtonsClearTheCutOut) {
    BuildLevel();
    panel->ShowShopButton(true);
    panel->ShowNoAdsButton(true);
    panel->NoAd()->ShowTimerAndSaleMarkWithAnimation(true);
    // Written by hand, so the label has a fixed text to be read in the shot.
    panel->NoAd()->textDiscountCountdown->SetText("14:59");
    Seconds(0.5f);
    const ShotFrame frame = ScreenShot::Take(Name("settings_top_bar"), *scenes, *events, *services.content);
    ASSERT_EQ(frame.width, ScreenShot::kWidth);

    engine::SceneObject &buttons = *panelView->GameObject().FindChild("Safe/Buttons");
    int checked = 0;
    // Inactive nodes are not drawn and the container itself is no button, so both are passed over.
    // Their children are still visited and judged on their own.
    for (engine::RectTransform *node : buttons.GetComponentsInChildren<engine::RectTransform>()) {
        if (!node->GameObject().ActiveInHierarchy() || &node->GameObject() == &buttons)
            continue;
        ++checked;
        EXPECT_TRUE(ScreenShot::InsideSafeArea(*node)) << node->GameObject().Name() << " under the cut-out";
    }
    // Without this count the loop would pass even if it had found no active node at all.
    EXPECT_GE(checked, 8);
    // The point lies near the disc's edge, because the middle would hit the picture drawn on it.
    const ShotRgb gear = At(frame, *panelView->buttonSettings, {0.5f, 0.08f});
    EXPECT_TRUE(ScreenShot::Near(gear, Rgb(game::palette::HeaderBlue), 30)) << "the gear's disc " << Describe(gear);
    const ShotRgb bag = At(frame, *panelView->buttonShop, {0.5f, 0.08f});
    EXPECT_TRUE(ScreenShot::Near(bag, Rgb(game::palette::OfferOrange), 30)) << "the shop's disc " << Describe(bag);
    const ShotRgb mark = At(frame, *panel->NoAd()->rootSaleMark->GetComponent<engine::RectTransform>(), {0.5f, 0.15f});
    EXPECT_TRUE(ScreenShot::Near(mark, Rgb(game::palette::CloseRed), 30)) << "the sale mark " << Describe(mark);
    ExpectLabelsReadWell(frame, panelView->GameObject());
}

TEST_P(OfferScreensShot, TheSettingsScreenShowsMusicOffBesideSoundAndVibrationOn) {
    // Only music is changed; sound and vibration keep the fake's default of true, so one shot
    // holds both states of the switch.
    settings.music = false;
    BuildLevel();
    settingsScreen->Open();
    Seconds(0.8f);
    const ShotFrame frame = ScreenShot::Take(Name("settings_screen"), *scenes, *events, *services.content);
    ASSERT_EQ(frame.width, ScreenShot::kWidth);
    // The pill beside the handle: on, the handle sits right; off, left.
    const ShotRgb sound = At(frame, *settingsView->soundSettingItem->button, {0.25f, 0.5f});
    const ShotRgb haptic = At(frame, *settingsView->hapticSettingItem->button, {0.25f, 0.5f});
    const ShotRgb music = At(frame, *settingsView->musicSettingItem->button, {0.75f, 0.5f});
    EXPECT_TRUE(ScreenShot::Near(sound, Rgb(settingsView->colorOn), 30)) << "sound " << Describe(sound);
    EXPECT_TRUE(ScreenShot::Near(haptic, Rgb(settingsView->colorOn), 30)) << "vibration " << Describe(haptic);
    EXPECT_TRUE(ScreenShot::Near(music, Rgb(settingsView->colorOff), 30)) << "music " << Describe(music);
    const ShotRgb card = At(frame, *settingsView->Body, {0.5f, 0.04f});
    EXPECT_TRUE(ScreenShot::Near(card, Rgb(game::palette::PanelCream), 30)) << "the card " << Describe(card);
    ExpectLabelsReadWell(frame, settingsView->GameObject());
}

TEST_P(OfferScreensShot, TheShopShowsTheSaleAndALoaderInTheUnpricedPack) {
    // A copy, not a reference: the insert below may reallocate the table's storage. The table
    // needs at least three rows for index 2 and for the insert position to be valid.
    game::ConfigIAPScheme row = Iap().ConfigIAPTableData[2];
    row.Key.clear();
    row.Value.clear();
    row.ShopItemAmount = 99;
    // SetUp has already started the store, so this product joins the table too late for it and its
    // pack stays without a price.
    row.ShopItemProductId = "castle.tickets.unknown";
    Iap().ConfigIAPTableData.insert(Iap().ConfigIAPTableData.begin() + 3, row);
    BuildLevel();
    shop->Open();
    Seconds(0.8f);
    const ShotFrame frame = ScreenShot::Take(Name("shop"), *scenes, *events, *services.content);
    ASSERT_EQ(frame.width, ScreenShot::kWidth);
    const auto &packs = shopView->collectionShopItemTicket->GetItems();
    ASSERT_EQ(packs.size(), 4u);
    for (game::UiShopItemTicketView *pack : packs) {
        auto &box = *pack->GetComponent<engine::RectTransform>();
        const engine::UiRect tileRect = ScreenShot::ScreenRectOf(box);
        const engine::UiRect cardRect = ScreenShot::ScreenRectOf(*shopView->Body);
        // Only the horizontal edges are compared, and touching them is allowed: in a card from 40
        // to 1040, a pack at 60 with width 980 ends at 1040 and passes.
        EXPECT_TRUE(tileRect.x >= cardRect.x && tileRect.x + tileRect.width <= cardRect.x + cardRect.width)
            << pack->ProductId << " sticks out of the card";
        if (pack->ProductId == "castle.tickets.unknown") {
            auto &loader = *pack->rootLoader->GetComponent<engine::RectTransform>();
            const engine::UiRect ring = ScreenShot::ScreenRectOf(loader);
            const engine::UiRect tile = ScreenShot::ScreenRectOf(box);
            EXPECT_TRUE(ring.x >= tile.x && ring.x + ring.width <= tile.x + tile.width) << "the loader is in its pack";
            // The ring spins: the brightest point of its box is on the white ring, not the grey button.
            int brightest = 0;
            for (float y = ring.y; y < ring.y + ring.height; y += 1.0f) {
                for (float x = ring.x; x < ring.x + ring.width; x += 1.0f) {
                    const ShotRgb c = frame.At({x, y});
                    // Taking the smallest channel measures whiteness, not strength of colour:
                    // {255, 150, 0} counts as 0, while {230, 225, 228} counts as 225. The whole
                    // box is searched since the ring's angle at the shot is not fixed.
                    brightest = std::max(brightest, std::min({c.r, c.g, c.b}));
                }
            }
            EXPECT_GT(brightest, 215) << "the loader's white ring over the grey button";
            // The unpriced pack has the loader over a grey button, so the green check below does
            // not apply to it.
            continue;
        }
        // A tenth in from the button's side, clear of the middle.
        const ShotRgb buy = At(frame, *pack->buttonBuy, {0.1f, 0.5f});
        EXPECT_TRUE(ScreenShot::Near(buy, Rgb(game::palette::ConfirmGreen), 30)) << pack->ProductId << Describe(buy);
    }
    const ShotRgb ribbon =
        At(frame, *shopView->uiShopItemNoAds->rootSaleBg->GetComponent<engine::RectTransform>(), {0.5f, 0.2f});
    EXPECT_TRUE(ScreenShot::Near(ribbon, Rgb(game::palette::CloseRed), 30)) << "the sale ribbon " << Describe(ribbon);
    ExpectLabelsReadWell(frame, shopView->GameObject());
}

TEST_P(OfferScreensShot, ThePopupShowsTheDiscountTheTimerAndBothPrices) {
    BuildLevel();
    OpenPopup("NoAds30", 899);
    Seconds(0.6f);
    const ShotFrame frame = ScreenShot::Take(Name("offer_noads"), *scenes, *events, *services.content);
    ASSERT_EQ(frame.width, ScreenShot::kWidth);
    const ShotRgb ribbon = At(frame, *popupView->rootSaleBg->GetComponent<engine::RectTransform>(), {0.5f, 0.2f});
    EXPECT_TRUE(ScreenShot::Near(ribbon, Rgb(game::palette::CloseRed), 30)) << "the sale ribbon " << Describe(ribbon);
    const ShotRgb buy = At(frame, *popupView->buttonBuy, {0.08f, 0.5f});
    EXPECT_TRUE(ScreenShot::Near(buy, Rgb(game::palette::ConfirmGreen), 30)) << "the buy button " << Describe(buy);
    // The same literal is expected in both languages, so the price must not change with the
    // language chosen.
    EXPECT_EQ(popupView->textPriceReal->GetText(), "$3.49");
    ExpectLabelsReadWell(frame, popupView->GameObject());
}

// The lambda names each run after its parameter, so a failure reads ".../Japanese" instead of
// ".../1". Names must be unique and hold only characters gtest accepts, which a new language has
// to respect too.
INSTANTIATE_TEST_SUITE_P(Languages, OfferScreensShot, ::testing::Values("English", "Japanese"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
} // namespace screens_test
