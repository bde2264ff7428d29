/*
 * Checks the local store from the outside: what a listener is told, on which frame, and what stays
 * in the data folder for the next store. A typical test makes a store over a temporary folder,
 * starts it with a listener, asks for a purchase and runs frames, as results come from OnFrame and
 * not from the asking call. A second store over the same folder stands for a restart of the game.
 * The last tests read script files, catalogues and receipts without a store.
 */
#include "sdk/store/LocalStore.h"
#include "sdk/store/ProductCatalog.h"
#include "sdk/store/Receipt.h"
#include "sdk/store/StoreScript.h"

#include "sdk/vexolt/TempFolder.h"

#include "engine/kernel/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using sdk::InitializationFailureReason;
using sdk::PurchaseFailureReason;
using sdk::PurchaseProcessingResult;
using testing::ElementsAre;

// Tests expect "$4.99" and 4.99 for "noads" from here, so text and expectations must change
// together. "noads" also has an id of its own for two stores, while "pack" has none.
constexpr const char *kCatalog = R"({"products": [
    {"id": "pack", "type": "Consumable", "priceText": "$0.99", "price": 0.99,
     "payouts": [{"type": "Currency", "quantity": 5}]},
    {"id": "noads", "type": "NonConsumable", "priceText": "$4.99", "price": 4.99,
     "storeIds": {"GooglePlay": "noads_gp", "AppleAppStore": "noads.apple"}}
]})";

// Every call of the store, as one line each; it confirms or not as told.
class RecordingListener final : public sdk::IStoreListener {
public:
    std::vector<std::string> journal;
    sdk::IStoreController *controller = nullptr;
    // Pending leaves a purchase unconfirmed, so the store keeps it and delivers it again at the
    // next start. A test that wants it closed at once sets Complete.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Pending;
    std::function<void(sdk::Product &)> onPurchase;

    void OnInitialized(sdk::IStoreController &store, const sdk::StoreExtensions &extensions) override {
        controller = &store;
        // The line holds the product count and says whether both extensions were given, so one
        // comparison with "initialized 2 with extensions" checks all of it.
        journal.push_back("initialized " + std::to_string(store.AllProducts().size()) +
                          (extensions.apple && extensions.transactionHistory ? " with extensions" : ""));
    }
    // The two overloads write different lines, so the journal shows which one the store called:
    // the one with a message adds a colon and the text.
    void OnInitializeFailed(InitializationFailureReason reason) override {
        journal.push_back("init failed " + std::string(sdk::ReasonName(reason)));
    }
    void OnInitializeFailed(InitializationFailureReason reason, const std::string &message) override {
        journal.push_back("init failed " + std::string(sdk::ReasonName(reason)) + ": " + message);
    }
    PurchaseProcessingResult ProcessPurchase(const sdk::PurchaseEventArgs &purchase) override {
        journal.push_back("process " + purchase.purchasedProduct->definition.id);
        // The hook runs before the answer is returned, so it sees the store and its files while
        // the purchase is still undecided.
        if (onPurchase)
            onPurchase(*purchase.purchasedProduct);
        return answer;
    }
    void OnPurchaseFailed(sdk::Product &product, PurchaseFailureReason reason) override {
        journal.push_back("failed " + product.definition.id + " " + std::string(sdk::ReasonName(reason)));
    }
};

class LocalStoreTest : public testing::Test {
protected:
    LocalStoreTest() {
        folder.Write("catalog.json", kCatalog);
        // Both ids also stand in kCatalog; a product that the catalogue lacks can be added here
        // but not bought.
        builder.AddProduct("pack", sdk::ProductType::Consumable)
            .AddProduct("noads", sdk::ProductType::NonConsumable, {{"noads_gp", "GooglePlay"}});
    }

    // A store of a new process over the test's folder.
    std::unique_ptr<sdk::LocalStore> NewStore(sdk::StoreScript script = {}) {
        // Stores made by one test share the catalogue and the data folder, so what one store
        // writes the next one reads.
        sdk::LocalStoreSettings settings;
        settings.catalogPath = folder.Sub("catalog.json");
        settings.dataFolder = folder.Path();
        settings.script = std::move(script);
        return std::make_unique<sdk::LocalStore>(std::move(settings));
    }
    void Frames(sdk::LocalStore &store, int count) {
        for (int i = 0; i < count; ++i)
            store.OnFrame();
    }
    // One frame is enough because initFrames is 1 unless a script changes it. A fatal assertion
    // returns from this helper alone; the failure is still recorded for the test.
    void Start(sdk::LocalStore &store, RecordingListener &with) {
        store.Initialize(with, builder);
        Frames(store, 1);
        ASSERT_NE(with.controller, nullptr);
    }
    nlohmann::json State() const {
        // With exceptions switched off, a missing or broken file gives a discarded value instead
        // of a throw.
        std::ifstream file(folder.Sub(sdk::LocalStore::kStateFile));
        return nlohmann::json::parse(file, nullptr, false);
    }

