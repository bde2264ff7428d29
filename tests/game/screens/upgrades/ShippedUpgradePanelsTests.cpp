// The shipped main level under the program's own scopes: the production,
// leader and level-up screens are composed on their shipped templates, the
// market's panel is not; the basic barracks opens the production panel with
// its unit count, and the shipped leader's panel lists his five stats.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/buildings/components/BuildingView.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/ecs/GameEntity.h"
#include "game/screens/IUiButtonsUpgradeViewPresenter.h"
#include "game/screens/IUiItemSellViewPresenter.h"
#include "game/screens/upgrades/UiButtonsUpgradeViewPresenter.h"
#include "game/screens/upgrades/UiCharUpgradeViewPresenter.h"
#include "game/screens/upgrades/UiItemSellViewPresenter.h"
#include "game/screens/upgrades/UiLevelUpViewPresenter.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace shipped_test {
namespace {

class ShippedUpgradePanels : public ShippedLevel {};

TEST_F(ShippedUpgradePanels, TheLevelComposesThePanelsOnTheirTemplatesAndTheBasicBarracksShowsItsUnits) {
    engine::Scope *scope = StartLevelWith<game::UiButtonsUpgradeViewPresenter>();
    ASSERT_NE(scope, nullptr);
    auto *buttons = scope->TryResolve<game::UiButtonsUpgradeViewPresenter>();
    auto *leader = scope->TryResolve<game::UiCharUpgradeViewPresenter>();
    auto *levelUp = scope->TryResolve<game::UiLevelUpViewPresenter>();
    ASSERT_TRUE(buttons && leader && levelUp);
    EXPECT_EQ(scope->TryResolve<game::IUiButtonsUpgradeViewPresenter>(), buttons);
    for (game::IUiPresenter *presenter : std::initializer_list<game::IUiPresenter *>{buttons, leader, levelUp})
        EXPECT_NE(presenter->GetUiView(), nullptr) << "a panel without its shipped template";
    EXPECT_EQ(scope->TryResolve<game::IUiItemSellViewPresenter>(), nullptr) << "the market's panel is not composed";
    EXPECT_EQ(scope->TryResolve<game::UiItemSellViewPresenter>(), nullptr);

    // The basic barracks is upgraded through the buttons panel.
    engine::SceneObject *object = services.scenes->ActiveScene()->Find("Building_Camp");
    ASSERT_NE(object, nullptr);
    game::BuildingView &camp = *object->GetComponent<game::BuildingView>();
    camp.LevelUp(1);
    camp.Build();
    RunFrames(10);
    buttons->Open(*camp.Entity(), false);
    RunFrames(40);
    ASSERT_TRUE(buttons->View()->IsShow()) << "the camp has a price for its next level";
    EXPECT_EQ(buttons->View()->statCaption->GetText(), "Max units");
    EXPECT_EQ(buttons->View()->statCurrent->GetText(), "3");
    EXPECT_EQ(buttons->View()->statNext->GetText(), "4");
    buttons->Close();
    RunFrames(20);

    leader->Open(false);
    EXPECT_EQ(leader->View()->collectionCharUpgradeItem->GetItems().size(), 5u);
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
