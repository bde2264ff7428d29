// The leader's upgrade panel on its shipped template, with the shipped
// leader and his upgrade sequences under the real sequence rules: the rows,
// their refresh by balance, the last step, the extra gold by ad or ticket
// and the offer counting, the close interstitial and a missing record.

#include "game/screens/hud/HudFixture.h"
#include "game/screens/upgrades/UpgradePanelFakes.h"

#include "game/buildings/upgrades/IBuildingCharacterUpgradeAddedReactiveSystem.h"
#include "game/buildings/upgrades/UpgradeSequence.h"
#include "game/buildings/upgrades/UpgradeSequenceController.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/RecordingCurrencyController.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/providers/NullBuildingsProvider.h"
#include "game/core/save/SavedRecords.h"
#include "game/monetisation/AnalyticsCounters.h"
#include "game/monetisation/FakeAds.h"
#include "game/monetisation/IRwUiOfferProvider.h"
#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/upgrades/UiCharUpgradeViewPresenter.h"

#include "engine/kernel/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "sdk/vexolt/Vexolt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace upgrades_test {
namespace {

// Here the upgrade rules are real and only what surrounds them is faked: the controller works on
// the shipped leader's sequences, and the wallet holds balances that a purchase really lowers. The
// panel is opened and closed by the zone's activate and deactivate streams, not by a direct call.
// The records list is shared between the fixture and the leader, so a test can set a level or drop
// a record before opening. Signals and wallet operations land in one journal, in order.
class CharPanel : public screens_test::HudFixture, public ::testing::Test {
protected:
    CharPanel() {
        sdk::OfflineSettings settings;
        settings.initFrames = 0;
        settings.rewardedAvailable = true;
        // The SDK's state is static and outlives a single test, so it is set up anew here, ahead
        // of the reward button's construction, and put back to default settings in the destructor.
        sdk::Vexolt::Reset(settings).init({"abcdefg"});
        wallet.journal = &journal;
        wallet.config = services.gameConfig.get();
        sequences.Initialize(); // binds the steps' prices to the shipped currencies
        engine::SceneObject &object = scenes->CreateObject("Leader");
        leader.leader = &object.AddComponent<game::CharacterView>();
        leader.leader->characterData = services.resources->Load<game::CharacterData>("Game/Characters/Leader");
        records = game::NewList<std::shared_ptr<game::UpgradeSequenceDto>>();
        // The controller fills the list with one record for each of the leader's sequences. The
        // fixture keeps its handle to the same list, so later edits through Record() reach the
        // panel.
        sequences.InitUpgradeSequenceDto(*records, leader.leader->CharacterData()->UpgradeSequenceList());
        leader.leader->SetUpgradeData(records);
        view = PlaceView<game::UiCharUpgradeView>("Ui/Views/UiCharUpgradeView");
        // The reward button comes with the placed template and gets its dependencies by hand,
        // before the presenter that uses it starts.
        view->buttonReward->Construct(*services.gameConfig, scheduler, network);
        panel = &Start<game::UiCharUpgradeViewPresenter>(*view, *services.gameConfig, ads, zone, leader, sequences,
                                                         wallet, offers, preferences);
        subscriptions.push_back(bus.GetStream<game::SignalShowInterstitial>().Subscribe(
            [this](const game::SignalShowInterstitial &signal) { journal.push_back("ad " + signal.Place); }));
        // The line is the event name, then the action and the place if the event has them:
        // "custom_ctr show @Gold_ad_rewarded_upgrades_addgold" has both, while "rewarded_offer
        // @ad_rewarded_upgrades_addgold" has no action.
        subscriptions.push_back(bus.GetStream<game::SignalAnalyticsCustomSend>().Subscribe(
            [this](const game::SignalAnalyticsCustomSend &signal) {
                const game::EventValue *action = signal.EventData.Find("action_type");
                const game::EventValue *place = signal.EventData.Find("place");
                journal.push_back(signal.EventName + (action != nullptr ? " " + action->ToText() : "") +
                                  (place != nullptr ? " @" + place->ToText() : ""));
            }));
        subscriptions.push_back(
            bus.GetStream<game::SignalShowRewarded>().Subscribe([this](const game::SignalShowRewarded &signal) {
                journal.push_back("ticket " + signal.Place + " " + signal.Reward->ToString());
            }));
    }
    ~CharPanel() override { sdk::Vexolt::Reset({}); }