    engine::LogCapture log;
    sdk_test::TempFolder folder;
    sdk::ConfigurationBuilder builder;
    RecordingListener listener;
};

// ---- purchases ----

TEST_F(LocalStoreTest, APurchaseIsKeptAsPendingOnDiskBeforeTheListenerHearsOfIt) {
    auto store = NewStore();
    Start(*store, listener);
    // Filled inside the listener's call, because a look at the file after the frame could not tell
    // whether it was written before or after that call.
    nlohmann::json stateAtProcess;
    listener.onPurchase = [&](sdk::Product &) { stateAtProcess = State(); };
    sdk::Product *pack = store->WithID("pack");
    store->InitiatePurchase(*pack);
    EXPECT_THAT(listener.journal, ElementsAre("initialized 2 with extensions")) << "never on the asking frame";
    Frames(*store, 1);

    ASSERT_EQ(stateAtProcess["pending"].size(), 1u);
    EXPECT_EQ(stateAtProcess["pending"][0]["token"], pack->transactionID);
    EXPECT_EQ(stateAtProcess["pending"][0]["receipt"], pack->receipt);
    std::string error;
    auto receipt = sdk::ParseReceipt(pack->receipt, error);
    ASSERT_TRUE(receipt) << error;
    ASSERT_EQ(receipt->purchases.size(), 1u);
    // std::get throws if the receipt is of another store, so this line also checks that a default
    // script makes Google Play receipts.
    EXPECT_EQ(std::get<sdk::GooglePlayReceipt>(receipt->purchases[0]).purchaseToken, pack->transactionID);

    store->ConfirmPendingPurchase(*pack);
    EXPECT_TRUE(store->Pending().empty());
    EXPECT_TRUE(State()["pending"].empty()) << "the confirmation is kept too";
}

// The listeners here answer Pending and nothing is confirmed, so both later runs must deliver the
// same two purchases again.
TEST_F(LocalStoreTest, EverySuccessfulStartInANewProcessRedeliversThePendingOnesInOrder) {
    {
        auto store = NewStore();
        Start(*store, listener);
        store->InitiatePurchase(*store->WithID("noads"));
        store->InitiatePurchase(*store->WithID("pack"));
        Frames(*store, 1);
        ASSERT_EQ(store->Pending().size(), 2u);
    }
    std::vector<std::string> tokens;
    for (int run = 0; run < 2; ++run) {
        // Declared before the store, so the store is destroyed first and does not outlive the
        // listener it was given.
        RecordingListener next;
        next.onPurchase = [&](sdk::Product &product) { tokens.push_back(product.transactionID); };
        auto store = NewStore();
        Start(*store, next);
        EXPECT_THAT(next.journal, ElementsAre("initialized 2 with extensions", "process noads", "process pack"));
    }
    // Two runs with two purchases give four tokens: 0 and 1 come from the first run, 2 and 3 from
    // the second. Equal tokens across the runs show that the old purchase came back and no new one
    // was made.
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0], tokens[2]);
    EXPECT_EQ(tokens[1], tokens[3]);
    EXPECT_NE(tokens[0], tokens[1]);
}

TEST_F(LocalStoreTest, ACompleteAnswerConfirmsAtOnce) {
    auto store = NewStore();
    // This answer takes the place of a call to ConfirmPendingPurchase: after the delivering frame
    // the purchase is no longer pending and its token counts as confirmed.
    listener.answer = PurchaseProcessingResult::Complete;
    Start(*store, listener);
    store->InitiatePurchase(*store->WithID("pack"));
    Frames(*store, 1);
    EXPECT_TRUE(store->Pending().empty());
    EXPECT_EQ(store->ConfirmedTokens().size(), 1u);
}

