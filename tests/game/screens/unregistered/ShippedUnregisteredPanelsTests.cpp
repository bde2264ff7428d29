// The shipped main level under the program's own scopes: it runs without
// an error line and composes none of the panels that no level registers,
// nor their zone systems and skip group.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/buildings/upgrades/TownHallAddedReactiveSystem.h"
#include "game/buildings/upgrades/UnitUpgradeAddedReactiveSystem.h"
#include "game/screens/battle/UiBallistaButtonFancyViewPresenter.h"
#include "game/screens/battle/UiBattleResultPresenters.h"
#include "game/screens/battle/UiSquadSelectViewPresenter.h"
#include "game/screens/battle/UiVictoryViewPresenter.h"
#include "game/screens/hud/UiUnlockViewPresenters.h"
#include "game/screens/offers/UiSchemeBallistaFancySkipped.h"
#include "game/screens/upgrades/UiBarracksUpgradeViewPresenter.h"
#include "game/screens/upgrades/UiTownHallUpgradeViewPresenter.h"
#include "game/screens/upgrades/UiUnitUpgradeViewPresenter.h"

#include <gtest/gtest.h>

namespace shipped_test {
namespace {

using ShippedUnregisteredPanels = ShippedLevel;

// Braces evaluate the expanded pack from left to right, so entry i of the result belongs to the
// i-th type of the list. The check works on TryResolve's null result, so a type that is absent
// becomes false and does not end the test.
template <class... T> std::vector<bool> Resolved(engine::Scope &level) {
    return {(level.TryResolve<T>() != nullptr)...};
}

TEST_F(ShippedUnregisteredPanels, TheLevelRunsWithoutAnErrorAndRegistersNoneOfThem) {
    engine::Scope *level = StartLevelWith<game::UiBarracksUpgradeViewPresenter>();
    ASSERT_NE(level, nullptr);
    // The level runs for 120 frames before any check, so errors that arise while it is ticking are
    // caught by ExpectNoError at the end as well as those from start-up.
    RunFrames(120);
    // This is the positive control: a scope that composed nothing at all would pass the list of
    // absent types below.
    ASSERT_NE(level->TryResolve<game::UiVictoryViewPresenter>(), nullptr) << "the registered screens are composed";
    // The two zone systems are looked up by class and by interface, because a binding made under
    // one need not be found under the other.
    const std::vector<bool> resolved = Resolved<
        game::UiBallistaButtonFancyViewPresenter, game::UiBattleResultLosePresenter, game::UiBattleResultWinPresenter,
        game::UiSquadSelectViewPresenter, game::UiTownHallUpgradeViewPresenter, game::UiUnitUpgradeViewPresenter,
        game::UiUnlockBuildingViewPresenter, game::UiUnlockMapViewPresenter, game::UiSchemeBallistaFancySkipped,
        game::TownHallAddedReactiveSystem, game::UnitUpgradeAddedReactiveSystem, game::ITownHallAddedReactiveSystem,
        game::IUnitUpgradeAddedReactiveSystem>(*level);
    // The message counts from zero, so "entry 3" means UiSquadSelectViewPresenter.
    for (size_t i = 0; i < resolved.size(); ++i)
        EXPECT_FALSE(resolved[i]) << "entry " << i << " of the list is registered";
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
