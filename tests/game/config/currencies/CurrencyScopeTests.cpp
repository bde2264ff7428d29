/*
 * Composes the currency controller, the player model and the player service in a real dependency
 * scope over the fixture's fakes, then takes them through build, save loading, one tick and
 * disposal. The save is handed out before the first tick, because that tick is expected to settle
 * a pending experience transaction and raise the player's level from it. Disposal is judged by the
 * pause and quit signals of the fake application state, which must end up without observers.
 */
#include "CurrencyFixture.h"

#include "game/config/currencies/Player.h"
#include "game/config/currencies/PlayerService.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Time.h"

#include <gtest/gtest.h>

namespace {

using currency_test::CurrencyFixture;

// The services composed in a level scope as the level registers them: the
// currency service before the player model and the player service.
TEST(CurrencyScope, ServicesTakeTheSaveAndRunTheirHooksInALevelScope) {
    CurrencyFixture f;
    f.Define("Wood", R"({"startValue": 10})");
    f.Define("Xp", R"({"isXp": true})");
    game::LevelsConfig levels;
    // Level thresholds for the profile below: 15 experience passes 10 but not 20, so a player
    // saved at level 1 is expected to reach level 2.
    levels.XpLevels = {0, 10, 20, 30};
    f.resources.assets[game::GameConfig::PathLevelsData] = &levels;

    engine::Time time;
    // Declared after the fixture and the clock, so it is destroyed before the instances it is
    // bound to.
    engine::Scope scope("Level", time);
    scope.Bind<engine::SignalBus>().FromInstance(&f.bus);
    scope.Bind<game::GameConfig>().FromInstance(&f.config);
    scope.Bind<currency_test::FakeTimeProvider>().As<game::ITimeProvider>().FromInstance(&f.time);
    scope.Bind<game::PoolController>().FromInstance(&f.pool);
    scope.Bind<currency_test::NullLootFactory>().As<game::ILootAnimationFactory>().FromInstance(&f.lootFactory);
    scope.Bind<currency_test::FakeApplicationState>().As<game::IApplicationState>().FromInstance(&f.applicationState);
    scope.Bind<currency_test::FakeLocalization>().As<game::ILocalizationProvider>().FromInstance(&f.localization);
    scope.Bind<game::CurrencyController>()
        .As<game::ICurrencyController, game::ISetLoadedData>()
        .AsSelf()
        .WithDeps<engine::SignalBus, game::ITimeProvider, game::PoolController, game::ILootAnimationFactory,
                  game::IApplicationState, game::ILocalizationProvider, game::GameConfig>();
    scope.Bind<game::Player>().As<game::IPlayer>().AsSelf();
    scope.Bind<game::PlayerService>()
        .As<game::IPlayerService, game::ISetLoadedData>()
        .AsSelf()
        .WithDeps<engine::SignalBus, game::GameConfig, game::ICurrencyController, game::IPlayer>();
    ASSERT_TRUE(scope.Build());

    auto &controller = scope.Resolve<game::CurrencyController>();
    auto &service = scope.Resolve<game::PlayerService>();
    const std::vector<game::ISetLoadedData *> receivers = scope.ResolveAll<game::ISetLoadedData>();
    // Binding order is part of the check: the loop below passes the save on in this sequence, so
    // the balances are loaded before the player service gets its turn.
    ASSERT_EQ(receivers, (std::vector<game::ISetLoadedData *>{&controller, &service}));

    // A profile with 15 experience still in flight since the last run.
    auto saved = std::make_shared<game::GameDataVo>();
    saved->PlayerLevel = 1;
    auto pending = std::make_shared<game::CurrencyTransaction>(std::string("Xp"), 15, std::string("piece"));
    // Backdated by 30 seconds against the fake clock, which does not move afterwards; a single
    // tick still has to credit all 15.
    pending->CreatedDateTime =
        game::DateTime(f.time.GetUtcTime().Ticks() - 30 * game::DateTime::kTicksPerSecond, game::DateTimeKind::Utc);
    saved->CurrenciesAddTransaction->Set("piece", pending);
    for (game::ISetLoadedData *receiver : receivers)
        receiver->SetLoadedData(saved, false);

    scope.Tick();
    EXPECT_EQ(controller.GetAmount("Xp"), 15);
    EXPECT_EQ(scope.Resolve<game::IPlayer>().Level().Value(), 2) << "the player service started with the scope";
    // The services work on the object that was passed in, so the new level and the emptied
    // transaction map can be read straight from `saved`.
    EXPECT_EQ(saved->PlayerLevel, 2);
    EXPECT_TRUE(saved->CurrenciesAddTransaction->Empty());

    scope.Dispose();
    EXPECT_FALSE(f.applicationState.pause.HasObservers());
    EXPECT_FALSE(f.applicationState.quit.HasObservers());
}

} // namespace