TEST_F(LocalStoreTest, ScriptedOutcomesAndDelaysReachTheListenerWithTheirReason) {
    sdk::StoreScript script;
    // The pair is the failure reason and the delay in frames, so the result is due on the third
    // frame after the request.
    script.products["pack"] = {PurchaseFailureReason::UserCancelled, 3};
    auto store = NewStore(script);
    Start(*store, listener);
    store->InitiatePurchase(*store->WithID("pack"));
    // After two frames the journal holds just the "initialized" line, hence the size of 1; the
    // third frame adds the failure.
    Frames(*store, 2);
    EXPECT_EQ(listener.journal.size(), 1u) << "three frames, not two";
    Frames(*store, 1);
    EXPECT_EQ(listener.journal.back(), "failed pack UserCancelled");
    // The code is "LOCAL_" followed by the name of the reason.
    EXPECT_EQ(store->GetLastStoreSpecificPurchaseErrorCode(), "LOCAL_UserCancelled");
    ASSERT_TRUE(store->GetLastPurchaseFailureDescription());
    EXPECT_EQ(store->GetLastPurchaseFailureDescription()->productId, "pack");
    EXPECT_TRUE(store->Pending().empty()) << "nobody paid for a failed purchase";
}

TEST_F(LocalStoreTest, ADetachedListenerHearsNothingAndItsPurchaseStaysPending) {
    auto store = NewStore();
    Start(*store, listener);
    store->InitiatePurchase(*store->WithID("pack"));
    // Detached after the request but before the frame that delivers it: the purchase still goes
    // through and is kept, with nobody there to confirm it.
    store->Detach(listener);
    Frames(*store, 2);
    EXPECT_THAT(listener.journal, ElementsAre("initialized 2 with extensions"));
    EXPECT_EQ(store->Pending().size(), 1u);
}

TEST_F(LocalStoreTest, APromotedProductIsOfferedOncePerDataFolderThroughTheInterceptor) {
    sdk::StoreScript script;
    script.promotedProduct = "pack";
    std::vector<std::string> intercepted;
    builder.SetPromotionalPurchaseInterceptor(
        [&](sdk::Product &product) { intercepted.push_back(product.definition.id); });
    // Both runs use the same script, builder and folder, so only something kept in the folder can
    // stop the second offer. Without it the interceptor would have noted "pack" twice.
    for (int run = 0; run < 2; ++run) {
        RecordingListener next;
        auto store = NewStore(script);
        Start(*store, next);
        Frames(*store, 2);
    }
    EXPECT_THAT(intercepted, ElementsAre("pack"));
}

// ---- the start ----

TEST_F(LocalStoreTest, AScriptedNumberOfStartsFailBeforeOneSucceeds) {
    sdk::StoreScript script;
    script.initFailures = 2;
    script.initFailureReason = InitializationFailureReason::AppNotKnown;
    script.initFailureMessage = "unknown app";
    script.initFrames = 2;
    auto store = NewStore(script);
    // One store takes all the attempts, each with the two frames it needs to report. Attempts 0
    // and 1 use up the two scripted failures and attempt 2 succeeds, while InitializeCalls counts
    // all three.
    for (int attempt = 0; attempt < 3; ++attempt) {
        store->Initialize(listener, builder);
        Frames(*store, 2);
    }
    EXPECT_THAT(listener.journal, ElementsAre("init failed AppNotKnown: unknown app",
                                              "init failed AppNotKnown: unknown app", "initialized 2 with extensions"));
    EXPECT_EQ(store->InitializeCalls(), 3);

    // A builder without products fails with a reason and no message, so this journal line has no
    // colon.
    RecordingListener empty;
    auto other = NewStore();
    other->Initialize(empty, sdk::ConfigurationBuilder{});
    Frames(*other, 1);
    EXPECT_THAT(empty.journal, ElementsAre("init failed NoProductsAvailable"));
}

TEST_F(LocalStoreTest, ProductsCarryTheCataloguesPriceAndUnknownOnesCannotBeBought) {
    builder.AddProduct("not-in-catalogue", sdk::ProductType::Consumable);
    auto store = NewStore();
    Start(*store, listener);
    EXPECT_EQ(store->WithID("noads")->metadata.localizedPriceString, "$4.99");
    EXPECT_DOUBLE_EQ(store->WithID("noads")->metadata.localizedPrice, 4.99);
    // The product can still be looked up, so a caller may ask for it; the refusal comes as a
    // failed purchase on a frame and not as a null pointer.
    sdk::Product *unknown = store->WithID("not-in-catalogue");
    ASSERT_NE(unknown, nullptr);
    store->InitiatePurchase(*unknown);
    Frames(*store, 1);
    EXPECT_EQ(listener.journal.back(), "failed not-in-catalogue ProductUnavailable");
}

// ---- the state file ----

