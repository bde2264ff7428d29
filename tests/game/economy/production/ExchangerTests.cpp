/*
 * Checks the market's exchange zone: when it appears, which level is saved, and which signals
 * reach subscribers. StartMarket builds the market, subscribes to the system's two streams, makes
 * the entity and runs the system once; the tests then change the level or move the leader and read
 * the zone, the save or the list of published lines.
 */
#include "../../buildings/zones/PaymentZoneFixture.h"

#include "game/core/ecs/ObjectComponents.h"
#include "game/core/save/GameDataVo.h"
#include "game/economy/production/ResourceExchangerAddedReactiveSystem.h"

#include <gmock/gmock.h>

namespace disposal_test {
namespace {

using ::testing::ElementsAre;

class ExchangerFixture : public payment_test::PaymentZoneFixture {
protected:
    // The taps are subscribed before the entity is made and the system runs, so a signal published
    // during the start would be recorded too. Execute comes after Construct because the system has
    // no market to set up before that.
    game::TriggerZone &StartMarket(int32_t level) {
        MakeBuilding(site, "Market", level);
        auto &exchanger = site.object->AddComponent<game::OcResourceExchanger>();
        zone = &MakeZone(*site.object, "Exchange zone", {0.0f, 0.0f, 0.0f});
        exchanger.activateTriggerZone = zone;
        exchanger.resourceExchangeData.push_back({"Wood", "Gold", 0.5f});
        system.OnActivateZone()
            .Subscribe([this](game::GameEntity *e) { published.push_back("activate " + payment_test::NameOf(e)); })
            .AddTo(taps);
        system.OnDeactivateZone()
            .Subscribe([this](game::GameEntity *e) { published.push_back("deactivate " + payment_test::NameOf(e)); })
            .AddTo(taps);
        site.view->Construct(scope, context, &bus, scope, pool.get(), &texts, &config, nullptr, &navMesh);
        system.Execute();
        return *zone;
    }

    // Declared ahead of the system, which is constructed with a reference to it. The last market
    // level is read back from this save.
    level_test::FakeGameData saved;
    game::ResourceExchangerAddedReactiveSystem system{context, saved};
    Site site;
    game::TriggerZone *zone = nullptr;
    std::vector<std::string> published;
};

TEST_F(ExchangerFixture, AMarketAtLevelZeroHasNoZoneUntilItsFirstBuild) {
    StartMarket(0);
    EXPECT_FALSE(zone->GameObject().ActiveSelf());
    site.view->LevelUp(1);
    EXPECT_TRUE(zone->GameObject().ActiveSelf());
    EXPECT_EQ(buildingsProvider.GetMarketEntity(), site.view->Entity());
}

TEST_F(ExchangerFixture, EveryLevelUpIsKeptAsTheLastMarketLevel) {
    StartMarket(1);
    site.view->LevelUp(2);
    site.view->LevelUp(3);
    EXPECT_EQ(saved.gameData->LastMarketLevel, 3);

    // Lowering the level to 1 makes a wrong write visible: the saved level would fall from 3.
    site.view->SetLevel(1); // a restore is no level-up
    EXPECT_EQ(saved.gameData->LastMarketLevel, 3);
}

TEST_F(ExchangerFixture, StoppingInTheZonePublishesTheMarketOnceAndLeavingOnce) {
    StartMarket(1);
    PlaceLeader(zone->GetTransform().Position());
    // Runs on after the stop, and ElementsAre compares the whole list, so a second activation on a
    // later frame would fail the test.
    Run(0.2f);
    EXPECT_THAT(published, ElementsAre("activate Market"));
    Leave();
    Run(0.1f);
    EXPECT_THAT(published, ElementsAre("activate Market", "deactivate Market"));
}

} // namespace
} // namespace disposal_test
