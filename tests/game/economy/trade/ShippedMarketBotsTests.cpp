// The shipped main level with its market economy built, two minutes of game
// time with no input: carriers fill the tent from the sawmill's pile and
// feed the quarry, a seller stands at its counter, customers queue, are
// served in the bot time, pay into the tent's pile and walk back, and every
// bot keeps working.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/IBattleController.h"
#include "game/battle/formations/CharacterFormation.h"
#include "game/battle/formations/StockFormation.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/CharacterView.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/economy/bots/OcProductionSellerBot.h"
#include "game/economy/bots/OcProductionTraderBot.h"
#include "game/economy/bots/OcProductionTransporterBot.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/trade/ITradeTentAddedReactiveSystem.h"
#include "game/economy/trade/OcTradeTent.h"
#include "game/screens/common/UiBuildingMarketCapacityView.h"
#include "game/screens/common/UiCurrencyView.h"

#include "engine/anim/Animator.h"
#include "engine/reactive/CompositeDisposable.h"

#include <map>
#include <string>

namespace shipped_test {
namespace {

// The market, the buildings it needs, the seller stall, the customers' house and both carriers'
// buildings at level 1 (the level file's guids); the quarry at level 2, the first that takes the
// meat the second carrier brings.
constexpr const char *kEconomyBuilt = R"({"Version": 4, "BuildingVo": {
    "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913": {"Level": 1, "IsDestroy": false, "ShouldTransfer": true},
    "9e3f27a4-51c8-4d02-b6f1-7a0c93e4d258": {"Level": 1, "IsDestroy": false, "ShouldTransfer": false},
    "ce154f5f-c30b-387c-4a06-5f024c9e9735": {"Level": 2, "IsDestroy": false, "ShouldTransfer": false},
    "2cd25a9b-a016-d3b0-4111-4593274f0bcd": {"Level": 1, "IsDestroy": false, "ShouldTransfer": false},
    "5b8e2c71-9d34-4f0a-a6c2-3e7f1d9b4a58": {"Level": 1, "IsDestroy": false, "ShouldTransfer": false},
    "bdd640fb-0667-1ad1-1c80-317fa3b1799d": {"Level": 1, "IsDestroy": false, "ShouldTransfer": false},
    "23b8c1e9-3924-56de-3eb1-3b9046685257": {"Level": 1, "IsDestroy": false, "ShouldTransfer": false},
    "bd9c66b3-ad3c-2d6d-1a3d-1fa7bc8960a9": {"Level": 1, "IsDestroy": false, "ShouldTransfer": false},
    "972a8469-1641-9f82-8b9d-2434e465e150": {"Level": 1, "IsDestroy": false, "ShouldTransfer": false}}})";

constexpr int kFrames = 2 * 60 * 60; // two minutes at the fixed 60 Hz step

