// The shipped main level under the real application and level scopes: the
// top-bar panel, the settings screen, the no-ads popup and banner and the
// shop are composed on their shipped templates with both screen groups, the
// level runs without an error line, and every shipped ticket pack the shop
// shows has a price from the shipped catalogue.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/monetisation/PurchaseController.h"
#include "game/screens/hud/UiCastleProgressViewPresenter.h"
#include "game/screens/hud/UiPlayerResourcesViewPresenter.h"
#include "game/screens/map/UiBattleActivateMapViewPresenter.h"
#include "game/screens/offers/UiChestRewardPresenter.h"
#include "game/screens/offers/UiOfferNoAdsViewPresenter.h"
#include "game/screens/offers/UiOfferResourcesButtonViewPresenter.h"
#include "game/screens/offers/UiPurchasedNoAdsViewPresenter.h"
#include "game/screens/offers/UiSchemeBallistaFancySkipped.h"
#include "game/screens/offers/UiSchemeMainTop.h"
#include "game/screens/offers/UiSchemeOfferNoAds.h"
#include "game/screens/offers/UiShopViewPresenter.h"
#include "game/screens/settings/UiSettingsOpenViewPresenter.h"
#include "game/screens/settings/UiSettingsViewPresenter.h"
#include "game/screens/upgrades/UiBarracksUpgradeViewPresenter.h"
#include "game/screens/upgrades/UiCharUpgradeViewPresenter.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "sdk/store/Store.h"

#include <chrono>
#include <thread>
#include <vector>

namespace shipped_test {
namespace {

// Runs the shipped level against a store that is reset before the load and again after teardown,
// so store settings last for one test only. A test begins with StartLevel and checks its result
// for null before using the scope.
class ShippedOfferScreens : public ShippedLevel {
protected:
    // The level scope once its store is ready; the level starts after its
    // mesh is baked on a worker thread, so this waits on the wall clock.
    engine::Scope *StartLevel() {
        // The store must have its settings before LoadGame, because the level starts its purchases
        // during the load; a later reset would pull the store out from under them.
        sdk::Store::Reset(sdk::Store::DefaultSettings(dataDir.string()));
        LoadGame();
        // The limit is in real seconds, not frames: frames can run far faster than the worker
        // bakes, so a frame count would run out early on a quick machine.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            kernel.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // The scope is looked up afresh on each pass, since it does not exist in the first
            // frames; finding the controller is not enough either, as its store may still be
            // starting.
            engine::Scope *level = LevelScopeWith<game::PurchaseController>();
            if (level != nullptr && level->TryResolve<game::PurchaseController>()->IsInitialized())
                return level;
        }
        // Null means the sixty seconds ran out, so a caller has to assert on the result before it
        // resolves anything.
        return nullptr;
    }
    // The base teardown runs first, while the store still has the settings the level was started
    // with; only then is the store put back to empty settings for the next test.
    void TearDown() override {
        ShippedLevel::TearDown();
        sdk::Store::Reset({});
    }
};

// Expands to one entry per type, in the order the types are written, with a null entry for a type
// that is not registered. The cast to the interface gives pointers that compare equal to those a
// group returns.
template <class... T> std::vector<game::IUiPresenter *> PresentersOf(engine::Scope &level) {
    return {static_cast<game::IUiPresenter *>(level.TryResolve<T>())...};
}

TEST_F(ShippedOfferScreens, TheLevelComposesTheScreensAndBothGroupsAndRunsWithoutAnError) {
    engine::Scope *level = StartLevel();
    ASSERT_NE(level, nullptr) << "the level never started its store";
    auto *panel = level->TryResolve<game::UiSettingsOpenViewPresenter>();
    ASSERT_NE(panel, nullptr);
    // The interface and the concrete type must lead to one instance, otherwise callers of the two
    // would work with different panels.
    EXPECT_EQ(level->TryResolve<game::IUiSettingsOpenViewPresenter>(), panel);
    EXPECT_NE(level->TryResolve<game::UiSettingsViewPresenter>(), nullptr);
    EXPECT_NE(level->TryResolve<game::UiOfferNoAdsViewPresenter>(), nullptr);
    EXPECT_NE(level->TryResolve<game::UiPurchasedNoAdsViewPresenter>(), nullptr);
    auto *shop = level->TryResolve<game::UiShopViewPresenter>();
    ASSERT_NE(shop, nullptr);
    for (game::IUiPresenter *presenter :
         PresentersOf<game::UiSettingsOpenViewPresenter, game::UiSettingsViewPresenter, game::UiOfferNoAdsViewPresenter,
                      game::UiPurchasedNoAdsViewPresenter, game::UiShopViewPresenter>(*level))
        EXPECT_NE(presenter->GetUiView(), nullptr) << "a screen without its shipped template";
    EXPECT_NE(panel->NoAd(), nullptr);
    EXPECT_TRUE(panel->View()->buttonSettings->GameObject().ActiveInHierarchy()) << "the gear is always there";

    auto *mainTop = level->TryResolve<game::UiSchemeMainTop>();
    auto *offerNoAds = level->TryResolve<game::UiSchemeOfferNoAds>();
    ASSERT_TRUE(mainTop && offerNoAds);
    // The comparison covers order as well as membership, so moving a presenter within its group
    // fails here. The extra parentheses keep the commas between the template arguments from
    // splitting the macro's arguments.
    EXPECT_EQ(mainTop->GetPresenters(),
              (PresentersOf<game::UiPlayerResourcesViewPresenter, game::UiSettingsOpenViewPresenter,
                            game::UiCastleProgressViewPresenter, game::UiOfferResourcesButtonViewPresenter>(*level)));
    EXPECT_EQ(offerNoAds->GetPresenters(),
              (PresentersOf<game::UiShopViewPresenter, game::UiChestRewardPresenter, game::UiSettingsViewPresenter,
                            game::UiBarracksUpgradeViewPresenter, game::UiCharUpgradeViewPresenter,
                            game::UiBattleActivateMapViewPresenter>(*level)));
    EXPECT_EQ(level->TryResolve<game::UiSchemeBallistaFancySkipped>(), nullptr) << "built, not registered";

    // Every shipped ticket pack has a catalogue price.
    shop->Open();
    RunFrames(40);
    const auto &packs = shop->View()->collectionShopItemTicket->GetItems();
    // The count guards the loop below, which would pass without checking anything if the
    // collection were empty.
    EXPECT_EQ(packs.size(), 3u);
    for (game::UiShopItemTicketView *pack : packs) {
        EXPECT_FALSE(pack->textPrice->GetText().empty()) << pack->ProductId << " has no price";
        EXPECT_TRUE(pack->textPrice->GameObject().ActiveInHierarchy()) << pack->ProductId;
        EXPECT_FALSE(pack->rootLoader->ActiveSelf()) << pack->ProductId;
    }
    shop->Close();
    // The settings screen opens after the shop has closed, so the error check at the end also
    // covers one screen following the other.
    level->TryResolve<game::UiSettingsViewPresenter>()->Open();
    RunFrames(40);
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
