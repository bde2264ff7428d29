// The production, leader, level-up and market panels as a player sees them,
// in English and in Japanese, rendered offscreen into <build>/screens/, with
// probes on the buttons' colours, the lock, the ad badge and every label.

#include "game/screens/hud/HudFixture.h"
#include "game/screens/support/ScreenShot.h"
#include "game/screens/support/ShippedTexts.h"
#include "game/screens/support/ShotLabels.h"
#include "game/screens/upgrades/UpgradePanelFakes.h"

#include "game/buildings/components/OcProductionCharacter.h"
#include "game/buildings/upgrades/IBuildingCharacterUpgradeAddedReactiveSystem.h"
#include "game/buildings/upgrades/UpgradeSequenceController.h"
#include "game/buildings/zones/OcUpgradeTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/CharacterData.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/save/GameDataVo.h"
#include "game/economy/production/IResourceExchangerAddedReactiveSystem.h"
#include "game/monetisation/FakeAds.h"
#include "game/monetisation/MonetisationFixture.h"
#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/upgrades/UiButtonsUpgradeViewPresenter.h"
#include "game/screens/upgrades/UiCharUpgradeViewPresenter.h"
#include "game/screens/upgrades/UiItemSellViewPresenter.h"
#include "game/screens/upgrades/UiLevelUpViewPresenter.h"
#include "game/ui_framework/LocalizationSetter.h"

#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include "sdk/vexolt/Vexolt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace upgrades_test {
namespace {

using screens_test::Describe;
using screens_test::ScreenShot;
using screens_test::ShotFrame;
using screens_test::ShotRgb;

// Runs every panel test once per language, with real translations in place of the fixture's marked
// texts. SetUp prepares the picture and the texts, Show puts a panel up, Take renders it and At
// reads a colour from the result. Panels are torn down before the services they were built on.
class UpgradePanelsShot : public screens_test::HudFixture, public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override {
        std::string error;
        // The skip returns from SetUp at once, leaving shipped and writer null. GoogleTest still
        // calls TearDown afterwards, which is why TearDown checks writer.
        if (!ScreenShot::Available(error))
            GTEST_SKIP() << "no offscreen window: " << error;
        sdk::OfflineSettings settings;
        settings.initFrames = 0;
        // The offline ads kit is set up before any panel exists, so a rewarded ad is on offer when
        // a panel first asks.
        settings.rewardedAvailable = true;
        sdk::Vexolt::Reset(settings).init({"abcdefg"});
        shipped = std::make_unique<screens_test::ShippedTexts>(GetParam());
        // Holds on to the shipped texts, so it is created after them and declared after them,
        // which also destroys it first.
        writer = std::make_unique<game::LocalizationSetter>(*services.gameConfig, nullptr, *shipped, *scenes);
        ScreenShot::BuildLitBox(*scenes);
        // BalanceWallet looks currencies up through this pointer and has no check for null.
        wallet.config = services.gameConfig.get();
    }
    void TearDown() override {
        // Presenters were given the writer when constructed, so they are disposed and destroyed
        // before it.
        for (auto &presenter : made)
            presenter->Dispose();
        made.clear();
        if (writer)
            writer->Dispose();
        // Puts the shared kit back to default settings, so the ones chosen in SetUp do not leak
        // into the next test.
        sdk::Vexolt::Reset({});
    }