TEST_F(LocalStoreTest, ADamagedStateFileIsSetAsideAndNeverOverwritten) {
    // This is valid JSON of the wrong shape, a number where a list belongs, so a check of the
    // syntax alone would let it through.
    folder.Write(sdk::LocalStore::kStateFile, "{\"pending\": 7}");
    auto store = NewStore();
    int setAside = 0;
    // The store has not been started yet, so the constructor has already moved the file. rfind
    // from position 0 matches only at the start of the name, and each match adds 1.
    for (const auto &entry : std::filesystem::directory_iterator(folder.Path()))
        setAside += entry.path().filename().string().rfind(std::string(sdk::LocalStore::kStateFile) + ".bad-", 0) == 0;
    EXPECT_EQ(setAside, 1);
    EXPECT_TRUE(store->Pending().empty());
    EXPECT_TRUE(log.Contains("moved aside to"));

    Start(*store, listener);
    store->InitiatePurchase(*store->WithID("pack"));
    Frames(*store, 1);
    EXPECT_EQ(State()["pending"].size(), 1u) << "a new state file beside the one set aside";
}

TEST_F(LocalStoreTest, WhenThePurchaseCannotBeKeptNobodyIsCharged) {
    // A data folder that is a file: nothing can be written under it.
    folder.Write("not-a-folder", "x");
    sdk::LocalStoreSettings settings;
    settings.catalogPath = folder.Sub("catalog.json");
    settings.dataFolder = folder.Sub("not-a-folder");
    sdk::LocalStore store(settings);
    Start(store, listener);
    store.InitiatePurchase(*store.WithID("pack"));
    Frames(store, 1);
    // A purchase that cannot be saved is reported as failed and dropped. Had it been delivered,
    // the next start would know nothing of it.
    EXPECT_EQ(listener.journal.back(), "failed pack Unknown");
    EXPECT_TRUE(store.Pending().empty());
    EXPECT_TRUE(log.Contains("cannot write"));
}

// ---- the script file, the catalogue and receipts ----

TEST(StoreScript, TheFileSetsWhatItKnowsAndRefusesTheEditorSwitch) {
    sdk_test::TempFolder folder;
    engine::LogCapture log;
    // Good, wrong and unknown settings stand together to show that one bad entry does not stop the
    // rest. "Nope" is no known failure, the message is a number, and the outer "delayFrames" has a
    // meaning only under a product.
    folder.Write("script.json", R"({"initFrames": 4, "initFailures": -1, "initFailureReason": "Other",
        "promotedProduct": "pack", "killOnConfirm": true, "storeName": "AppleAppStore", "editor": true,
        "products": {"pack": {"failure": "PaymentDeclined", "delayFrames": 2}, "bad": {"failure": "Nope"}},
        "delayFrames": 0, "initFailureMessage": 3})");
    sdk::StoreScript script;
    script.ReadFile(folder.Sub("script.json"));
    EXPECT_EQ(script.initFrames, 4);
    EXPECT_EQ(script.initFailures, -1);
    EXPECT_EQ(script.initFailureReason, InitializationFailureReason::Other);
    EXPECT_EQ(script.promotedProduct, "pack");
    EXPECT_TRUE(script.killOnConfirm);
    EXPECT_EQ(script.storeName, "AppleAppStore");
    EXPECT_FALSE(script.editor) << "only code switches the editor path on";
    EXPECT_EQ(script.OutcomeOf("pack").failure, PurchaseFailureReason::PaymentDeclined);
    EXPECT_EQ(script.OutcomeOf("pack").delayFrames, 2);
    EXPECT_FALSE(script.OutcomeOf("bad").failure) << "a bad entry is skipped";
    EXPECT_TRUE(script.initFailureMessage.empty());
    EXPECT_TRUE(log.Contains("products/bad/failure"));
    EXPECT_TRUE(log.Contains("initFailureMessage"));
    EXPECT_TRUE(log.Contains("delayFrames: unknown setting"));

    // A file that is missing and one that holds no JSON object both leave the defaults as they
    // were, here initFrames 1.
    sdk::StoreScript untouched;
    untouched.ReadFile(folder.Sub("missing.json"));
    folder.Write("broken.json", "{");
    untouched.ReadFile(folder.Sub("broken.json"));
    EXPECT_EQ(untouched.initFrames, 1);
    EXPECT_TRUE(log.Contains("broken.json: expected a JSON object"));
}

struct CatalogCase {
    const char *name;
    // JSON text of one broken entry, placed after a good one in the catalogue.
    const char *entry;
    const char *error; // part of the one error line
};

