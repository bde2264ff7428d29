/*
 * Drives the shop screen against a scripted store and checks what its views show and which tickets
 * reach the wallet. A test first adjusts the tables, the offer or the store script, then opens the
 * shop, clicks through the view's buttons and ticks time until the clips and the store's answer
 * have run. Table edits come before Open, as the packs are made from the rows on opening. A test
 * with its own store script calls Start before anything else, because that rebuilds the level
 * under the views.
 */
#include "game/screens/offers/UiShopViewPresenter.h"

#include "game/screens/offers/OfferScreensFixture.h"

#include "game/screens/common/UiHelper.h"

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

#include <string>

namespace screens_test {
namespace {

// The shipped tables: three ticket packs (5, 15 and 40), the no-ads offers.
class Shop : public OfferScreensFixture, public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    // Serves both SetUp and a test that wants other store answers. The second call must dispose
    // the level and the purchases SetUp made before new ones replace them; the null checks let the
    // first call pass. References to packs or views are taken only after it.
    void Start(sdk::StoreScript script = {}) {
        if (level)
            level->Dispose();
        if (purchases)
            purchases->Dispose();
        StartStore(std::move(script));
        BuildLevel();
    }
    void Open() {
        shop->Open();
        // One frame passes before a test reads the views. The show clip is still running then,
        // which is why the sale mark is hidden at this point.
        Tick();
    }

    // Fetch a pack anew after a reopening, since the shop then shows new items. The order is that
    // of the ticket rows in the table.
    const std::vector<game::UiShopItemTicketView *> &Packs() { return shopView->collectionShopItemTicket->GetItems(); }
    game::UiShopItemNoAds &Item() { return *shopView->uiShopItemNoAds; }
    static void Click(game::UiShopItemTicketView &pack) { pack.buttonBuy->Button->Click(); }