    const std::vector<game::UiCharUpgradeItemView *> &Rows() const {
        return view->collectionCharUpgradeItem->GetItems();
    }
    // Looks a row up by its sequence, so tests don't depend on the order of rows. A missing type
    // is recorded as a failure, and the first row is returned only because a reference is needed;
    // the panel must have been opened, or there is no first row to return.
    game::UiCharUpgradeItemView &Row(game::EUpgradeSequenceType type) const {
        for (game::UiCharUpgradeItemView *row : Rows()) {
            if (row->upgradeSequence->Type() == type)
                return *row;
        }
        ADD_FAILURE() << "no row of " << game::UpgradeSequenceTypeName(type);
        return *Rows().front();
    }
    // Gives the live record, so writing its Level changes the leader's state. The list must not be
    // empty.
    game::UpgradeSequenceDto &Record(game::EUpgradeSequenceType type) {
        for (auto &record : *records) {
            if (record->Type == type)
                return *record;
        }
        return *records->front();
    }
    // The number of steps is also the highest level a record can reach: levels in records start at
    // 0 and each purchase adds one.
    size_t Steps(game::EUpgradeSequenceType type) const {
        for (const game::UpgradeSequence *sequence : leader.leader->CharacterData()->UpgradeSequenceList()) {
            if (sequence->Type() == type)
                return sequence->Sequence().size();
        }
        return 0;
    }
    int Count(const std::string &line) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), line));
    }
    // Read from the preferences given to the presenter, so clearing the journal does not reset it.
    int ShowCount() const {
        return game::AnalyticsCounters::GetAdShowCount(preferences, "ad_rewarded_upgrades_addgold");
    }

    BalanceWallet wallet;
    ZoneStreams<game::IBuildingCharacterUpgradeAddedReactiveSystem> zone;
    Leader leader;
    game::NullBuildingsProvider buildings;
    // The initialiser uses the wallet and the buildings provider, so this member has to stay
    // declared after both.
    game::UpgradeSequenceController sequences{bus, buildings, services.resources.get(), &wallet};
    DoublingOffers offers;
    monetisation_test::FakeAds ads;
    engine::MemoryPreferences preferences;
    game::SavedList<std::shared_ptr<game::UpgradeSequenceDto>> records;
    game::UiCharUpgradeView *view = nullptr;
    game::UiCharUpgradeViewPresenter *panel = nullptr;
    std::vector<std::string> journal;
    std::vector<engine::Subscription> subscriptions;
};

TEST_F(CharPanel, TheRowsAreTheLeadersSequencesWithTheirCaptionsRewrittenOnALanguageChange) {
    // No entity is needed to open this panel, because its rows come from the leader and not from
    // the zone.
    zone.activate.OnNext(nullptr);
    ASSERT_EQ(Rows().size(), 5u);
    EXPECT_EQ(Rows().front()->textCaption->GetText(), "text of upgrade_caption_LeaderDamage");
    zone.deactivate.OnNext(nullptr);
    zone.activate.OnNext(nullptr);
    EXPECT_EQ(Rows().size(), 5u) << "built once";
    // The new prefix must be in place before the event, since the captions are fetched again while
    // the event is handled.
    texts.prefix = "テキスト ";
    texts.languageChange.OnNext("Japanese");
    EXPECT_EQ(Rows().back()->textCaption->GetText(), "テキスト upgrade_caption_LeaderMaxStack");
}

