// The missions card, the reward card, the rewarded offer button and the chest
// popup it opens, as a player sees them in English and in Japanese on a phone
// with a 96 px cut-out: the shipped templates and texts over a lit box.

#include "game/screens/hud/HudFixture.h"
#include "game/screens/hud/MissionCardDoubles.h"
#include "game/screens/support/ScreenShot.h"
#include "game/screens/support/ShippedTexts.h"
#include "game/screens/support/ShotLabels.h"

#include "game/config/currencies/RecordingCurrencyController.h"
#include "game/core/level/LevelFixture.h"
#include "game/guidance/missions/NullMissionDeps.h"
#include "game/monetisation/FakeAds.h"
#include "game/monetisation/MonetisationFixture.h"

#include "game/buildings/components/BuildingView.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/ITargetCameraController.h"
#include "game/core/level/PoolController.h"
#include "game/core/providers/NullBuildingsProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/LevelVo.h"
#include "game/core/save/SavedRecords.h"
#include "game/monetisation/IRwUiOfferProvider.h"
#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/common/UiPalette.h"
#include "game/screens/hud/UiMissionsViewPresenter.h"
#include "game/screens/offers/UiChestRewardPresenter.h"
#include "game/screens/offers/UiOfferResourcesButtonViewPresenter.h"
#include "game/ui_framework/LocalizationSetter.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace screens_test {
namespace {

// Builds three views from their templates, joins them to real presenters over faked services, and
// checks the drawn result by sampling pixels and reading labels. SetUp fills the config and the
// saved offer, then makes the presenters through Make, the chest's before the offer's because the
// latter is given the former. A test drives them by showing a mission, firing the level's signal
// or clicking, lets time pass, and takes a frame. TearDown disposes the presenters before the
// mission and the text setter they work with.
ShotRgb Rgb(game::UiRgb c) {
    return {c.r, c.g, c.b};
}

// The colour an image's tint gives over a backdrop at its alpha.
ShotRgb Over(ShotRgb tint, float alpha, ShotRgb back) {
    // Rounds to the nearest step. An ink channel of 43 at alpha 0.85 over 255 gives 36.55 + 38.25
    // + 0.5, cut to 75.
    auto mix = [alpha](int a, int b) { return static_cast<int>(a * alpha + b * (1.0f - alpha) + 0.5f); };
    return {mix(tint.r, back.r), mix(tint.g, back.g), mix(tint.b, back.b)};
}

// These expected colours are written out here, while the others come from game::palette. This
// green serves three checks: the mission bar's fill, the offer's ring and the collect button, so
// changing it affects all of them.
const ShotRgb kFillGreen{0x4c, 0xaf, 0x3c};
const ShotRgb kTrackInk{0x2b, 0x1c, 0x10};
const ShotRgb kRewardGold{0xf2, 0xb6, 0x32};
const ShotRgb kScrollRoll{199, 143, 77};
const ShotRgb kChestWood{158, 97, 51};
const ShotRgb kLogCut{237, 189, 122};

// Offers 150 Wood each time it is asked, with no state of its own, so the popup's amount and
// picture are known in advance.
class WoodOffer final : public game::IRwUiOfferProvider {
public:
    // Borrowed, and null until SetUp sets it; GetUiOfferDataChest dereferences it without a check.
    game::GameConfig *config = nullptr;
    game::UiOfferDataChest GetUiOfferDataChest() override {
        game::UiOfferDataChest offer;
        // Each call makes a new amount, so two offers do not share one. The at() lookup throws if
        // the config has no "Wood".
        offer.Reward = std::make_shared<game::CurrencyAmount>(config->CurrencyData().at("Wood"), 150);
        offer.Caption = "offer_caption_wood";
        // The shipped table's picture for a wood offer: an open chest full of logs.
        offer.IconChest = config->GetIcon("offer_wood");
        return offer;
    }
    // Ignores the second argument and hands the value back with its fraction cut off: 12.9 gives
    // 12. No scaling by level takes place here.
    int32_t GetSmartRewardAmountByPlayerLevel(float value, const std::string &) override {
        return static_cast<int32_t>(value);
    }
};

// Every building asked for stands at level 1.
class BuiltBuildings final : public game::NullBuildingsProvider {
public:
    // Borrowed from the entity context, and null until SetUp has created the entity. The id passed
    // to the lookup is ignored; the level itself is set on the view attached to this entity.
    game::GameEntity *built = nullptr;
    game::GameEntity *GetBuildingEntityByBuildingDataId(std::string_view) override { return built; }
};

// Both answers have to agree, one ticket and "has tickets", since the chest popup is expected to
// show its ticket button and hide the reward button for this wallet.
class OneTicket final : public currency_test::RecordingCurrencyController {
public:
    bool HasTickets() const override { return true; }
    int32_t GetTicketCurrencyAmount() const override { return 1; }
};

// Combines the HUD fixture with gtest's parameter, which is the language name. The object is made
// anew for each run, so no view, presenter or saved offer passes from one language to the other.
class RewardScreensShot : public HudFixture, public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override {
        std::string error;
        // A skip here leaves the pointers null and the presenter list empty. TearDown runs all the
        // same and copes with both.
        if (!ScreenShot::Available(error))
            GTEST_SKIP() << "no offscreen window: " << error;
        shipped = std::make_unique<ShippedTexts>(GetParam());
        writer = std::make_unique<game::LocalizationSetter>(config, nullptr, *shipped, *scenes);
        offers.config = &config;
        SetTopInset(96.0f);
        ScreenShot::BuildLitBox(*scenes);
        // The disappear time of 20 is what the half-drained checks count on: after 10 seconds the
        // slider should stand at 10 / 20 = 0.5. Changing it means changing StartHalfDrainedOffer
        // as well.
        ASSERT_TRUE(config.ApplyAdConfigData(
            R"([{"Key": "rw_ui_offer_enabled", "Value": "true"}, {"Key": "rw_ui_offer_cooldown_time", "Value": "300"},)"
            R"( {"Key": "rw_ui_offer_disappear_time", "Value": "20"}])"));
        // The view belongs to the scene object; the entity is only given its address. Level 1 set
        // here is what the buildings fake's callers find.
        auto &quarry = scenes->CreateObject("Quarry").AddComponent<game::BuildingView>();
        quarry.level = 1;
        buildings.built = context.CreateEntity();
        buildings.built->AddBuildingView(&quarry);
        // The level record comes first because the offer record hangs from it. The offer is marked
        // active before the presenters are made, so they start from a save in which it is already
        // running.
        gameData.gameData->LevelMainVo = std::make_shared<game::LevelVo>();
        gameData.gameData->LevelMainVo->RwUiOffer = std::make_shared<game::RwUiOfferVo>();
        gameData.gameData->LevelMainVo->RwUiOffer->IsActive = true;