    // Tickets credited by the store's rewards so far.
    int32_t Tickets() const {
        int32_t total = 0;
        // Sums what was added rather than reading a balance: a sale of 5 and then one of 15 gives
        // 20. Entries without an amount and those in other currencies count as 0.
        for (const auto &entry : wallet.added)
            total += entry.amount != nullptr && entry.amount->Id() == "Ticket" ? entry.amount->Amount() : 0;
        return total;
    }
    // A fourth pack the store's catalogue does not hold.
    void AddUnpricedPack() {
        // Copying a ticket row keeps its currency, and that is what gets the new row listed as a
        // pack. It must be a copy, as the insert below shifts the rows.
        game::ConfigIAPScheme row = Iap().ConfigIAPTableData[2];
        row.Key.clear();
        row.Value.clear();
        row.ShopItemAmount = 99;
        row.ShopItemProductId = "castle.tickets.unknown";
        // At the front the new pack takes index 0 and the shipped ones move to 1, 2 and 3, so a
        // pack that fails to fill would show its effect on those after it.
        Iap().ConfigIAPTableData.insert(Iap().ConfigIAPTableData.begin(), row);
    }
};

TEST_F(Shop, OpensWithTheNoAdsOfferAndAPackPerTicketRow) {
    Open();
    EXPECT_TRUE(shop->IsShow());
    ASSERT_EQ(Packs().size(), 3u);
    EXPECT_EQ(Packs()[0]->ProductId, "castle.tickets.small");
    EXPECT_EQ(Packs()[1]->Amount, 15);
    EXPECT_EQ(TextOf(Packs()[1]->textCount.Get()), "15");
    EXPECT_EQ(TextOf(Packs()[2]->textPrice.Get()), "$6.99");
    EXPECT_EQ(Packs()[0]->icon->sprite, services.resources->Load<engine::Sprite>("Icons/ticket_pack"));
    EXPECT_FALSE(Shown(Packs()[0]->rootLoader.Get()));
    EXPECT_TRUE(Shown(&Item()));
    EXPECT_FALSE(Shown(shopView->rootPurchasedNoAds.Get()));
    EXPECT_EQ(TextOf(Item().textPriceReal.Get()), "$3.49");
    EXPECT_EQ(TextOf(Item().textPriceFull.Get()), "$4.99");
    EXPECT_EQ(TextOf(Item().textTickedCount.Get()), "30");
    EXPECT_EQ(TextOf(Item().textDiscount.Get()), "(hidden)") << "the sale mark waits for the show clip";
    // Long enough for the show clip to bring in the sale mark. The figures agree: $3.49 against
    // $4.99 is about 30 percent less.
    TickSeconds(0.4f);
    EXPECT_EQ(TextOf(Item().textDiscount.Get()), "30%");
}

TEST_F(Shop, APremiumPlayerSeesThePurchasedBlockAndStillThePacks) {
    // Set before Open, so that the shop already finds the player premium when it fills its views.
    sdk::Vexolt::enablePremium();
    Open();
    EXPECT_TRUE(Shown(shopView->rootPurchasedNoAds.Get()));
    EXPECT_FALSE(Shown(&Item()));
    EXPECT_EQ(Packs().size(), 3u);
}

TEST_F(Shop, NoTicketRowsMeansNoPacks) {
    // The rows stay in the table and only their currency changes, so the empty list comes from the
    // choice by currency and not from an empty table.
    for (auto &row : Iap().ConfigIAPTableData) {
        if (row.ShopItemCurrency == "Ticket")
            row.ShopItemCurrency = "Gold";
    }
    Open();
    EXPECT_TRUE(Packs().empty());
}

TEST_F(Shop, AnUnknownOfferIsLoggedAndItsItemHidden) {
    noAdsOffer.offerId = "NoAds99";
    Open();
    EXPECT_TRUE(Logged("[UiShopViewPresenter] SetNoAdsOffer error not found data for offerId = NoAds99"));
    EXPECT_FALSE(Shown(&Item()));
    EXPECT_EQ(Packs().size(), 3u);
}

TEST_F(Shop, ADiscountWithoutAParentShowsOnlyTheDiscountedPrice) {
    // The full price is taken from the parent offer. Without a parent there is nothing to compare
    // with, yet the item keeps its own price and the sale background.
    Offers().ConfigOffersData[2].SpecialOffers_ParentID = "";
    Open();
    EXPECT_EQ(TextOf(Item().textPriceReal.Get()), "$3.49");
    EXPECT_EQ(TextOf(Item().textPriceFull.Get()), "(hidden)");
    EXPECT_TRUE(Shown(Item().rootSaleBg.Get()));
}

TEST_F(Shop, AnOfferChangeRefillsAnOpenShopButNotAClosedOne) {
    noAdsOffer.offerId = "NoAds";
    Open();
    EXPECT_EQ(TextOf(Item().textPriceReal.Get()), "$4.99");
    EXPECT_FALSE(Shown(Item().rootSaleBg.Get()));
    // The stored id changes before the announcement, so the refill finds the new offer whether it
    // reads the field or the announced value.
    noAdsOffer.offerId = "NoAds30";
    noAdsOffer.changes.OnNext("NoAds30");
    EXPECT_EQ(TextOf(Item().textPriceReal.Get()), "$3.49");
    EXPECT_TRUE(Shown(Item().rootSaleBg.Get()));

    shop->Close();
    TickSeconds(0.3f);
    ASSERT_FALSE(shop->IsShow());
    noAdsOffer.offerId = "NoAds";
    noAdsOffer.changes.OnNext("NoAds");
    // Reads the text directly, because TextOf answers "(hidden)" for a node that is not shown.
    EXPECT_EQ(Item().textPriceReal->GetText(), "$3.49") << "a closed shop waits for its next opening";
}

TEST_F(Shop, APackWithoutAPriceShowsItsLoaderAndBlocksNoOtherPack) {
    AddUnpricedPack();
    Open();
    ASSERT_EQ(Packs().size(), 4u);
    game::UiShopItemTicketView &unpriced = *Packs()[0];
    EXPECT_TRUE(Shown(unpriced.rootLoader.Get()));
    EXPECT_EQ(TextOf(unpriced.textPrice.Get()), "(hidden)");
    EXPECT_FALSE(Interactable(unpriced.buttonBuy.Get()));
    // Had this click started a purchase, the next one would be ignored and the total would stay 0
    // instead of reaching 5.
    Click(unpriced);
    Click(*Packs()[1]);
    TickSeconds(0.5f);
    EXPECT_EQ(Tickets(), 5) << "the priced pack sells beside the unpriced one";
}

TEST_F(Shop, ASecondPackIsIgnoredWhileAPurchaseRunsAndSellsAfterTheAnswer) {
    Open();
    Click(*Packs()[0]);
    // The purchase counts as running from the click itself, before the clip has ended or the store
    // has answered.
    EXPECT_EQ(shop->PurchasingProductId(), "castle.tickets.small");
    EXPECT_FALSE(Interactable(Packs()[0]->buttonBuy.Get()));
    EXPECT_EQ(Packs()[0]->animator->LastTrigger(), "purchase");
    // If this click were queued rather than dropped, the total below would be 20 and not 5.
    Click(*Packs()[1]);
    TickSeconds(0.5f); // the purchase clip, then the store's answer
    EXPECT_EQ(Tickets(), 5) << "the second click was ignored";
    EXPECT_EQ(shop->PurchasingProductId(), "");
    EXPECT_TRUE(Interactable(Packs()[0]->buttonBuy.Get()));
    Click(*Packs()[1]);
    TickSeconds(0.5f);
    EXPECT_EQ(Tickets(), 5 + 15);
    EXPECT_TRUE(modal.texts.empty());
}

TEST_F(Shop, APurchaseRunningAcrossAReopeningHoldsItsNewPackUntilTheAnswer) {
    sdk::StoreScript script;
    // The answer comes about 1.4 seconds after the click: 0.4 for the clip and 60 frames for the
    // store. The checks below fall at about 1.2 seconds, still waiting, and 2.2 seconds, answered.
    script.products["castle.tickets.small"].delayFrames = 60;
    Start(script);
    Open();
    Click(*Packs()[0]);
    TickSeconds(0.4f); // the clip; the store answers a second later
    shop->Close();
    TickSeconds(0.3f);
    Open();
    EXPECT_FALSE(Interactable(Packs()[0]->buttonBuy.Get())) << "the new pack of the running purchase";
    Click(*Packs()[1]);
    TickSeconds(0.5f);
    EXPECT_EQ(Tickets(), 0) << "no second purchase while the first runs";
    TickSeconds(1.0f);
    // The tickets arrive although the shop was closed in between: closing the screen does not
    // cancel a running purchase.
    EXPECT_EQ(Tickets(), 5);
    EXPECT_TRUE(Interactable(Packs()[0]->buttonBuy.Get())) << "the answer frees the pack of this opening";
}

TEST_F(Shop, AnOfflineClickBuysOnceTheInternetIsBack) {
    Open();
    network.isReachable = false;
    Click(*Packs()[2]);
    EXPECT_TRUE(Packs()[2]->buttonBuy->HasActiveUpdateCountdown());
    EXPECT_EQ(shop->PurchasingProductId(), "") << "an offline click starts nothing";
    TickSeconds(2.0f);
    EXPECT_EQ(Tickets(), 0);
    // The click is not repeated here. The countdown started on the button notices the connection
    // and buys the pack by itself.
    network.isReachable = true;
    TickSeconds(2.0f);
    EXPECT_EQ(Tickets(), 40);
    TickSeconds(3.0f);
    EXPECT_EQ(Tickets(), 40) << "bought once";
}

TEST_F(Shop, ADuplicateTransactionIsSilentAndHoldsThePacksUntilTheNextOpening) {
    sdk::StoreScript script;
    script.products["castle.tickets.small"].failure = sdk::PurchaseFailureReason::DuplicateTransaction;
    Start(script);
    Open();
    Click(*Packs()[0]);
    TickSeconds(0.5f);
    EXPECT_TRUE(modal.texts.empty());
    EXPECT_FALSE(Interactable(Packs()[0]->buttonBuy.Get()));
    Click(*Packs()[1]);
    TickSeconds(0.5f);
    EXPECT_EQ(Tickets(), 0) << "packs are held after a duplicate answer";
    // Closing and reopening is what lifts the hold; until then the other packs stay blocked too,
    // as the total of 0 shows.
    shop->Close();
    TickSeconds(0.3f);
    Open();
    Click(*Packs()[1]);
    TickSeconds(0.5f);
    EXPECT_EQ(Tickets(), 15);
}

TEST_F(Shop, AnyOtherFailureShowsTheNoticeAndFreesThePack) {
    sdk::StoreScript script;
    script.products["castle.tickets.small"].failure = sdk::PurchaseFailureReason::PaymentDeclined;
    Start(script);
    Open();
    Click(*Packs()[0]);
    TickSeconds(0.5f);
    EXPECT_EQ(modal.texts, std::vector<std::string>{"<ui_message_purchase_failed>"});
    EXPECT_TRUE(Interactable(Packs()[0]->buttonBuy.Get()));
    // Unlike a duplicate transaction, a declined payment ends the purchase at once, so another
    // pack sells without a reopening.
    Click(*Packs()[1]);
    TickSeconds(0.5f);
    EXPECT_EQ(Tickets(), 15);
}

TEST_F(Shop, BuyingNoAdsGrantsItPlaysTheBannerAndTheClipsThenShowsThePurchasedBlock) {
    Open();
    Item().buttonBuy->Button->Click();
    EXPECT_FALSE(Interactable(Item().buttonBuy.Get()));
    // Two frames are enough for the store's answer. The offer is granted and the banner shown
    // first; the item's clips wait until the banner has gone.
    Tick();
    Tick();
    ASSERT_EQ(noAdsOffer.bought.size(), 1u);
    EXPECT_EQ(noAdsOffer.bought[0].offerId, "NoAds30");
    EXPECT_TRUE(noAdsOffer.bought[0].hideButtonNoAdsNow);
    EXPECT_TRUE(banner->IsShow());
    TickSeconds(1.5f); // the banner
    EXPECT_FALSE(banner->IsShow());
    EXPECT_EQ(Item().animator->LastTrigger(), "purchase");
    TickSeconds(0.45f); // the purchase clip
    EXPECT_EQ(Item().animator->LastTrigger(), "hide");
    // The item must stay visible while its hide clip plays; the purchased block takes its place
    // only when that clip ends.
    EXPECT_TRUE(Shown(&Item()));
    TickSeconds(0.3f); // the hide clip
    EXPECT_FALSE(Shown(&Item()));
    EXPECT_TRUE(Shown(shopView->rootPurchasedNoAds.Get()));
    EXPECT_EQ(shopView->animatorNoAds->LastTrigger(), "show");
    EXPECT_TRUE(Shown(shopView->fxNoAdsUiHelper->objects[0].Get())) << "the purchased block's effect restarts";
    EXPECT_TRUE(Interactable(Item().buttonBuy.Get()));
}

TEST_F(Shop, AFailedNoAdsPurchaseShowsTheNoticeAndTheItemAgain) {
    sdk::StoreScript script;
    script.products["castle.noads.30"].failure = sdk::PurchaseFailureReason::PaymentDeclined;
    Start(script);
    Open();
    Item().buttonBuy->Button->Click();
    TickSeconds(0.3f);
    EXPECT_EQ(modal.texts, std::vector<std::string>{"<ui_message_purchase_failed>"});
    EXPECT_TRUE(Shown(&Item()));
    // The failed item plays its show clip again and nothing is granted, but its button stays
    // locked.
    EXPECT_EQ(Item().animator->LastTrigger(), "show");
    EXPECT_FALSE(Interactable(Item().buttonBuy.Get())) << "until the item is filled again";
    EXPECT_TRUE(noAdsOffer.bought.empty());
}

} // namespace
} // namespace screens_test
