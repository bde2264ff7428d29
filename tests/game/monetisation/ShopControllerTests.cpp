/*
 * Checks when the shop button appears and when a press on it opens the shop. The controller runs
 * against fakes: level start, building and press signals go in, and the top bar's flag and the
 * screen's open count are read back. A test sets the switch and the flags first, then composes the
 * controller, and only then starts the level or builds. Time moves only through the fixture, so
 * the timers can be checked just before and after they are due.
 */
#include "MonetisationFixture.h"

#include "game/monetisation/IIapNoAdsController.h"
#include "game/monetisation/ShopController.h"

#include "engine/files/MemoryContentFiles.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TypeRegistry.h"

namespace {

using namespace monetisation_test;

// The no-ads offer as the gating asks it: whether its building is built,
// and which offers rows require a building.
class FakeNoAds final : public game::IIapNoAdsController {
public:
    bool isBuilt = false;
    std::vector<game::ConfigOffersScheme> rows;

    engine::Observable<std::string> OnOfferChange() const override { return _changes.AsObservable(); }
    bool CheckRequiredNoAdsBuilding() override { return isBuilt; }
    std::string GetNoAdsOfferId() override { return "NoAds"; }
    void BuyOfferSuccess(const std::string &, bool) override {}
    // The first matching row wins. The pointer leads into rows, so it is valid only until that
    // vector changes.
    const game::ConfigOffersScheme *GetOfferForBuilding(const std::string &buildingId) override {
        for (const auto &row : rows) {
            if (row.SpecialOffers_ReqBuilding == buildingId)
                return &row;
        }
        return nullptr;
    }

private:
    engine::Subject<std::string> _changes;
};

class ShopGating : public MonetisationFixture {
protected:
    ShopGating() {
        SetShopEnabled(true);
        noAds.rows = {OfferRow("NoAds", "castle.noads", "Market", 0, 0, 1),
                      OfferRow("Starter", "castle.starter", "Quarry", 0, 0, 1)}; // not a no-ads offer
    }
    // Disposed while the bus, the scene and the screens it was given are still alive; a test that
    // never composed has nothing to dispose.
    ~ShopGating() override {
        if (shop)
            shop->Dispose();
    }
    // The delay of 10 is the time in seconds that the building timers wait.
    void SetShopEnabled(bool on) {
        tables.SetIap({{"shop_enabled", on ? "true" : "false"}, {"noads_delay_show", "10"}}, {});
    }
    // Kept out of the constructor so that a test can change the settings and flags before the
    // controller first reads them.
    void Compose() {
        shop =
            std::make_unique<game::ShopController>(bus, config, &topBar, scene, noAds, &screen, kernel.RootScheduler());
        shop->Initialize();
    }
    // The view keeps a raw pointer to its definition. Definitions sit behind unique_ptr so that
    // their addresses survive when the vector grows. The view is filled in before the signal,
    // because subscribers read it during the call.
    void Build(const std::string &id) {
        auto &definition = definitions.emplace_back(std::make_unique<game::BuildingData>());
        definition->SetIdentity("Game/Buildings/" + id, id);
        auto &view = scenes.CreateObject(id).AddComponent<game::BuildingView>();
        view.buildingData = definition.get();
        view.level = 1;
        bus.Fire(game::SignalBuildingBuild{&view});
    }

    // The order matters: resources are built from files and types, and scenes from resources.
    engine::MemoryContentFiles files;
    engine::TypeRegistry types;
    engine::Resources resources{files, types};
    engine::SceneManager scenes{resources};
    std::vector<std::unique_ptr<game::BuildingData>> definitions;
    FakeSceneController scene;
    FakeNoAds noAds;
    RecordingTopBar topBar;
    RecordingShop screen;
    std::unique_ptr<game::ShopController> shop;
};

TEST_F(ShopGating, WithTheShopSwitchedOffTheButtonStaysHiddenAndPressesAreIgnored) {
    SetShopEnabled(false);
    noAds.isBuilt = true;
    // Starts as shown, so the test proves that the controller hides the button rather than merely
    // leaving it alone.
    topBar.isShopShown = true;
    Compose();
    StartLevel();
    topBar.shopPressed.OnNext({});
    EXPECT_FALSE(topBar.isShopShown);
    EXPECT_EQ(screen.opens, 0);
}

TEST_F(ShopGating, OnATravelLevelTheButtonStaysHiddenButAPressOpensTheShop) {
    scene.isTravelLevel = true;
    noAds.isBuilt = true;
    Compose();
    StartLevel();
    EXPECT_FALSE(topBar.isShopShown);
    topBar.shopPressed.OnNext({});
    EXPECT_EQ(screen.opens, 1);
}

TEST_F(ShopGating, TheButtonShowsAtALevelStartOnceTheOffersBuildingIsBuilt) {
    noAds.isBuilt = true;
    Compose();
    EXPECT_FALSE(topBar.isShopShown);
    StartLevel();
    EXPECT_TRUE(topBar.isShopShown);
    topBar.shopPressed.OnNext({});
    EXPECT_EQ(screen.opens, 1);
}

// Market's timer is due at 10 s and Quarry's, started at 5 s, at 15 s. The checks fall at 10.25,
// 14.25 and 15.5 s.
TEST_F(ShopGating, TwoRequiredBuildingsStartTwoTimersThatShowTheButtonOnlyForPremium) {
    Compose();
    StartLevel();
    Build("Market");
    Seconds(5.0);
    Build("Quarry"); // an offers row that is no no-ads offer counts too
    Build("Farm");   // no row requires it
    Seconds(5.25);
    EXPECT_FALSE(topBar.isShopShown) << "without premium the popup comes instead";

    // Premium arrives after Market's timer has run out. That timer does not act a second time, so
    // the button has to wait for Quarry's.
    sdk::Vexolt::Offline().enablePremium();
    Seconds(4.0);
    EXPECT_FALSE(topBar.isShopShown) << "the second timer is not due yet";
    Seconds(1.25);
    EXPECT_TRUE(topBar.isShopShown);
}

} // namespace