TEST_F(CharPanel, StatsAreWholeNumbersButSpeedHasOneDecimal) {
    zone.activate.OnNext(nullptr);
    game::UiCharUpgradeItemView &speed = Row(game::EUpgradeSequenceType::Speed);
    const std::string next = speed.textStatNew->GetText();
    // Guards the substr below: with a text of one character, size() - 2 would wrap round to a huge
    // position and throw.
    ASSERT_GE(next.size(), 2u);
    EXPECT_EQ(next.substr(next.size() - 2), ".5") << "the first speed step adds a half: " << next;
    game::UiCharUpgradeItemView &health = Row(game::EUpgradeSequenceType::Health);
    EXPECT_EQ(health.textStatOld->GetText(), "150");
    EXPECT_EQ(health.textStatNew->GetText(), "175");
    // The label is one above the record: a fresh record has level 0 and shows "1".
    EXPECT_EQ(health.textLevelNumber->GetText(), "1");
}

TEST_F(CharPanel, GoldArrivingEnablesARowAndBuyingSpendsRaisesAndRefreshes) {
    zone.activate.OnNext(nullptr);
    game::UiCharUpgradeItemView &speed = Row(game::EUpgradeSequenceType::Speed);
    ASSERT_NE(speed.price, nullptr);
    EXPECT_FALSE(speed.buttonUpgrade->interactable) << "nothing held";
    // Exactly the price is credited, so the button must already work when the balance equals the
    // price and nothing is left over.
    wallet.Change(speed.price->Currency()->Id(), speed.price->Amount());
    EXPECT_TRUE(speed.buttonUpgrade->interactable) << "the balance change refreshes the open panel";
    // Taken before the click, because the purchase refreshes the row for its next step while the
    // journal holds the price that was paid.
    const std::string price = speed.price->ToString();
    // Drops the "custom_ctr show" line written on opening, so the zero expected below speaks for
    // the purchase alone.
    journal.clear();
    speed.buttonUpgrade->Click();
    EXPECT_EQ(journal.front(), "spend " + price + " with sound");
    EXPECT_EQ(Count("custom_ctr show @Gold_ad_rewarded_upgrades_addgold"), 0) << "a balance change never counts";
    EXPECT_EQ(Record(game::EUpgradeSequenceType::Speed).Level, 1);
    EXPECT_EQ(speed.textLevelNumber->GetText(), "2");
}

TEST_F(CharPanel, TheLastStepBoughtShowsTheMaxMarkerAndTheStepCountPlusOne) {
    const auto type = game::EUpgradeSequenceType::MaxStack;
    // Leaves one step to buy, and must be set before the rows are filled on opening. With ten
    // steps the record would start at 9, the purchase would take it to 10 and the label would show
    // 11.
    Record(type).Level = static_cast<int32_t>(Steps(type)) - 1;
    zone.activate.OnNext(nullptr);
    game::UiCharUpgradeItemView &row = Row(type);
    wallet.Change(row.price->Currency()->Id(), row.price->Amount());
    row.buttonUpgrade->Click();
    EXPECT_EQ(row.textLevelNumber->GetText(), std::to_string(Steps(type) + 1));
    EXPECT_TRUE(row.maxLevel->ActiveSelf());
    EXPECT_FALSE(row.statsRoot->ActiveSelf());
    EXPECT_FALSE(row.buttonUpgrade->GameObject().ActiveSelf());
}

TEST_F(CharPanel, WithATicketTheTicketButtonShowsAndNoOfferIsCounted) {
    // The ticket has to be held before the panel opens, as the choice between the two buttons is
    // checked without any later balance change.
    wallet.tickets = 1;
    zone.activate.OnNext(nullptr);
    EXPECT_TRUE(view->buttonTickets->GameObject().ActiveSelf());
    EXPECT_FALSE(view->buttonReward->GameObject().ActiveSelf());
    EXPECT_EQ(view->currencyViewTickets->textAmount->GetText(), "200") << "the base amount scaled by level";
    EXPECT_EQ(ShowCount(), 0);
    EXPECT_EQ(Count("rewarded_offer @ad_rewarded_upgrades_addgold"), 0);
    view->buttonTickets->Click();
    // The click is followed only as far as the signal, which carries the place and the reward; the
    // gold itself is not checked here.
    EXPECT_EQ(Count("ticket ad_rewarded_upgrades_addgold Gold : 200"), 1);
}

