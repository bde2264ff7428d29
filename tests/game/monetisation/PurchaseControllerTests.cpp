/*
 * Drives a real PurchaseController against a scripted store and checks what a player is granted,
 * what gets saved and what the store is told. A purchase goes in through Purchase, the store
 * answers over the next frames, and the outcome shows up in the wallet, the saved transaction ids,
 * the store's pending and confirmed lists, and a journal of callbacks. The store is shared static
 * state, so a test that needs its own script resets it before the controller is composed. A pack's
 * own callback also waits for its hint, which a test ends with hints.FinishAll.
 */
#include "MonetisationFixture.h"

#include "game/monetisation/PurchaseController.h"
#include "game/monetisation/PurchaseHelper.h"

#include "engine/scene/Random.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

using namespace monetisation_test;
using game::PurchaseController;
using game::PurchaseFailureStatus;
using game::PurchaseStatus;
using sdk::PurchaseFailureReason;

constexpr const char *kPack = "castle.tickets.small";
constexpr const char *kNoAds = "castle.noads";
constexpr const char *kBrokenPack = "castle.gold.small"; // its row names a currency that does not exist

// One level's purchases over the fixture's store.
class Purchases : public MonetisationFixture {
protected:
    Purchases() {
        // The no-ads product has no row here, so the tests buy it without a table reward. The
        // second row is well formed except for its currency, which keeps the missing-currency test
        // apart from a missing-row case.
        tables.SetIap({{"shop_enabled", "true"}}, {ShopRow("Ticket", 5, kPack), ShopRow("Unknown", 100, kBrokenPack)});
    }
    // Members die in reverse order, so journal and failures would go before the subscriptions and
    // controller that write to them. Disposing here stops those callbacks while the vectors still
    // exist.
    ~Purchases() override { Dispose(); }

    // Both streams are subscribed before Initialize, so an outcome raised during start-up would be
    // noted too. The helper is built on the controller and so comes second. A test must set the
    // scene flags, store script and write behaviour it wants before this call.
    void Compose() {
        controller = std::make_unique<PurchaseController>(bus, config, *load, scene, *wallet, &hints, *data,
                                                          kernel.RootScheduler());
        helper = std::make_unique<game::PurchaseHelper>(scene, *controller, kernel.RootScheduler());
        subscriptions.Add(controller->OnPurchaseComplete().Subscribe(
            [this](const PurchaseStatus &status) { journal.push_back("complete " + status.Data.ProductId); }));
        subscriptions.Add(controller->OnPurchaseFail().Subscribe(
            [this](const PurchaseFailureStatus &status) { failures.push_back(status.PurchaseFailureReason); }));
        controller->Initialize();
        helper->Initialize();
    }
    // The level and its services go; the store and the data folder stay.
    void Dispose() {
        // The subscriptions go first so that nothing raised during teardown reaches the journal.
        // The helper goes before the controller because it was constructed with a reference to it.
        // The null checks let this run before any Compose and again from the destructor.
        subscriptions.Dispose();
        if (helper)
            helper->Dispose();
        if (controller)
            controller->Dispose();
        helper.reset();
        controller.reset();
    }
    // A new process: a new store over the same folder, a saved game as on disk.
    void Restart(sdk::StoreScript script = {}) {
        // The old controller has to be gone before data, load and wallet are replaced, because it
        // was built on the old ones. The load fake is made from the new data's record, so data
        // comes first. The journal, failures, hints and scene carry over, so entries from before
        // the restart are still there.
        Dispose();
        sdk::Store::Reset(StoreSettings(std::move(script)));
        data = std::make_unique<FakeGameData>();
        load = std::make_unique<FakeGameDataLoad>(data->gameData);
        wallet = std::make_unique<Wallet>();
        Compose();
    }
    // ASSERT_TRUE leaves only this helper when it fails, so the calling test still runs on and may
    // report further failures that stem from the store not being ready.
    void StartInitialised() {
        Compose();
        StartLevel();
        Frames(3);
        ASSERT_TRUE(controller->IsInitialized());
    }
    // The label is copied into the callback, since the callback runs frames after the caller's
    // argument has gone. The journal gets the label and the product id, as in "bought
    // castle.tickets.small", so a callback that ran for the wrong product is visible.
    PurchaseController::CompleteAction Note(std::string what) {
        return [this, what](const PurchaseStatus &status) { journal.push_back(what + " " + status.Data.ProductId); };
    }
    PurchaseController::FailAction NoteFail(std::string what) {
        return [this, what](const PurchaseFailureStatus &status) {
            journal.push_back(what + " " + std::string(sdk::ReasonName(status.PurchaseFailureReason)));
        };
    }
    // The reference points into the current data object. Restart destroys that object, so call
    // this again afterwards and do not keep the result.
    const std::vector<std::string> &Transactions() const { return *data->gameData->PurchaseTransactionsId; }