    // Places the view the presenter names as its ViewType, then hands over the shipped texts and
    // the writer. Construct comes before Initialize because it supplies what the presenter works
    // with. The fixture keeps ownership, so the returned reference is good until TearDown.
    template <class TPresenter, class... Args> TPresenter &Show(const std::string &path, Args &&...args) {
        auto *view = PlaceView<typename TPresenter::ViewType>(path);
        auto presenter = std::make_unique<TPresenter>(std::forward<Args>(args)...);
        // Taken before the move below; moving the unique_ptr leaves the presenter itself where it
        // is.
        TPresenter &made_ = *presenter;
        made.push_back(std::move(presenter));
        made_.Construct(*view, *shipped, *writer, bus);
        made_.Initialize();
        return made_;
    }
    ShotFrame Take(const std::string &what) {
        // Lets a second of screen time pass first, so the picture is not taken in the very frame
        // the panel opens.
        Seconds(1.0f);
        // The language is part of the name, so "market_panel" gives market_panel_English and
        // market_panel_Japanese and neither run overwrites the other.
        return ScreenShot::Take(what + "_" + GetParam(), *scenes, *events, *services.content);
    }
    // The point is given as a share of the node's own rectangle, with the centre as default, so
    // probes keep their place when a panel is laid out at another size.
    static ShotRgb At(const ShotFrame &frame, engine::Component &node, glm::vec2 share = {0.5f, 0.5f}) {
        return ScreenShot::ColourAt(frame, *node.GetComponent<engine::RectTransform>(), share);
    }
    // A node of the view by its path below the view's root.
    static engine::Component &Node(game::UiView &view, const std::string &path) {
        engine::SceneObject *object = view.GameObject().GetTransform().Find(path) != nullptr
                                          ? &view.GameObject().GetTransform().Find(path)->GameObject()
                                          : nullptr;
        EXPECT_NE(object, nullptr) << path;
        return *object->GetComponent<engine::RectTransform>();
    }
    // Compares neighbouring channels only. The green (76, 196, 84) fails with a gap of 120, while
    // the muted brown (122, 106, 88) passes with gaps of 16 and 18, so this tells a coloured
    // button from a dull one and not a pure grey from a tint.
    static bool IsGrey(ShotRgb c) { return std::abs(c.r - c.g) < 30 && std::abs(c.g - c.b) < 30; }

    // A level 2 production building with all the production panel needs: a view, an upgrade
    // trigger with its zone, and unit limits for three levels. The entity comes from the fixture's
    // context, so it can be opened more than once in a test.
    game::GameEntity &Camp() {
        engine::SceneObject &object = scenes->CreateObject("Camp");
        auto &building = object.AddComponent<game::BuildingView>();
        building.level = 2;
        engine::SceneObject &zoneObject = scenes->CreateObject("UpgradeZone");
        auto &trigger = object.AddComponent<game::OcUpgradeTrigger>();
        trigger.upgradeTriggerZone = &zoneObject.AddComponent<game::TriggerZone>();
        game::GameEntity &entity = *context.CreateEntity();
        entity.AddBuildingView(&building);
        entity.AddUpgradeTrigger(&trigger);
        auto &production = object.AddComponent<game::OcProductionCharacter>();
        production.maxUnits = {3, 4, 6};
        // Done last, when the entity already has its view and its trigger.
        production.SetEntity(entity);
        return entity;
    }

    std::unique_ptr<screens_test::ShippedTexts> shipped;
    std::unique_ptr<game::LocalizationSetter> writer;
    // Held through the common base, so panels of different types can be disposed in one loop.
    std::vector<std::unique_ptr<game::UiPresenter<>>> made;
    game::GameContext context;
    // Gives fixed answers for the production panel, while wallet below keeps real balances for the
    // leader and market panels.
    PanelWallet prices;
    BalanceWallet wallet;
    FakeUpgrades upgrades;
    monetisation_test::FakeAds ads;
    engine::MemoryPreferences preferences;
};

TEST_P(UpgradePanelsShot, TheProductionPanelPaysGreenAndTurnsGreyWithTheLockWhenBlocked) {
    // The price of 300 needs no balance behind it: PanelWallet calls it affordable by default.
    prices.price = {std::make_shared<game::CurrencyAmount>(services.gameConfig->CurrencyData().at("Gold"), 300)};
    auto &panel = Show<game::UiButtonsUpgradeViewPresenter>("Ui/Views/UiButtonsUpgradeView", prices, ads, upgrades);
    game::GameEntity &camp = Camp();
    panel.Open(camp, false);
    ShotFrame frame = Take("production_panel");
    game::UiButtonsUpgradeView &view = *panel.View();
    // Probed towards the side of the button rather than at its centre, so the colour read is more
    // likely the button's own than its label's.
    const ShotRgb paid = At(frame, *view.buttonUpgrade, {0.9f, 0.5f});
    EXPECT_TRUE(ScreenShot::Near(paid, {76, 196, 84}, 40)) << "the paid button " << Describe(paid);
    const ShotRgb badge = At(frame, Node(view, "Body/Buttons/UpgradeFree/AdBadge"));
    EXPECT_GT(badge.r, 200) << "the ad badge " << Describe(badge);
    EXPECT_FALSE(view.maxLevelGameObject->ActiveInHierarchy());
    screens_test::ExpectLabelsReadWell(frame, view);

    // The same building is blocked by changing the answers, then opened again so the panel asks
    // for them anew. With canUpgrade false there is no next level either, and the 4 in the
    // requirement is the number the lock text must show.
    upgrades.canUpgrade = false;
    upgrades.required = std::make_unique<game::RequiredBuildingData>(nullptr, 4);
    panel.Open(camp, false);
    frame = Take("production_panel_blocked");
    const ShotRgb grey = At(frame, *view.buttonUpgrade, {0.9f, 0.5f});
    EXPECT_TRUE(IsGrey(grey)) << "the blocked paid button " << Describe(grey);
    const ShotRgb lock = At(frame, Node(view, "Body/MaxLevel/Lock"), {0.3f, 0.3f});
    EXPECT_TRUE(ScreenShot::Near(lock, {122, 106, 88}, 40)) << "the lock " << Describe(lock);
    EXPECT_EQ(view.textLevelNumber->GetText(), "4");
    screens_test::ExpectLabelsReadWell(frame, view);
}

