#pragma once
// The shipped game run to a ballista salvo on the first island: the main
// level's ballista built with the experience of ballista level 3, the travel
// to island_1, and the island's copy activated.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/ballista/BallistaAddedReactiveSystem.h"
#include "game/battle/ballista/IBallistaService.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcBallista.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"

#include <gtest/gtest.h>

#include <memory>

namespace shipped_test {

class ShippedBallistaLevel : public ShippedLevel {
protected:
    static constexpr int32_t kExperienceOfLevel3 = 75; // rows 0 + 25 + 50

    static game::GameEntity *Ballista(engine::Scope &level) {
        const auto &ballistas = level.Resolve<game::IBuildingsProvider>().GetBallista();
        return ballistas.empty() ? nullptr : ballistas.front();
    }

    // The main level with its ballista built and the experience of level 3; null when it never got ready.
    engine::Scope *StartMainLevelWithBallista() {
        LoadGame();
        engine::Scope *level = WaitForPrepared("game_level");
        EXPECT_NE(level, nullptr) << "the main level never got ready";
        game::GameEntity *ballista = level != nullptr ? Ballista(*level) : nullptr;
        EXPECT_NE(ballista, nullptr) << "the main level has its ballista";
        if (ballista == nullptr)
            return nullptr;
        mainZoneWasOn = ballista->ballista().Data->ActivateTriggerZone()->GameObject().ActiveSelf();
        ballista->buildingView().BuildingView->LevelUp(1);
        auto &currency = level->Resolve<game::ICurrencyController>();
        currency.SetCurrency(
            std::make_shared<game::CurrencyAmount>(currency.GetBallistaXpCurrencyData(), kExperienceOfLevel3));
        RunFrames(5);
        return level;
    }

    // Then island_1, prepared; null when it never got ready.
    engine::Scope *TravelToFirstIsland(engine::Scope &main) {
        main.Resolve<game::ISceneController>().LoadTravelLevel(0);
        engine::Scope *island = WaitForPrepared("island_1");
        EXPECT_NE(island, nullptr) << "island_1 never got ready";
        if (island != nullptr)
            RunFrames(10);
        return island;
    }

    bool mainZoneWasOn = true;
};

} // namespace shipped_test
