/*
 * Declares the level signals on the bus it is given, one Declare per signal type. A signal added
 * to the level scope needs its struct in the header and a line here.
 */
#include "game/core/signals/LevelSignals.h"

#include "engine/signals/SignalBus.h"

namespace game {

void DeclareLevelSignals(engine::SignalBus &bus) {
    bus.Declare<SignalCharacterDeath>();
    bus.Declare<SignalBuildingActivate>();
    bus.Declare<SignalBuildingBuild>();
    bus.Declare<SignalBuildingBuildPrepare>();
    bus.Declare<SignalBuildingLevelUp>();
    // This signal carries the building's Guid but the completion signal carries nothing, so an
    // observer that needs to know which building must take it from here.
    bus.Declare<SignalBuildingDestroyInProcess>();
    bus.Declare<SignalBuildingDestroyComplete>();
    bus.Declare<SignalBuildingDestroyAllEnemies>();
    bus.Declare<SignalBuildingCastleMainDestroy>();
    bus.Declare<SignalLevelStart>();
    bus.Declare<SignalLevelComplete>();
    bus.Declare<SignalBattleComplete>();
    bus.Declare<SignalCompleteTutorialSteps>();
    bus.Declare<SignalGamePause>();
    bus.Declare<SignalHpLeaderLimit>();
    bus.Declare<SignalLevelPrepareComplete>();
    bus.Declare<SignalShowResourceIndicator>();
    // The two damage indicators have the same fields, so only the signal type tells observers
    // which one to show.
    bus.Declare<SignalShowSingleDamageIndicator>();
    bus.Declare<SignalShowMultiplyDamageIndicator>();
    // Carries the Guid as text, so its observers need no live object, unlike those of the next
    // signal.
    bus.Declare<SignalCollectedResourceDestroyGuid>();
    bus.Declare<SignalCollectedResourceDestroy>();
    bus.Declare<SignalCollectedResourceCreate>();
    bus.Declare<SignalPlayersSoldiersOver>();
    bus.Declare<SignalPlayFeedback>();
    bus.Declare<SignalUpgradeCastleLevelUpRaw>();
    bus.Declare<SignalReBuildNavMesh>();
    bus.Declare<SignalUpgradeAvailable>();
    bus.Declare<SignalBuildingUpgrade>();
    bus.Declare<SignalStartBuildingUpgrade>();
    bus.Declare<SignalPremiumEnable>();
}

} // namespace game