TEST_F(CharPanel, WithoutATicketEachOpeningCountsTheOfferAndAFailedAdGrantsNothingButCountsAgain) {
    zone.activate.OnNext(nullptr);
    EXPECT_EQ(ShowCount(), 1);
    EXPECT_EQ(Count("rewarded_offer @ad_rewarded_upgrades_addgold"), 1);
    EXPECT_EQ(Count("custom_ctr show @Gold_ad_rewarded_upgrades_addgold"), 1);
    // Opening alone writes both the "show" and the "click" lines. The "claim" line waits for the
    // button to be pressed, and "income" for an ad that ends well.
    EXPECT_EQ(Count("custom_ctr click @Gold_ad_rewarded_upgrades_addgold"), 1);
    EXPECT_EQ(view->currencyView->textAmount->GetText(), "200");

    view->buttonReward->Button->Click();
    EXPECT_EQ(Count("custom_ctr claim @Gold_ad_rewarded_upgrades_addgold"), 1);
    // Stops the test if no ad was requested, since the next line needs its callback.
    ASSERT_EQ(ads.rewarded, (std::vector<std::string>{"ad_rewarded_upgrades_addgold"}));
    ads.pending(false);
    EXPECT_EQ(Count("add Gold : 200"), 0);
    EXPECT_EQ(ShowCount(), 2) << "the refresh after the ad counts again";

    view->buttonReward->Button->Click();
    ads.pending(true);
    EXPECT_EQ(Count("add Gold : 200"), 1);
    EXPECT_EQ(Count("custom_ctr income @Gold_ad_rewarded_upgrades_addgold"), 1);
    // One count comes from opening and one from the refresh after each of the two ads, which makes
    // 3. If the 200 gold arriving in the wallet counted as well, this would be 4.
    EXPECT_EQ(ShowCount(), 3) << "the gold's own balance change counts nothing";
}

// Goes through the three ways to close: the close button, the second button behind it and the
// zone's deactivation. The journal is never cleared, so the total of 3 also fails if one way fires
// twice.
TEST_F(CharPanel, EveryCloseFiresTheUpgradeCloseInterstitial) {
    zone.activate.OnNext(nullptr);
    view->buttonClose->Click();
    Seconds(0.5f);
    zone.activate.OnNext(nullptr);
    Seconds(0.6f);
    view->buttonCloseBack->Click();
    Seconds(0.5f);
    zone.activate.OnNext(nullptr);
    Seconds(0.6f);
    zone.deactivate.OnNext(nullptr);
    Seconds(0.5f);
    EXPECT_EQ(Count("ad ad_interstitial_ui_upgrade_close"), 3);
    EXPECT_FALSE(view->IsShow());
}

TEST_F(CharPanel, AMissingRecordLogsTheExactErrorAndLeavesItsRowAlone) {
    // Done before opening, so the row is never filled. The leader has five sequences, and the four
    // records left are the "count = 4" in the expected error.
    records->erase(std::remove_if(records->begin(), records->end(),
                                  [](const auto &r) { return r->Type == game::EUpgradeSequenceType::Health; }),
                   records->end());
    engine::LogCapture log;
    zone.activate.OnNext(nullptr);
    EXPECT_TRUE(log.Contains("[UiCharUpgradeViewPresenter] error currentUpgradeSequenceDto is null for type = Health; "
                             "char id = Leader; character.UpgradeSequenceDtoList count = 4"))
        << (log.Lines().empty() ? std::string() : log.Lines().front().text);
    // The row is still there, because rows are built from the sequences and not from the records.
    // Its label must equal that of the prefab, which shows that nothing was written to it.
    EXPECT_EQ(Row(game::EUpgradeSequenceType::Health).textLevelNumber->GetText(),
              view->collectionCharUpgradeItem->GetCollectionPrefab()->textLevelNumber->GetText());
}

} // namespace
} // namespace upgrades_test