        missionsView = PlaceView<game::UiMissionsView>("Ui/Views/UiMissionsView", &canvas->GetTransform());
        offerView =
            PlaceView<game::UiOfferResourcesButtonView>("Ui/Views/UiOfferResourcesButtonView", &canvas->GetTransform());
        chestView = PlaceView<game::UiChestReward>("Ui/Views/UiChestReward", &canvas->GetTransform());
        // A template that failed to load stops SetUp before the views are dereferenced below, and
        // gtest then leaves out the test body.
        ASSERT_TRUE(missionsView && offerView && chestView);
        // The reward button has dependencies of its own, handed over before the popup's presenter
        // is made around it.
        chestView->buttonReward->Construct(config, scheduler, network);
        missions = &Make<game::UiMissionsViewPresenter>(*missionsView, bus, config, nullptr, nullptr, wallet, camera);
        chest = &Make<game::UiChestRewardPresenter>(*chestView, bus, config, pool, ads, *shipped, gameData, wallet,
                                                    characters);
        // Receives the chest presenter by reference, so that one must already exist. This link is
        // what lets a tap on the offer open the popup.
        offer = &Make<game::UiOfferResourcesButtonViewPresenter>(*offerView, config, sceneController, buildings,
                                                                 playTime, gameData, offers, *chest, scheduler);
    }
    // Presenters go first, in the order they were made, since they were given the mission and the
    // setter disposed after them. Disposing the mission earlier would leave the missions presenter
    // with a mission already shut down.
    void TearDown() override {
        for (auto &presenter : made)
            presenter->Dispose();
        if (mission)
            mission->Dispose();
        if (writer)
            writer->Dispose();
    }