    // Must stay declared above load, whose initialiser reads data->gameData.
    std::unique_ptr<FakeGameData> data = std::make_unique<FakeGameData>();
    std::unique_ptr<FakeGameDataLoad> load = std::make_unique<FakeGameDataLoad>(data->gameData);
    FakeSceneController scene;
    std::unique_ptr<Wallet> wallet = std::make_unique<Wallet>();
    RecordingHints hints;
    std::unique_ptr<PurchaseController> controller;
    std::unique_ptr<game::PurchaseHelper> helper;
    engine::CompositeDisposable subscriptions;
    std::vector<std::string> journal;
    std::vector<PurchaseFailureReason> failures;
};

// ---- granting once ----

TEST_F(Purchases, OneTransactionDeliveredTwiceGrantsOnceAndTheRepeatIsNotConfirmed) {
    StartInitialised();
    controller->Purchase(kPack, Note("bought"), NoteFail("failed"));
    Frames(2);
    // The purchase is already complete by now; ending the hint releases the "bought" callback, so
    // the journal is settled before the repeat begins.
    hints.FinishAll();
    ASSERT_EQ(Transactions().size(), 1u);
    ASSERT_EQ(Store().ConfirmedTokens().size(), 1u);

    // The store delivers the same purchase again.
    sdk::Product *product = controller->GetProductById(kPack);
    ASSERT_NE(product, nullptr);
    // This registers a fresh pair of callbacks, and the next line delivers the old product by hand
    // with no frame in between. The event therefore still carries the first transaction id, and
    // the refusal lands on the "again" pair.
    controller->Purchase(kPack, Note("again"), NoteFail("again failed"));
    controller->ProcessPurchase(sdk::PurchaseEventArgs{product});
    hints.FinishAll();

    EXPECT_EQ(wallet->Granted("Ticket"), 5);
    EXPECT_EQ(Transactions().size(), 1u);
    EXPECT_EQ(*data->gameData->PurchasesProductId, std::vector<std::string>{kPack});
    EXPECT_EQ(Store().ConfirmedTokens().size(), 1u) << "a repeat is never confirmed";
    EXPECT_THAT(failures, testing::ElementsAre(PurchaseFailureReason::DuplicateTransaction));
    // ElementsAre is an exact match, so it also rules out a second "complete" line and a
    // successful "again" line.
    EXPECT_THAT(journal, testing::ElementsAre("complete castle.tickets.small", "bought castle.tickets.small",
                                              "again failed DuplicateTransaction"));
    EXPECT_TRUE(Logged("PurchaseComplete validateLocalDoubleTransactionId = False"));
}

TEST_F(Purchases, AnEmptyTransactionIdIsRefusedAndStaysPending) {
    sdk::StoreScript script;
    // Without a token the transaction id comes out empty. The controller reports this with the
    // same reason as a repeat, DuplicateTransaction, and grants nothing; as it is not confirmed
    // either, the purchase remains in the store's pending list.
    script.storeName = "OtherStore"; // its records carry no token
    sdk::Store::Reset(StoreSettings(script));
    StartInitialised();
    controller->Purchase(kPack, Note("bought"), NoteFail("failed"));
    Frames(2);

    EXPECT_EQ(wallet->Granted("Ticket"), 0);
    EXPECT_TRUE(Transactions().empty());
    EXPECT_THAT(journal, testing::ElementsAre("failed DuplicateTransaction"));
    EXPECT_EQ(Store().Pending().size(), 1u);
    EXPECT_TRUE(Store().ConfirmedTokens().empty());
}

// ---- the order of the outcome ----