// GoogleTest finds this function through the type's namespace and prints the case name instead of
// the raw bytes of the row.
void PrintTo(const CatalogCase &row, std::ostream *out) {
    *out << row.name;
}

class BrokenCatalogEntries : public testing::TestWithParam<CatalogCase> {};

TEST_P(BrokenCatalogEntries, AreReportedWithTheirPathAndLeftOut) {
    std::vector<std::string> errors;
    // The good entry has index 0, so the broken one is reported as /products/1. The case "Twice"
    // depends on this entry's id being "good".
    const std::string text = std::string(R"({"products": [{"id": "good"}, )") + GetParam().entry + "]}";
    sdk::ProductCatalog catalog = sdk::ProductCatalog::Read(text, "store_catalog.json", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("store_catalog.json /products/1"));
    EXPECT_THAT(errors[0], testing::HasSubstr(GetParam().error));
    // At least one and not exactly one: the test asks that the good entry stays first and leaves
    // the size of the rest open.
    ASSERT_GE(catalog.allProducts.size(), 1u);
    EXPECT_EQ(catalog.allProducts[0].id, "good");
}

INSTANTIATE_TEST_SUITE_P(
    Entries, BrokenCatalogEntries,
    testing::Values(
        CatalogCase{"NoId", R"({"type": "Consumable"})", "/id: expected a non-empty text"},
        CatalogCase{"Twice", R"({"id": "good"})", "listed twice"},
        CatalogCase{"UnknownType", R"({"id": "x", "type": "Gift"})", "unknown product type"},
        CatalogCase{"NegativePrice", R"({"id": "x", "price": -1})", "/price"},
        CatalogCase{"PayoutWithoutQuantity", R"({"id": "x", "payouts": [{"type": "Currency"}]})", "/payouts/0"},
        CatalogCase{"StoreIdNotText", R"({"id": "x", "storeIds": {"GooglePlay": 5}})", "/storeIds/GooglePlay"}),
    [](const testing::TestParamInfo<CatalogCase> &info) { return std::string(info.param.name); });

// A whole number has no decimal part, so 100.0 gives "100", and 0.1 gives its short form and not
// the longer value a double really holds.
TEST(ProductCatalogPayout, WritesItsQuantityAsInvariantText) {
    for (auto [quantity, text] : {std::pair{100.0, "100"}, std::pair{2.5, "2.5"}, std::pair{0.1, "0.1"}}) {
        sdk::ProductCatalogPayout payout;
        payout.quantity = quantity;
        EXPECT_EQ(payout.QuantityText(), text);
    }
}

TEST(Receipts, EachStoreGivesItsOwnRecordAndGarbageIsNoReceipt) {
    std::string error;
    auto google = sdk::ParseReceipt(sdk::MakeReceipt(sdk::kGooglePlayStore, "pack", "token-0001", "d"), error);
    auto apple = sdk::ParseReceipt(sdk::MakeReceipt(sdk::kAppleAppStore, "pack", "tok2", "d"), error);
    auto other = sdk::ParseReceipt(sdk::MakeReceipt("Other", "pack", "tok3", "d"), error);
    // Each receipt has gone to text and back; the store name in it picks the record type that the
    // variant holds, which the next three checks ask for.
    ASSERT_TRUE(google && apple && other) << error;
    EXPECT_EQ(std::get<sdk::GooglePlayReceipt>(google->purchases.at(0)).purchaseToken, "token-0001");
    EXPECT_EQ(std::get<sdk::AppleInAppPurchaseReceipt>(apple->purchases.at(0)).originalTransactionIdentifier, "tok2");
    EXPECT_TRUE(std::holds_alternative<sdk::OtherStoreReceipt>(other->purchases.at(0)));
    // These are empty text, JSON that is no object, an object whose store is a number, and text
    // that is no JSON.
    for (const char *garbage : {"", "[]", "{\"store\": 1}", "not json"})
        EXPECT_FALSE(sdk::ParseReceipt(garbage, error)) << garbage;
    // The log text may show the end of a token but not the whole: the last four characters of
    // "token-0001" give "...0001".
    const std::string described = sdk::DescribeForLog(google->purchases[0]);
    EXPECT_EQ(described.find("token-0001"), std::string::npos) << described;
    EXPECT_NE(described.find("...0001"), std::string::npos) << described;
    EXPECT_EQ(sdk::TokenTail("abcdefgh"), "...efgh");
}

} // namespace