    // Services go to the constructor; the view, texts, setter and bus follow in Construct, and
    // Initialize comes last, when everything is in place. TPresenter has to be named by the
    // caller, as it cannot be deduced from its nested ViewType.
    template <class TPresenter, class... Args> TPresenter &Make(typename TPresenter::ViewType &view, Args &&...args) {
        auto presenter = std::make_unique<TPresenter>(std::forward<Args>(args)...);
        // Taken before the move below. Moving a unique_ptr leaves the object where it is, so the
        // reference stays good for as long as the list holds it.
        TPresenter &made_ = *presenter;
        presenter->Construct(view, *shipped, *writer, bus);
        presenter->Initialize();
        made.push_back(std::move(presenter));
        return made_;
    }
    std::string Name(const std::string &what) const { return what + "_" + GetParam(); }
    // Puts a mission with three steps done on the card. The presenter gets a plain pointer while
    // the fixture keeps ownership, so the mission has to outlive its showing.
    void ShowSawmillMission() {
        mission = std::make_unique<CountMission>(markers, visits, wallet);
        game::MissionData row;
        row.Number = 1;
        row.IconID = "mission_build";
        mission->SetMissionData(row);
        std::string caption = shipped->Get("mission_caption_BuildBuilding_X", {});
        // Puts the building's name in place of the three characters "{0}", so a text like "Build
        // {0}" would become "Build Sawmill". The shipped text must contain the mark: otherwise
        // find returns npos and replace throws std::out_of_range.
        caption.replace(caption.find("{0}"), 3, shipped->Get("building_caption_Sawmill", {}));
        mission->caption = caption;
        mission->done = 3;
        missions->ShowMissionInfo(mission.get());
    }
    // The level starts: the saved offer shows for its 20 s, and half of them pass.
    void StartHalfDrainedOffer() {
        // The presenters must exist by now to hear the signal, which is why this is called from
        // the test bodies, after SetUp.
        bus.Fire(game::SignalLevelPrepareComplete{});
        Seconds(10.0f, 0.05f);
    }
    static void ExpectInsideSafeArea(engine::SceneObject &root) {
        for (engine::RectTransform *node : root.GetComponentsInChildren<engine::RectTransform>()) {
            // Hidden nodes and nodes without width cover nothing on the screen, so their position
            // does not matter. EXPECT lets the walk go on, and one run names each node that lies
            // outside.
            if (!node->GameObject().ActiveInHierarchy() || node->Rect().width <= 0.0f)
                continue;
            EXPECT_TRUE(ScreenShot::InsideSafeArea(*node)) << node->GameObject().Name() << " under the cut-out";
        }
    }
    static ShotRgb At(const ShotFrame &frame, engine::Component &node, glm::vec2 share) {
        return ScreenShot::ColourAt(frame, *node.GetComponent<engine::RectTransform>(), share);
    }

    // The same object as services.gameConfig, not a copy, so the ad settings applied in SetUp
    // reach whatever reads the shared config. The base is already built when this reference is
    // bound.
    game::GameConfig &config = *services.gameConfig;
    std::unique_ptr<ShippedTexts> shipped;
    std::unique_ptr<game::LocalizationSetter> writer;
    OneTicket wallet;
    FollowCamera camera;
    missions_test::NoMarkers markers;
    missions_test::NoCameraVisits visits;
    game::PoolController pool;
    monetisation_test::FakeAds ads;
    level_test::FakeGameData gameData;
    game::NullCharactersController characters;
    BuiltBuildings buildings;
    game::GameContext context;
    monetisation_test::PlaySeconds playTime;
    WoodOffer offers;
    // The six pointers from here on own nothing and are null until SetUp: the views live in the
    // scene, the presenters in the list below.
    game::UiMissionsView *missionsView = nullptr;
    game::UiOfferResourcesButtonView *offerView = nullptr;
    game::UiChestReward *chestView = nullptr;
    game::UiMissionsViewPresenter *missions = nullptr;
    game::UiChestRewardPresenter *chest = nullptr;
    game::UiOfferResourcesButtonViewPresenter *offer = nullptr;
    std::unique_ptr<CountMission> mission;
    // Declared last and so destroyed first, while the wallet, camera, ads and other fakes the
    // presenters were given still exist. New dependencies belong above this line.
    std::vector<std::unique_ptr<game::UiPresenter<>>> made;
};

