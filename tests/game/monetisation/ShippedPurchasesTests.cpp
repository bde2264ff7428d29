// The shipped main level under the real application and level scopes: the
// purchases, the no-ads offer and the shop's gating are composed and the
// store starts at the level start without an error; and every product the
// shipped tables sell is in the shipped catalogue.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/monetisation/IapNoAdsController.h"
#include "game/monetisation/PurchaseController.h"
#include "game/monetisation/PurchaseHelper.h"
#include "game/monetisation/ShopController.h"

#include "sdk/store/ProductCatalog.h"
#include "sdk/store/Store.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <thread>

namespace shipped_test {
namespace {

TEST_F(ShippedLevel, ThePurchaseServicesStartTheStoreAtTheLevelStartWithoutAnError) {
    // The store is reached through static functions and outlives a level, so it gets its settings
    // before the game loads and is reset again at the end.
    sdk::Store::Reset(sdk::Store::DefaultSettings(dataDir.string()));
    LoadGame();
    game::PurchaseController *purchases = nullptr;
    // The level starts once its mesh is baked on a worker thread: wait on the wall clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Frames alone could outrun the worker thread, so the loop gives it a millisecond after each
    // one and stops at the deadline. Finding the service is not enough: the loop goes on until the
    // store has answered and the purchases are initialised.
    while ((purchases == nullptr || !purchases->IsInitialized()) && std::chrono::steady_clock::now() < deadline) {
        kernel.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Looked up anew in each pass, since the scope does not exist until the level has been
        // composed.
        if (engine::Scope *level = LevelScopeWith<game::PurchaseController>())
            purchases = level->TryResolve<game::PurchaseController>();
    }
    ASSERT_NE(purchases, nullptr) << "no level scope with the purchases";
    EXPECT_TRUE(purchases->IsInitialized());
    engine::Scope *level = LevelScopeWith<game::PurchaseController>();
    EXPECT_NE(level->TryResolve<game::IIapNoAdsController>(), nullptr);
    EXPECT_NE(level->TryResolve<game::PurchaseHelper>(), nullptr);
    EXPECT_NE(level->TryResolve<game::IShopController>(), nullptr);
    EXPECT_NE(purchases->GetProductById("castle.tickets.small"), nullptr);
    EXPECT_EQ(purchases->GetLocalizedPriceString(purchases->GetProductById("castle.tickets.small")), "$0.99");
    RunFrames(30);
    ExpectNoError();
    sdk::Store::Reset({});
}

// The last argument turns exceptions off, so a missing or malformed file yields a discarded JSON
// value here rather than a throw.
nlohmann::json ReadContent(const std::string &relative) {
    std::ifstream file(std::string(CASTLE_CONTENT_DIR) + "/" + relative);
    return nlohmann::json::parse(file, nullptr, false);
}

// Gathers the product ids from both tables and looks each one up in the catalogue. Shop rows with
// an empty id are left out, as they name no store product; offers rows get no such filter, so an
// empty id there would be looked up too.
TEST(ShippedCatalogue, SellsEveryProductOfTheShopAndTheOffers) {
    std::vector<std::string> errors;
    const sdk::ProductCatalog catalog =
        sdk::ProductCatalog::ReadFile(std::string(CASTLE_CONTENT_DIR) + "/sdk/store_catalog.json", errors);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    std::vector<std::string> sold;
    for (const auto &row : ReadContent("Json/IapData.json")) {
        if (!row["ShopItemProductId"].get<std::string>().empty())
            sold.push_back(row["ShopItemProductId"]);
    }
    for (const auto &row : ReadContent("Json/OffersData.json"))
        sold.push_back(row["SpecialOffersProductId"]);
    // Without a lower bound the loop below would pass on an empty list.
    EXPECT_GE(sold.size(), 6u);
    for (const std::string &id : sold) {
        const sdk::ProductCatalogItem *item = catalog.Find(id);
        ASSERT_NE(item, nullptr) << id << " is sold but not in the catalogue";
        EXPECT_FALSE(item->priceText.empty()) << id;
    }
}

// Collects the shop's ids in a set and expects no offers row to use one of them. The rule is
// checked for the whole offers table, not just for no-ads rows, so a new offer needs a product id
// of its own.
TEST(ShippedCatalogue, NoAdsProductsHaveNoShopRowSoTheirTicketsComeOnce) {
    std::set<std::string> shopProducts;
    for (const auto &row : ReadContent("Json/IapData.json"))
        shopProducts.insert(row["ShopItemProductId"].get<std::string>());
    for (const auto &row : ReadContent("Json/OffersData.json"))
        EXPECT_EQ(shopProducts.count(row["SpecialOffersProductId"].get<std::string>()), 0u) << row["SpecialOffers_ID"];
}

} // namespace
} // namespace shipped_test