TEST_P(UpgradePanelsShot, TheLeaderPanelListsHisStatsWithPricesAndTheAdOffer) {
    engine::SceneObject &object = scenes->CreateObject("Leader");
    Leader leader;
    leader.leader = &object.AddComponent<game::CharacterView>();
    leader.leader->characterData = services.resources->Load<game::CharacterData>("Game/Characters/Leader");
    game::NullBuildingsProvider buildings;
    // The leader's upgrade records are built from his character data and attached to him before
    // the zone opens the panel, because its rows are made from them.
    game::UpgradeSequenceController sequences(bus, buildings, services.resources.get(), &wallet);
    sequences.Initialize();
    auto records = game::NewList<std::shared_ptr<game::UpgradeSequenceDto>>();
    sequences.InitUpgradeSequenceDto(*records, leader.leader->CharacterData()->UpgradeSequenceList());
    leader.leader->SetUpgradeData(records);
    // Enough for at least one step to be affordable; without a balance no row could pass the green
    // check below.
    wallet.balance["Gold"] = 40;
    wallet.balance["Wood"] = 40;
    ZoneStreams<game::IBuildingCharacterUpgradeAddedReactiveSystem> zone;
    DoublingOffers offers;
    auto &panel = Show<game::UiCharUpgradeViewPresenter>("Ui/Views/UiCharUpgradeView", *services.gameConfig, ads, zone,
                                                         leader, sequences, wallet, offers, preferences);
    // The reward button gets its own services here, by hand, and before the panel opens and uses
    // it.
    panel.View()->buttonReward->Construct(*services.gameConfig, scheduler, network);
    // The zone publishes no entity. The panel still has its subject, since the leader comes from
    // the characters double and not from the zone.
    zone.activate.OnNext(nullptr);
    const ShotFrame frame = Take("leader_panel");
    game::UiCharUpgradeView &view = *panel.View();
    // Stops the test when the count is wrong, so the loop below cannot pass over too few rows
    // unnoticed.
    ASSERT_EQ(view.collectionCharUpgradeItem->GetItems().size(), 5u);
    const ShotRgb badge = At(frame, Node(view, "Body/Extra/Reward/AdBadge"));
    EXPECT_GT(badge.r, 200) << "the ad badge " << Describe(badge);
    int green = 0;
    for (game::UiCharUpgradeItemView *row : view.collectionCharUpgradeItem->GetItems()) {
        const ShotRgb button = At(frame, *row->buttonUpgrade, {0.95f, 0.5f});
        // Colour and behaviour are checked together: a row must look grey exactly when it cannot
        // be pressed. The green count then rules out a panel where that agreement holds only
        // because all the rows are grey.
        green += ScreenShot::Near(button, {76, 196, 84}, 40) ? 1 : 0;
        EXPECT_EQ(row->buttonUpgrade->interactable, !IsGrey(button)) << Describe(button);
    }
    EXPECT_GT(green, 0) << "an affordable step shows green";
    screens_test::ExpectLabelsReadWell(frame, view);
}