TEST_P(RewardScreensShot, TheMissionsCardAtThreeOfFiveAndTheOfferButtonHalfDrained) {
    ShowSawmillMission();
    StartHalfDrainedOffer();
    ASSERT_TRUE(offerView->root->ActiveInHierarchy()) << "the saved offer did not show";
    const ShotFrame frame = ScreenShot::Take(Name("missions_card"), *scenes, *events, *services.content);
    ASSERT_EQ(frame.width, ScreenShot::kWidth);

    game::UiMissionActiveView &card = *missionsView->uiMissionActiveView;
    EXPECT_EQ(card.textProgress->GetText(), "3/5");
    // Three of five fills 0.6 of the bar, so a point at 0.5 is inside the fill and one at 0.9 is
    // past its end.
    const ShotRgb fill = At(frame, *card.slider, {0.5f, 0.2f});
    EXPECT_TRUE(ScreenShot::Near(fill, kFillGreen, 30)) << "the bar's fill at half " << Describe(fill);
    const ShotRgb track = At(frame, *card.slider, {0.9f, 0.2f});
    // The track is not opaque, so the expected colour is its ink mixed over the card's cream, not
    // the ink alone.
    EXPECT_TRUE(ScreenShot::Near(track, Over(kTrackInk, 0.85f, Rgb(game::palette::PanelCream)), 30))
        << "the bar's track at nine tenths " << Describe(track);
    const ShotRgb panel = At(frame, card, {0.3f, 0.06f});
    EXPECT_TRUE(ScreenShot::Near(panel, Rgb(game::palette::PanelCream), 30)) << "the card " << Describe(panel);
    const ShotRgb target = At(frame, *card.buttonFlyToTarget, {0.5f, 0.12f});
    EXPECT_TRUE(ScreenShot::Near(target, Rgb(game::palette::HeaderBlue), 30))
        << "the target button " << Describe(target);
    engine::SceneObject &mark = *card.buttonFlyToTarget->GameObject().FindChild("Mark");
    const ShotRgb bull = At(frame, *mark.GetComponent<engine::RectTransform>(), {0.5f, 0.5f});
    EXPECT_TRUE(ScreenShot::Near(bull, Rgb(game::palette::CloseRed), 30)) << "the target's centre " << Describe(bull);
    // A step sideways from the red centre, far enough to reach the white band around it.
    const ShotRgb between = At(frame, *mark.GetComponent<engine::RectTransform>(), {0.7f, 0.5f});
    EXPECT_TRUE(ScreenShot::Near(between, {255, 255, 255}, 30)) << "the target's white ring " << Describe(between);
    engine::SceneObject &scroll = *card.GameObject().FindChild("Scroll");
    const ShotRgb roll = At(frame, *scroll.GetComponent<engine::RectTransform>(), {0.1f, 0.82f});
    EXPECT_TRUE(ScreenShot::Near(roll, kScrollRoll, 30)) << "the scroll's upper roll " << Describe(roll);
    const ShotRgb icon = At(frame, *card.icon, {0.5f, 0.2f});
    // Checked by what it must not be: seeing the scroll or the card at this point would mean the
    // icon is absent or drawn behind them.
    EXPECT_FALSE(ScreenShot::Near(icon, kScrollRoll, 40) || ScreenShot::Near(icon, Rgb(game::palette::PanelCream), 30))
        << "the mission's icon in front of the scroll " << Describe(icon);
    ExpectLabelsReadWell(frame, card.GameObject());
    ExpectInsideSafeArea(card.GameObject());

    // Ten of the twenty seconds have passed; the tolerance of 0.02 allows 0.4 s of drift from the
    // frame steps.
    EXPECT_NEAR(offerView->slider->Value(), 0.5f, 0.02f);
    const ShotRgb full = At(frame, *offerView->ring, {0.94f, 0.5f});
    EXPECT_TRUE(ScreenShot::Near(full, kFillGreen, 40)) << "the ring's right half still full " << Describe(full);
    const ShotRgb drained = At(frame, *offerView->ring, {0.06f, 0.5f});
    // The limit is wider than the 40 used for the full side, so a point only slightly off the
    // green still fails as not drained.
    EXPECT_FALSE(ScreenShot::Near(drained, kFillGreen, 60)) << "the ring's left half drained " << Describe(drained);
    const ShotRgb face = At(frame, *offerView->buttonPressImage, {0.5f, 0.12f});
    EXPECT_TRUE(ScreenShot::Near(face, Rgb(game::palette::PanelCream), 30)) << "the button's face " << Describe(face);
    ExpectLabelsReadWell(frame, *offerView->root);
    ExpectInsideSafeArea(*offerView->root);
}

