/*
 * Drives the two top bar presenters, the currency items and the castle level with its experience
 * bar, on their placed templates. Balance changes go through a real currency controller and level
 * or experience changes through the fixture's player service; the tests then read texts, switches
 * and the slider from the views. Each test starts just the presenters it needs, after setting the
 * state they should find at start. Time moves when a test ticks it, so a count or a bar can be
 * checked partway.
 */
#include "game/screens/hud/UiCastleProgressViewPresenter.h"
#include "game/screens/hud/UiPlayerResourcesViewPresenter.h"

#include "game/config/currencies/CurrencyFixture.h"
#include "game/screens/hud/HudFixture.h"

#include "game/screens/common/UiTemplatePaths.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace screens_test {
namespace {

class TopBarTest : public HudFixture, public ::testing::Test {
protected:
    TopBarTest() {
        // Gold is important, Wood and Stone are normal, and Xp and Meat carry the flags that keep
        // them out of the bar. All are defined before Make builds the controller that
        // StartResources hands over.
        money.Define("Gold", R"({"isImportant": true})");
        money.Define("Wood");
        money.Define("Stone");
        money.Define("Xp", R"({"isXp": true})");
        money.Define("Meat", R"({"shouldPlayerStack": true})");
        money.Make();
        resourcesView = PlaceView<game::UiPlayerResourcesView>(game::ui_templates::PlayerResourcesView);
        progressView = PlaceView<game::UiCastleProgressView>(game::ui_templates::CastleProgressView);
        std::vector<std::string> errors;
        config.ReadJson(R"({"type": "GameConfig", "fields": {"playerMaxLevel": 10}})", "GameConfig.json", errors);
        EXPECT_EQ(config.PlayerMaxLevel(), 10) << (errors.empty() ? "" : errors.front());
    }

    // Load comes last, so the saved balances reach a presenter that is already started and a
    // subscriber that is already recording.
    void StartResources() {
        resources = &Start<game::UiPlayerResourcesViewPresenter>(*resourcesView, *money.controller, sceneController);
        resources->OnHasSetValueNotZero().Subscribe([this](const std::string &id) { published.push_back(id); });
        money.Load();
    }
    void StartProgress() {
        progress = &Start<game::UiCastleProgressViewPresenter>(*progressView, config, sceneController, playerService);
    }

    // Null when the currency has no item. TextOf does not check for that, so use it for ids known
    // to have one.
    game::UiResourceItemView *Item(const std::string &id) const {
        auto found = resources->GetResourceItems().find(id);
        return found != resources->GetResourceItems().end() ? found->second : nullptr;
    }
    std::string TextOf(const std::string &id) const { return Item(id)->textAmount->text; }
    engine::SceneObject &NormalRoot() const {
        return resourcesView->collectionResourceItems->CollectionRoot()->GameObject();
    }
    void Add(const std::string &id, int32_t units) { money.controller->AddCurrency(money.Amount(id, units)); }
    void Spend(const std::string &id, int32_t units) { money.controller->SpendCurrency(money.Amount(id, units)); }