TEST_F(Purchases, APacksCallbackWaitsForTheHintAndANoAdsCallbackComesFirst) {
    StartInitialised();
    std::vector<std::string> callsAtCallback;
    // The SDK's call list is copied inside the callback because only its state at that moment
    // proves the order; by the end of the test trackPurchase could be there already.
    controller->Purchase(kNoAds, [&](const PurchaseStatus &) {
        journal.push_back("no-ads callback");
        for (const sdk::VexoltCall &call : sdk::Vexolt::Offline().Calls())
            callsAtCallback.push_back(call.name);
    });
    controller->Purchase(kPack, Note("pack callback"));
    Frames(2);
    // Checked before FinishAll on purpose: the pack is complete, yet its own callback is absent.
    // The no-ads purchase needs no hint, and its callback even precedes its "complete" line.
    EXPECT_THAT(journal,
                testing::ElementsAre("no-ads callback", "complete castle.noads", "complete castle.tickets.small"));
    EXPECT_THAT(callsAtCallback, testing::Not(testing::Contains("trackPurchase")))
        << "the no-ads callback runs before the SDK hears of the purchase";
    // Just one hint for two purchases: the pack's 5 tickets. The no-ads purchase shows none.
    EXPECT_EQ(hints.shown, std::vector<int32_t>{5});

    hints.FinishAll();
    EXPECT_EQ(journal.back(), "pack callback castle.tickets.small");
}

TEST_F(Purchases, APackAndANoAdsPurchaseInFlightReachTheirOwnCallbacks) {
    StartInitialised();
    controller->Purchase(kPack, Note("pack"), NoteFail("pack failed"));
    controller->Purchase(kNoAds, Note("no-ads"), NoteFail("no-ads failed"));
    Frames(2);
    hints.FinishAll();
    // Contains is used because the order of the two callbacks is not the point here. The last
    // check catches the no-ads callback being run for the pack's product.
    EXPECT_THAT(journal, testing::Contains("pack castle.tickets.small"));
    EXPECT_THAT(journal, testing::Contains("no-ads castle.noads"));
    EXPECT_THAT(journal, testing::Not(testing::Contains("no-ads castle.tickets.small")));
}

TEST_F(Purchases, AFailedPurchaseReachesItsFailureCallbackWithTheStoresReason) {
    sdk::StoreScript script;
    script.products[kPack].failure = PurchaseFailureReason::PaymentDeclined;
    sdk::Store::Reset(StoreSettings(script));
    StartInitialised();
    controller->Purchase(kPack, Note("bought"), NoteFail("failed"));
    Frames(2);
    EXPECT_THAT(journal, testing::ElementsAre("failed PaymentDeclined"));
    EXPECT_TRUE(Logged("PurchaseController OnPurchaseFailed : castle.tickets.small"));
    EXPECT_TRUE(Logged("Store specific error code: LOCAL_PaymentDeclined"));
    EXPECT_TRUE(Logged("Purchase failure description message: scripted outcome"));
}

TEST_F(Purchases, ARowWithAMissingCurrencyLogsItsErrorAndStillCompletes) {
    StartInitialised();
    controller->Purchase(kBrokenPack, Note("bought"));
    Frames(2);
    EXPECT_TRUE(Logged("[PurchaseController] ApplyReward error : not found currency Unknown; for product id = "
                       "castle.gold.small"));
    // Nothing finishes a hint in this test, so the callback arrived without waiting for one.
    EXPECT_THAT(journal, testing::Contains("bought castle.gold.small"));
    EXPECT_TRUE(wallet->added.empty());
}

// ---- the store's start ----

