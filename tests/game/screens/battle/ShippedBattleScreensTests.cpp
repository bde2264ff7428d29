// The shipped levels under the program's own scopes: the caption is off on
// the main level, where the start panel reaches the islands map; it reads
// the island on island_1, and the capture zone's
// hook opens the result screen with the island's reward for the stars the
// battle reached, with no error line.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/IBattleController.h"
#include "game/battle/IProgressBattleController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcBuildingTarget.h"
#include "game/buildings/zones/CompleteLevelTriggerZone.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/scenes/ISceneController.h"
#include "game/screens/battle/UiBattleActivateViewPresenter.h"
#include "game/screens/battle/UiLevelNumberViewPresenter.h"
#include "game/screens/battle/UiVictoryViewPresenter.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/common/UiStarsView.h"
#include "game/screens/map/UiBattleActivateMapViewPresenter.h"
#include "game/screens/map/UiMap2DViewPresenter.h"
#include "game/ui_framework/ExtensionsUi.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace shipped_test {
namespace {

// Drives one continuous run from the main level to the result screen of an island. The fixture
// adds two lookups: one pumps frames until a newly loaded scope is ready, the other finds a
// building by its object's name. The test works with the main scope's presenters first, then
// resolves what it needs again from the island's scope. The order matters: the barricade falls
// before stars and rewards are read, and those are read before the capture hook opens the screen
// they are compared with.
class ShippedBattleScreens : public ShippedLevel {
protected:
    // The prepared level scope of a travel level other than `previous`, on the wall clock (the mesh bakes on a
    // worker thread); null after the deadline.
    engine::Scope *PreparedIsland(const engine::Scope *previous) {
        // A limit in frames would depend on how fast frames run, while the bake takes real time on
        // its thread, so the limit is 90 seconds of steady clock.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        for (;;) {
            engine::Scope *scope = LevelScopeWith<game::IBattleController>();
            // The null test comes first because the other conditions resolve from the scope.
            // Comparing with `previous` keeps the wait from ending on the scope that is about to
            // be replaced.
            if (scope != nullptr && scope != previous && scope->Resolve<game::ISceneController>().IsTravelLevel() &&
                scope->Resolve<game::IBattleController>().IsLevelPrepareComplete())
                return scope;
            // Checked after readiness, so a scope that becomes ready in the last pass is still
            // returned.
            if (std::chrono::steady_clock::now() > deadline)
                return nullptr;
            // The load advances by frames; the short sleep after each one leaves processor time to
            // the worker.
            kernel.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Returns the first view whose object has the name, or null when none has. The call is
    // qualified to select the `GameObject` of the `Component` base.
    game::BuildingView *Building(const std::string &name) const {
        for (game::BuildingView *view : services.scenes->FindObjectsOfType<game::BuildingView>(true))
            if (view->engine::Component::GameObject().Name() == name)
                return view;
        return nullptr;
    }
};

TEST_F(ShippedBattleScreens, TheCaptionReadsTheIslandAndTheCaptureOpensTheResultScreenWithTheRewardForTheStars) {
    engine::Scope *main = StartLevelWith<game::UiLevelNumberViewPresenter>();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->Resolve<game::UiLevelNumberViewPresenter>().View()->GameObject().ActiveSelf())
        << "no caption on the main level";
    // The start panel reaches the level's islands map.
    auto &panel = main->Resolve<game::UiBattleActivateViewPresenter>();
    panel.Open(nullptr, true);
    panel.View()->buttonBattleActivateTravel->Click();
    EXPECT_TRUE(main->Resolve<game::UiMap2DViewPresenter>().IsShow()) << "the travel button opens the map";
    main->Resolve<game::UiBattleActivateMapViewPresenter>().Close();

    main->Resolve<game::ISceneController>().LoadTravelLevel(0);
    engine::Scope *island = PreparedIsland(main);
    ASSERT_NE(island, nullptr) << "island_1 never got ready";
    auto &scenesController = island->Resolve<game::ISceneController>();
    EXPECT_EQ(scenesController.GetLastLevelName(), "island_1");
    game::UiLevelNumberView &caption = *island->Resolve<game::UiLevelNumberViewPresenter>().View();
    EXPECT_TRUE(caption.GameObject().ActiveSelf());
    // The index counts from zero and the caption from one: index 0 reads "Enemy level 1".
    EXPECT_EQ(caption.textLevel->GetText(), "Enemy level " + std::to_string(scenesController.LastLevelIndex() + 1));
    EXPECT_FALSE(caption.defeatTimerRoot->ActiveSelf());

    // The barricade and its linked camp fall: stars for the progress.
    game::BuildingView *barricade = Building("Enemy_Barricade");
    ASSERT_NE(barricade, nullptr);
    auto *target = barricade->engine::Component::GameObject().GetComponent<game::OcBuildingTarget>();
    // Damage equal to the maximum health brings the building down in one hit, whatever health the
    // config gives it.
    target->ApplyDamage(game::DamageData{target->MaxHealth(), nullptr});
    RunFrames(10);
    auto &progress = island->Resolve<game::IProgressBattleController>();
    const int32_t stars = progress.GetCurrentStarsCount();
    // Built with the screen's own rules, no experience and amounts through `FormatNumber`, and in
    // the order of the source list, since the comparison below is ordered.
    std::vector<std::string> expected;
    for (const game::CurrencyAmountPtr &amount : progress.GetCollectedResourcesWithReward())
        if (amount != nullptr && amount->IsValid() && !amount->Currency()->HasXp())
            expected.push_back(amount->Id() + " " + game::ExtensionsUi::FormatNumber(amount->Amount()));
    // Without an island reward the row could still match on the battle's gains alone, so the
    // reward is checked separately.
    EXPECT_FALSE(progress.GetRewardFromLevel().empty()) << "island_1 pays for " << stars << " stars";

    std::vector<game::CompleteLevelTriggerZone *> zones =
        services.scenes->FindObjectsOfType<game::CompleteLevelTriggerZone>(true);
    // Exactly one zone makes `front()` an unambiguous choice.
    ASSERT_EQ(zones.size(), 1u);
    // The hook is called by name, so the test does not have to play the capture's timeline.
    zones.front()->OnTimelineCall("ShowVictoryUI");
    // The wait has to outlast the staggered items and the two seconds for which the close button
    // stays hidden.
    RunFrames(150);
    game::UiVictoryView &screen = *island->Resolve<game::UiVictoryViewPresenter>().View();
    EXPECT_TRUE(screen.IsShow());
    std::vector<std::string> shown;
    for (game::UiResourceItem *item : screen.collectionUiDefeatResourceItem->GetItems())
        shown.push_back(item->currencyAmount->Id() + " " + item->currencyView->textAmount->GetText());
    EXPECT_EQ(shown, expected);
    int lit = 0;
    for (const auto &star : screen.starsView->starsAnimators)
        lit += star->GameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(lit, stars);
    EXPECT_TRUE(screen.buttonClose->GameObject().ActiveSelf());
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