    currency_test::CurrencyFixture money;
    game::GameConfig config;
    game::UiPlayerResourcesView *resourcesView = nullptr;
    game::UiCastleProgressView *progressView = nullptr;
    game::UiPlayerResourcesViewPresenter *resources = nullptr;
    game::UiCastleProgressViewPresenter *progress = nullptr;
    std::vector<std::string> published;
};

TEST_F(TopBarTest, ASavedZeroHidesTheNormalItemAndItsRootUntilTheFirstBalance) {
    ASSERT_TRUE(resourcesView && progressView);
    StartResources();
    ASSERT_NE(Item("Wood"), nullptr);
    EXPECT_FALSE(Item("Wood")->GameObject().ActiveSelf());
    EXPECT_FALSE(NormalRoot().ActiveSelf()) << "every normal item is at 0";
    EXPECT_TRUE(Item("Gold")->GameObject().ActiveSelf()) << "important items always show";
    EXPECT_TRUE(Item("Gold")->IsImportant);

    Add("Wood", 5);
    EXPECT_TRUE(Item("Wood")->GameObject().ActiveSelf());
    EXPECT_TRUE(NormalRoot().ActiveSelf());
    Spend("Wood", 5);
    EXPECT_TRUE(Item("Wood")->GameObject().ActiveSelf()) << "a normal item is never switched off again";
    EXPECT_FALSE(NormalRoot().ActiveSelf()) << "the root follows the amounts";
    // Wood rises from zero a second time, 0 to 2, and must not be published again: the list still
    // holds the single entry from the first rise, 0 to 5.
    Add("Wood", 2);
    EXPECT_EQ(published, (std::vector<std::string>{"Wood"})) << "published once";
}

TEST_F(TopBarTest, ExperienceAndStackCurrenciesGetNoItem) {
    ASSERT_TRUE(resourcesView);
    StartResources();
    EXPECT_EQ(Item("Xp"), nullptr);
    EXPECT_EQ(Item("Meat"), nullptr);
    Add("Meat", 3);
    // Five currencies are defined; without Xp and Meat, Gold, Wood and Stone remain. Adding Meat
    // must not create an item later either.
    EXPECT_EQ(resources->GetResourceItems().size(), 3u);
}

TEST_F(TopBarTest, AChangeDuringACountCompletesItAndCountsOnFromThere) {
    ASSERT_TRUE(resourcesView);
    StartResources();
    Add("Gold", 100);
    Seconds(0.1f);
    const std::string midway = TextOf("Gold");
    EXPECT_NE(midway, "0");
    EXPECT_NE(midway, "100");
    // The balance is now 200 while the text is still between 0 and 100. The running count is
    // finished to "100" first, and the new one goes from 100 to 200.
    Add("Gold", 100);
    EXPECT_EQ(TextOf("Gold"), "100") << "the first count jumps to its end";
    Frame();
    EXPECT_NE(TextOf("Gold"), "200");
    Seconds(0.35f);
    EXPECT_EQ(TextOf("Gold"), "200");
    // The icon must be back at its normal size when the count is over, even though one count was
    // cut short.
    EXPECT_FLOAT_EQ(Item("Gold")->imageIcon->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(TopBarTest, AHiddenItemKeepsItsOldText) {
    ASSERT_TRUE(resourcesView);
    StartResources();
    Add("Stone", 1);
    // Lets the first count finish, so the text is a settled "1" before the view is hidden. The
    // next change then moves the amount to 1 + 40 = 41 and leaves the text alone.
    Seconds(0.4f);
    resourcesView->GameObject().SetActive(false);
    Add("Stone", 40);
    EXPECT_EQ(Item("Stone")->Amount, 41);
    EXPECT_EQ(TextOf("Stone"), "1");
}

TEST_F(TopBarTest, TheMaximumLevelShowsItsOwnLookWithTheNumber) {
    ASSERT_TRUE(progressView);
    // Set before the start to check the first fill; the later change to 10, the maximum set in the
    // constructor, checks the live switch to the other look.
    playerService.player.level.SetValue(4);
    StartProgress();
    EXPECT_TRUE(progressView->levelRoot->GameObject().ActiveSelf());
    EXPECT_EQ(progressView->textLevel->text, "4");
    playerService.player.level.SetValue(10);
    EXPECT_FALSE(progressView->levelRoot->GameObject().ActiveSelf());
    EXPECT_TRUE(progressView->maxLevelRoot->GameObject().ActiveSelf());
    EXPECT_EQ(progressView->textMaxLevel->text, "10");
}

TEST_F(TopBarTest, ExperienceWritesItsShareAndTheBarGetsThereInOneSecond) {
    ASSERT_TRUE(progressView);
    StartProgress();
    playerService.xpUpdate.OnNext({35, 100});
    EXPECT_EQ(progressView->textProgress->text, "35/100");
    // The text is written at once but the bar moves: after 0.5 s it is between 0 and 35 / 100 =
    // 0.35, and at 1.05 s it has arrived.
    Seconds(0.5f);
    EXPECT_GT(progressView->slider->Value(), 0.0f);
    EXPECT_LT(progressView->slider->Value(), 0.35f);
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(progressView->slider->Value(), 0.35f);

    // More experience than the level needs: the text drops the "/100", and the bar stands at 1.0
    // without any tick, not at 1.2.
    playerService.xpUpdate.OnNext({120, 100});
    EXPECT_EQ(progressView->textProgress->text, "120");
    EXPECT_FLOAT_EQ(progressView->slider->Value(), 1.0f);
}

TEST_F(TopBarTest, OnATravelLevelBothViewsAreOffAndChangesDoNothing) {
    ASSERT_TRUE(resourcesView && progressView);
    // Must be set before the presenters start, since both views are expected to be off right after
    // it.
    sceneController.isTravelLevel = true;
    StartResources();
    StartProgress();
    EXPECT_FALSE(resourcesView->GameObject().ActiveSelf());
    EXPECT_FALSE(progressView->GameObject().ActiveSelf());
    EXPECT_TRUE(resources->GetResourceItems().empty());
    Add("Wood", 5);
    playerService.xpUpdate.OnNext({35, 100});
    playerService.player.level.SetValue(3);
    EXPECT_TRUE(resources->GetResourceItems().empty());
    // Compared by "not equal" because the texts keep whatever the template holds, which this test
    // does not fix.
    EXPECT_NE(progressView->textProgress->text, "35/100");
    EXPECT_NE(progressView->textLevel->text, "3");
}

} // namespace
} // namespace screens_test
