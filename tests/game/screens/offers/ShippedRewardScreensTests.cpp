// The missions card, the chest reward popup and the rewarded offer button on
// the shipped main level of a new profile, under the program's own scopes:
// each presenter resolves on its shipped template, the card shows the
// chain's first mission, and no error line is logged.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/guidance/IMissionsController.h"
#include "game/guidance/missions/Mission.h"
#include "game/screens/IUiChestRewardPresenter.h"
#include "game/screens/hud/UiMissionsViewPresenter.h"
#include "game/screens/offers/UiChestRewardPresenter.h"
#include "game/screens/offers/UiOfferResourcesButtonViewPresenter.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace shipped_test {
namespace {

class ShippedRewardScreens : public ShippedLevel {};

TEST_F(ShippedRewardScreens, TheLevelResolvesTheThreeScreensAndANewProfileSeesTheFirstMission) {
    engine::Scope *level = StartPreparedLevel<game::IMissionsController>(30);
    ASSERT_NE(level, nullptr);
    auto *missions = level->TryResolve<game::UiMissionsViewPresenter>();
    auto *chest = level->TryResolve<game::UiChestRewardPresenter>();
    auto *offer = level->TryResolve<game::UiOfferResourcesButtonViewPresenter>();
    ASSERT_TRUE(missions && chest && offer) << "a screen is not registered";
    EXPECT_EQ(level->TryResolve<game::IUiChestRewardPresenter>(), chest);
    ASSERT_NE(missions->View(), nullptr);
    ASSERT_NE(chest->View(), nullptr);
    ASSERT_NE(offer->View(), nullptr);
    EXPECT_NE(missions->View()->uiMissionActiveView.Get(), nullptr) << "the card's template lost its parts";
    EXPECT_NE(chest->View()->buttonTickets.Get(), nullptr);
    EXPECT_NE(offer->View()->slider.Get(), nullptr);

    game::Mission *first = level->Resolve<game::IMissionsController>().CurrentMission();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->MissionData()->Number, 1) << "a new profile starts the chain at its first row";
    const game::UiMissionActiveView &card = *missions->View()->uiMissionActiveView;
    EXPECT_TRUE(card.GameObject().ActiveInHierarchy()) << "the card is not on screen";
    EXPECT_EQ(card.textCaption->GetText(), first->GetCaption());
    EXPECT_EQ(card.textCaption->GetText(), "Build the Sawmill");
    EXPECT_EQ(card.textProgress->GetText(), "0/1");
    EXPECT_FALSE(chest->View()->GameObject().ActiveSelf()) << "the popup opens only when asked";
    EXPECT_FALSE(offer->View()->root->ActiveInHierarchy()) << "no offer before the quarry stands";
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