TEST_P(UpgradePanelsShot, TheLevelUpScreenShowsTheLevelOnItsBadgeAndTheLevelsItems) {
    CastleBuildings buildings;
    monetisation_test::FakeGameData gameData;
    NamedRules rules;
    // Its journal stays null, which is fine here: there are no buildings and the screen is not
    // closed, so Build is not reached.
    BuildZones zones;
    CameraRun camera;
    auto &screen = Show<game::UiLevelUpViewPresenter>("Ui/Views/UiLevelUpView", *services.gameConfig, sceneController,
                                                      buildings, gameData, rules, zones, camera);
    // Fired after Show, because the screen starts to listen only once it is initialised.
    bus.Fire(game::SignalUpgradeCastleLevelUpRaw{std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{2})});
    const ShotFrame frame = Take("level_up");
    game::UiLevelUpView &view = *screen.View();
    EXPECT_EQ(view.textLevel->GetText(), "2");
    // Read close to the edge of the badge, since its middle carries the level number.
    const ShotRgb badge = At(frame, Node(view, "Body/Badge"), {0.5f, 0.08f});
    EXPECT_TRUE(ScreenShot::Near(badge, {59, 142, 219}, 40)) << "the badge " << Describe(badge);
    // Must hold before front is called, which is undefined on an empty list.
    ASSERT_EQ(view.collectionLevelUpUnlockedGenericUpgradeItem->GetItems().size(), 1u);
    auto *item = view.collectionLevelUpUnlockedGenericUpgradeItem->GetItems().front();
    EXPECT_NE(item->icon->sprite, nullptr) << "the level's icon";
    screens_test::ExpectLabelsReadWell(frame, view);
}

TEST_P(UpgradePanelsShot, TheMarketPanelSellsHeldWoodAndGreysTheEmptyStone) {
    // Stone gets no balance at all, and BalanceWallet reads a missing entry as zero, which makes
    // its row the empty one.
    wallet.balance["Wood"] = 7;
    ZoneStreams<game::IResourceExchangerAddedReactiveSystem> zone;
    auto &panel = Show<game::UiItemSellViewPresenter>("Ui/Views/UiItemSellView", zone, wallet);
    engine::SceneObject &object = scenes->CreateObject("Market");
    auto &market = object.AddComponent<game::OcResourceExchanger>();
    // The offers are filled in before the zone publishes the entity, and the rows follow their
    // order: row 0 is wood, row 1 is stone.
    market.resourceExchangeData = {{"Wood", "Gold", 2.0f}, {"Stone", "Gold", 3.0f}};
    game::GameEntity &entity = *context.CreateEntity();
    entity.AddResourceExchanger(&market);
    zone.activate.OnNext(&entity);
    const ShotFrame frame = Take("market_panel");
    game::UiItemSellView &view = *panel.View();
    const auto &rows = view.collectionUiItemSellItems->GetItems();
    // Guards the indexing of rows[0] and rows[1] below.
    ASSERT_EQ(rows.size(), 2u);
    const ShotRgb sell = At(frame, *rows[0]->buttonExchange, {0.5f, 0.1f});
    EXPECT_TRUE(ScreenShot::Near(sell, {76, 196, 84}, 40)) << "the wood sale " << Describe(sell);
    // All the held wood is offered at once: 7 at a rate of 2.0 brings 14 gold.
    EXPECT_EQ(rows[0]->targetCurrency->textAmount->GetText(), "14");
    const ShotRgb empty = At(frame, *rows[1]->buttonExchange, {0.5f, 0.1f});
    EXPECT_TRUE(IsGrey(empty)) << "the empty stone row " << Describe(empty);
    // The empty marker must really be on, as a probe of its colour alone could hit something else
    // drawn at that spot.
    EXPECT_TRUE(rows[1]->buttonExchangeEmpty->ActiveInHierarchy());
    const ShotRgb marker =
        At(frame, *rows[1]->buttonExchangeEmpty->GetComponent<engine::RectTransform>(), {0.5f, 0.9f});
    EXPECT_TRUE(ScreenShot::Near(marker, {122, 106, 88}, 40)) << "the empty marker " << Describe(marker);
    screens_test::ExpectLabelsReadWell(frame, view);
}

// The language doubles as the test's name suffix, so a failure shows which run it belongs to.
// GoogleTest accepts only letters, digits and underscores there, so a value such as "pt-BR" would
// need converting first.
INSTANTIATE_TEST_SUITE_P(Languages, UpgradePanelsShot, ::testing::Values("English", "Japanese"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return info.param; });

} // namespace
} // namespace upgrades_test