float PlanarDistance(const glm::vec3 &a, const glm::vec3 &b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

template <class T> T *Building(engine::SceneManager &scenes, const std::string &name) {
    for (T *found : scenes.FindObjectsOfType<T>(true)) {
        if (found->ObjectName() == name)
            return found;
    }
    return nullptr;
}

// What one customer did: slots taken, returns to its spawn point after a visit, and their times.
struct CustomerTrack {
    bool hasSlot = false;
    bool isServed = false;
    int slotsTaken = 0;
    std::vector<int> returnFrames;
};

// What one carrier did: loads taken and delivered.
struct CarrierTrack {
    size_t carried = 0;
    int loads = 0;
    int deliveries = 0;
};

class ShippedMarketBots : public ShippedLevel {
protected:
    void SetUp() override {
        ShippedLevel::SetUp();
        WriteLevelSave(kEconomyBuilt);
    }
    // Loads the level and runs until every bot building has its bots.
    void StartWithBots() {
        LoadGame();
        engine::Scope *scope = nullptr;
        ASSERT_TRUE(
            RunUntil([&] { return (scope = LevelScopeWith<game::ITradeTentAddedReactiveSystem>()) != nullptr; }));
        engine::SceneManager &scenes = *services.scenes;
        // The mesh bakes on a worker thread: wait on the wall clock, not a frame count.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            kernel.RunFrame();
            tent = tent != nullptr ? tent : Building<game::OcTradeTent>(scenes, "Building_Market");
            house = house != nullptr ? house : Building<game::OcProductionTraderBot>(scenes, "Building_House");
            stall = stall != nullptr ? stall : Building<game::OcProductionSellerBot>(scenes, "Building_Stall");
            depot = depot != nullptr ? depot : Building<game::OcProductionTransporterBot>(scenes, "Building_Depot");
            carthouse = carthouse != nullptr ? carthouse
                                             : Building<game::OcProductionTransporterBot>(scenes, "Building_Carthouse");
            if (house != nullptr && stall != nullptr && depot != nullptr && carthouse != nullptr &&
                house->BotsCount() == 2 && stall->BotsCount() == 1 && depot->BotsCount() == 1 &&
                carthouse->BotsCount() == 1)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(tent, nullptr);
        ASSERT_NE(house, nullptr);
        ASSERT_NE(stall, nullptr);
        ASSERT_NE(depot, nullptr);
        ASSERT_NE(carthouse, nullptr);
        ASSERT_EQ(house->BotsCount(), 2) << "the house's level-1 row lists two customers";
        ASSERT_EQ(stall->BotsCount(), 1) << "one seller per stall level";
        ASSERT_EQ(depot->BotsCount(), 1);
        ASSERT_EQ(carthouse->BotsCount(), 1);
        pile = tent->CollectionZone()->StockZone()->stockFormation.Get();
        ASSERT_NE(pile, nullptr);
        wood = tent->UiBuildingMarketCapacityView()->Currencies["Wood"].Get();
        ASSERT_NE(wood, nullptr);
    }

    game::OcTradeTent *tent = nullptr;
    game::OcProductionTraderBot *house = nullptr;
    game::OcProductionSellerBot *stall = nullptr;
    game::OcProductionTransporterBot *depot = nullptr;
    game::OcProductionTransporterBot *carthouse = nullptr;
    game::StockFormation *pile = nullptr;
    game::UiCurrencyView *wood = nullptr;
};

TEST_F(ShippedMarketBots, TwoMinutesWithoutInputKeepTheMarketRunning) {
    ASSERT_NO_FATAL_FAILURE(StartWithBots());
    game::CharacterView *seller = stall->Bots().Bots().front().Get();
    std::vector<game::CharacterView *> customers;
    for (const auto &bot : house->GetBots())
        customers.push_back(bot.Get());
    std::map<game::CharacterView *, CarrierTrack> carriers = {{depot->Bots().Bots().front().Get(), {}},
                                                              {carthouse->Bots().Bots().front().Get(), {}}};
    int payments = 0;
    int paymentsWithoutSeller = 0;
    int paymentsWithoutSell = 0;
    engine::CompositeDisposable subscriptions;
    // Watches the payments once the seller serves, so that its own reaction comes first.
    auto watchPayments = [&] {
        tent->OnPurchaseProcessComplete()
            .Subscribe([&](bool) {
                ++payments;
                if (!tent->TradeTriggerZonePlayer()->IsActive || tent->TradeTriggerZonePlayerLeader()->IsActive)
                    ++paymentsWithoutSeller;
                if (!seller->Animator()->IsTriggerSet("sell"))
                    ++paymentsWithoutSell;
            })
            .AddTo(subscriptions);
    };
    int servicesStarted = 0;
    int servicesWithoutBuy = 0;

    std::map<game::CharacterView *, CustomerTrack> visits;
    int mostQueued = 0;
    int deliveredToTent = 0;
    int lastFill = wood->AccumulatedProgressAmount;
    size_t mostPiled = 0;
    int sellerArrivedFrame = -1;
    const glm::vec3 sellPoint = tent->LevelData()[0].TradeTriggerZonePlayer()->GetTransform().Position();
    for (int frame = 0; frame < kFrames; ++frame) {
        kernel.RunFrame();
        int queued = 0;
        for (game::CharacterView *customer : customers) {
            auto *trader = customer->GetComponent<game::CcTrader>();
            CustomerTrack &track = visits[customer];
            const bool hasSlot = trader->CharacterStockData() != nullptr;
            const bool isServed = wood->InPurchaseProcess.count(trader) > 0;
            if (isServed && !track.isServed) {
                ++servicesStarted;
                engine::Animator *animator = customer->Animator();
                servicesWithoutBuy += animator->IsTriggerSet("buy") || animator->CurrentStateName() == "Buy" ? 0 : 1;
            }
            track.isServed = isServed;
            queued += hasSlot ? 1 : 0;
            track.slotsTaken += hasSlot && !track.hasSlot ? 1 : 0;
            // Back home after a visit: the slot was given up on the way.
            if (!hasSlot && track.slotsTaken > static_cast<int>(track.returnFrames.size()) &&
                PlanarDistance(customer->GetTransform().Position(), trader->SpawnPointTransform()->Position()) <= 0.1f)
                track.returnFrames.push_back(frame);
            track.hasSlot = hasSlot;
        }
        mostQueued = std::max(mostQueued, queued);
        for (auto &[carrier, track] : carriers) {
            const size_t carried = carrier->Stack().size();
            track.loads += carried > 0 && track.carried == 0 ? 1 : 0;
            track.deliveries += carried == 0 && track.carried > 0 ? 1 : 0;
            track.carried = carried;
        }
        if (wood->AccumulatedProgressAmount > lastFill)
            deliveredToTent += wood->AccumulatedProgressAmount - lastFill;
        lastFill = wood->AccumulatedProgressAmount;
        mostPiled = std::max(mostPiled, pile->lootAnimations.size());
        if (sellerArrivedFrame < 0 && PlanarDistance(seller->GetTransform().Position(), sellPoint) <= 0.1f)
            sellerArrivedFrame = frame;
        if (sellerArrivedFrame >= 0 && frame == sellerArrivedFrame + 5) {
            ASSERT_EQ(payments, 0) << "no payment before the seller serves";
            watchPayments();
        }
    }

    EXPECT_GT(deliveredToTent, 0) << "carriers fill the tent from the piles";
    // The market's carrier never waits long; the quarry's waits once the converter holds all the meat it takes.
    EXPECT_GE(carriers[depot->Bots().Bots().front().Get()].deliveries, 10) << "the market's carrier keeps going";
    EXPECT_GE(carriers[carthouse->Bots().Bots().front().Get()].deliveries, 2) << "the quarry's carrier delivers";
    ASSERT_GE(sellerArrivedFrame, 0) << "the seller reaches its counter";
    EXPECT_LT(sellerArrivedFrame, 30 * 60);
    EXPECT_TRUE(tent->TradeTriggerZonePlayer()->IsActive) << "the seller at its counter serves";
    EXPECT_EQ(mostQueued, 2) << "both customers queue at once";
    EXPECT_GE(payments, 10);
    EXPECT_EQ(paymentsWithoutSeller, 0) << "every customer is served by the seller, in the bot time";
    EXPECT_EQ(paymentsWithoutSell, 0) << "every payment plays the seller's selling";
    EXPECT_GE(servicesStarted, payments);
    EXPECT_EQ(servicesWithoutBuy, 0) << "every customer plays its buying when served";
    EXPECT_GT(mostPiled, 0u) << "payments land on the tent's pile";
    for (game::CharacterView *customer : customers) {
        const CustomerTrack &track = visits[customer];
        ASSERT_GE(track.returnFrames.size(), 4u) << "a customer keeps visiting";
        EXPECT_LT(kFrames - track.returnFrames.back(), 25 * 60) << "no customer is stuck at the end";
        // A whole round trip, home to home, lasts a visit and the rest after it.
        const int rounds = static_cast<int>(track.returnFrames.size()) - 1;
        const float meanSeconds = static_cast<float>(track.returnFrames.back() - track.returnFrames.front()) /
                                  static_cast<float>(rounds) / 60.0f;
        EXPECT_GE(meanSeconds, 9.0f) << "a visit and the rest after it";
        EXPECT_LE(meanSeconds, 20.0f);
    }
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