struct InitFailureCase {
    const char *name;
    sdk::InitializationFailureReason reason;
    std::optional<std::string> message;
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument lookup and prints the short name in place of the struct's raw
// bytes.
void PrintTo(const InitFailureCase &row, std::ostream *out) {
    *out << row.name;
}

class InitFailures : public Purchases, public testing::WithParamInterface<InitFailureCase> {};

TEST_P(InitFailures, LogTheirLinesAndLeaveTheStoreUninitialised) {
    sdk::StoreScript script;
    script.initFailures = -1;
    script.initFailureReason = GetParam().reason;
    script.initFailureMessage = GetParam().message.value_or("");
    sdk::Store::Reset(StoreSettings(script));
    Compose();
    std::vector<bool> answers;
    // The level is not started here, so this Init call is what asks the store to start. The exact
    // match on answers shows that the callback is told false once, not once per frame.
    controller->Init([&](bool ok) { answers.push_back(ok); });
    Frames(2);
    EXPECT_FALSE(controller->IsInitialized());
    EXPECT_EQ(controller->InitializationFailureReason(), GetParam().reason);
    EXPECT_EQ(answers, std::vector<bool>{false});
    for (const std::string &line : GetParam().lines)
        EXPECT_TRUE(Logged(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, InitFailures,
    testing::Values(InitFailureCase{"BillingUnavailable",
                                    sdk::InitializationFailureReason::BillingUnavailable,
                                    std::nullopt,
                                    {"PurchaseController OnInitializeFailed error = BillingUnavailable",
                                     "PurchaseController OnInitializeFailed Billing disabled!"}},
                    InitFailureCase{"NoProducts",
                                    sdk::InitializationFailureReason::NoProductsAvailable,
                                    std::nullopt,
                                    {"PurchaseController OnInitializeFailed No products available for purchase!"}},
                    InitFailureCase{
                        "AppNotKnownWithMessage",
                        sdk::InitializationFailureReason::AppNotKnown,
                        "no such app",
                        {"PurchaseController OnInitializeFailed message = no such app",
                         "PurchaseController OnInitializeFailed s your App correctly uploaded on the relevant "
                         "publisher console?"}},
                    InitFailureCase{"Other",
                                    sdk::InitializationFailureReason::Other,
                                    std::nullopt,
                                    {"PurchaseController OnInitializeFailed undefined InitializationFailureReason"}}),
    [](const testing::TestParamInfo<InitFailureCase> &info) { return std::string(info.param.name); });

TEST_F(Purchases, AFailedStartIsRetriedEveryFiveSecondsUntilItSucceeds) {
    sdk::StoreScript script;
    script.initFailures = 2;
    sdk::Store::Reset(StoreSettings(script));
    Compose();
    StartLevel();
    std::vector<int> calls;
    for (int second = 1; second <= 22; ++second) {
        Seconds(1.0);
        calls.push_back(Store().InitializeCalls());
    }
    // The level start's try, then one each 5 s from 10 s on, until the third succeeds.
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3}));
    EXPECT_TRUE(controller->IsInitialized());
}

TEST_F(Purchases, NothingRunsOnATravelLevel) {
    scene.isTravelLevel = true;
    Compose();
    StartLevel();
    // Twenty seconds is longer than the retry test needs for its third try, so a count of zero
    // rules out the retries as well as the first attempt.
    Seconds(20.0);
    EXPECT_EQ(Store().InitializeCalls(), 0);
    EXPECT_FALSE(controller->IsInitialized());
}

TEST_F(Purchases, TheEditorPathCompletesInOneToThreeSecondsWithANewGuidEachTime) {
    sdk::StoreScript script;
    script.editor = true;
    sdk::Store::Reset(StoreSettings(script));
    Compose();
    for (int round = 0; round < 2; ++round) {
        std::optional<PurchaseStatus> bought;
        controller->Purchase(kNoAds, [&](const PurchaseStatus &status) { bought = status; });
        // The two waits straddle the allowed range: 0.875 s is short of 1 s, and 0.875 + 2.25 =
        // 3.125 s is past 3 s. The variable bought is new in each round, so the second round
        // cannot pass on the first one's result.
        Seconds(0.875);
        EXPECT_FALSE(bought) << "before 1 s";
        Seconds(2.25);
        ASSERT_TRUE(bought) << "by 3 s";
        EXPECT_TRUE(engine::IsGuid(bought->Data.TransactionId)) << bought->Data.TransactionId;
    }
    ASSERT_EQ(Transactions().size(), 2u);
    EXPECT_NE(Transactions()[0], Transactions()[1]);
    EXPECT_EQ(Store().InitializeCalls(), 0) << "the editor path never uses the store";
}

// ---- confirmed only once saved ----

TEST_F(Purchases, AConfirmationComesOnlyAfterTheSaveHoldingThePurchaseIsWritten) {
    StartInitialised();
    std::vector<size_t> confirmedAtWrite;
    // Runs at the moment of the write and records how many tokens the store had confirmed by then.
    // The single 0 expected below means one write, with no confirmation before it.
    data->onWrite = [&] { confirmedAtWrite.push_back(Store().ConfirmedTokens().size()); };
    controller->Purchase(kPack);
    Frames(2);
    ASSERT_EQ(data->writes.size(), 1u);
    EXPECT_EQ(confirmedAtWrite, std::vector<size_t>{0});
    EXPECT_EQ(data->writes[0].transactions, Transactions()) << "the write already holds the transaction";
    EXPECT_EQ(data->writes[0].products, std::vector<std::string>{kPack});
    // No hint has been finished at this point, so the confirmation depends on the write and not on
    // the player's hint.
    EXPECT_EQ(Store().ConfirmedTokens().size(), 1u);
    EXPECT_TRUE(Store().Pending().empty());
}