TEST_P(RewardScreensShot, TheRewardCardIsGoldWithAGreenCollectButton) {
    ShowSawmillMission();
    missions->ShowReward(std::make_shared<game::CurrencyAmount>(config.CurrencyData().at("Gold"), 25), false);
    Seconds(1.0f);
    const ShotFrame frame = ScreenShot::Take(Name("reward_card"), *scenes, *events, *services.content);
    ASSERT_EQ(frame.width, ScreenShot::kWidth);
    game::UiMissionDoneView &card = *missionsView->uiMissionDoneView;
    // Sampling a hidden card would read whatever lies behind it, so the test stops here.
    ASSERT_TRUE(card.GameObject().ActiveInHierarchy());
    const ShotRgb gold = At(frame, card, {0.62f, 0.06f});
    EXPECT_TRUE(ScreenShot::Near(gold, kRewardGold, 30)) << "the reward card " << Describe(gold);
    const ShotRgb collect = At(frame, *card.buttonGetReward, {0.5f, 0.15f});
    EXPECT_TRUE(ScreenShot::Near(collect, kFillGreen, 30)) << "the collect button " << Describe(collect);
    EXPECT_EQ(card.uiCurrencyView->textAmount->GetText(), "25");
    ExpectLabelsReadWell(frame, card.GameObject());
    ExpectInsideSafeArea(card.GameObject());
}

TEST_P(RewardScreensShot, TappingTheOfferOpensTheChestPopupWithTheTicketButton) {
    StartHalfDrainedOffer();
    // The whole path is exercised: the click reaches the offer presenter, which opens the chest
    // presenter it was given in SetUp.
    ASSERT_TRUE(offerView->buttonPressImage->Click());
    Seconds(1.0f);
    ASSERT_TRUE(chestView->GameObject().ActiveInHierarchy()) << "the popup did not open";
    const ShotFrame frame = ScreenShot::Take(Name("chest_offer"), *scenes, *events, *services.content);
    ASSERT_EQ(frame.width, ScreenShot::kWidth);
    EXPECT_TRUE(chestView->buttonTickets->GameObject().ActiveInHierarchy());
    EXPECT_FALSE(chestView->buttonReward->GameObject().ActiveInHierarchy());
    // The amount set in WoodOffer has travelled through both presenters to this label unchanged.
    EXPECT_EQ(chestView->uiCurrencyView->textAmount->GetText(), "150");
    engine::Component &card = *chestView->GameObject().FindChild("Body/Card")->GetComponent<engine::RectTransform>();
    const ShotRgb cream = At(frame, card, {0.08f, 0.5f});
    EXPECT_TRUE(ScreenShot::Near(cream, Rgb(game::palette::PanelCream), 30)) << "the card " << Describe(cream);
    // This point and the next fall on painted parts of the picture, not on a flat tint, so the
    // tolerances are looser than the usual 30. Together they tie the popup to the picture of the
    // wood offer.
    const ShotRgb wood = At(frame, *chestView->icon, {0.35f, 0.3f});
    EXPECT_TRUE(ScreenShot::Near(wood, kChestWood, 45)) << "the chest's wooden body " << Describe(wood);
    const ShotRgb log = At(frame, *chestView->icon, {0.584f, 0.7f});
    EXPECT_TRUE(ScreenShot::Near(log, kLogCut, 40)) << "a log's cut end in the open chest " << Describe(log);
    ExpectLabelsReadWell(frame, chestView->GameObject());
    // Only the card is held to the safe area; the popup's root and the rest of its nodes are not
    // checked.
    ExpectInsideSafeArea(*chestView->GameObject().FindChild("Body/Card"));
}

// Runs are named by language, so each test appears once as English and once as Japanese in the
// results.
INSTANTIATE_TEST_SUITE_P(Languages, RewardScreensShot, ::testing::Values("English", "Japanese"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
} // namespace screens_test