TEST_F(Purchases, AFailedWriteConfirmsNothingAndTheNextProcessGrantsItOnce) {
    data->canWrite = false;
    StartInitialised();
    controller->Purchase(kPack);
    Frames(2);
    EXPECT_EQ(data->failedWrites, 1);
    EXPECT_TRUE(Store().ConfirmedTokens().empty());
    ASSERT_EQ(Store().Pending().size(), 1u);
    // Copied, because Restart resets the store that holds the pending entry. The same token has to
    // come back as the transaction id and as the confirmed token.
    const std::string token = Store().Pending()[0].token;

    // The failed save never reached the disk: the next process starts from without it.
    Restart();
    StartLevel();
    Frames(3);
    hints.FinishAll();
    EXPECT_EQ(wallet->Granted("Ticket"), 5);
    EXPECT_EQ(Transactions(), std::vector<std::string>{token});
    EXPECT_EQ(Store().ConfirmedTokens(), std::vector<std::string>{token});
    EXPECT_TRUE(Store().Pending().empty());

    // And a later start has nothing left to deliver.
    Restart();
    StartLevel();
    Frames(3);
    // Each restart begins with an empty wallet and an empty save, so a purchase delivered again
    // would be granted again and seen here. Zero therefore shows that the store itself had nothing
    // left to hand over.
    EXPECT_EQ(wallet->Granted("Ticket"), 0);
    EXPECT_TRUE(Transactions().empty());
}

TEST_F(Purchases, TheLogNamesAReceiptByItsStoreLengthAndTokenEndNeverWhole) {
    StartInitialised();
    controller->Purchase(kPack);
    Frames(2);
    const sdk::Product *product = controller->GetProductById(kPack);
    ASSERT_TRUE(product != nullptr && product->hasReceipt());
    const sdk::PendingPurchase purchase{kPack, product->transactionID, product->receipt};
    // Takes the last four characters. A token shorter than that would wrap the unsigned
    // subtraction and make substr throw.
    const std::string tail = purchase.token.substr(purchase.token.size() - 4);
    EXPECT_TRUE(Logged("Receipt: store = GooglePlay; length = " + std::to_string(purchase.receipt.size()) +
                       "; token = ..." + tail));
    for (const engine::LogLine &line : log.Lines()) {
        EXPECT_EQ(line.text.find(purchase.receipt), std::string::npos) << line.text;
        // The whole receipt may not appear on any line, but the token is looked for only on lines
        // about receipts or purchase tokens. Other lines are left out of that check.
        if (line.text.find("Receipt") != std::string::npos || line.text.find("purchaseToken") != std::string::npos) {
            EXPECT_EQ(line.text.find(purchase.token), std::string::npos) << line.text;
        }
    }
}

TEST_F(Purchases, GetQuantityReadsTheFirstPayoutAsAWholeNumber) {
    StartInitialised();
    int quantity = -1;
    sdk::Product *product = nullptr;
    // A copy of the catalogue entry, so the edits below do not reach the controller's own item.
    sdk::ProductCatalogItem item = *controller->GetProductCatalogItemById(kPack);
    EXPECT_TRUE(controller->GetQuantity(item, quantity, product));
    EXPECT_EQ(quantity, 5);
    EXPECT_EQ(product, controller->GetProductById(kPack));

    item.payouts[0].quantity = 2.5;
    EXPECT_FALSE(controller->GetQuantity(item, quantity, product));
    EXPECT_TRUE(
        Logged("PurchaseController GetQuantity error product id castle.tickets.small not parse Payout quantity"));

    item.payouts.clear();
    EXPECT_TRUE(controller->GetQuantity(item, quantity, product)) << "no payouts";
    // An item without payouts has just returned true, so a default payout is put back before the
    // id is changed to one the store lacks.
    item.payouts.push_back({});
    item.id = "castle.unknown";
    EXPECT_FALSE(controller->GetQuantity(item, quantity, product)) << "a product the store does not know";
}

} // namespace
