/*
 * Declares the tutorial's component types to the scene registry and to the shared injectors.
 * RegisterTutorialTypes handles the controller and the step base through their own functions, then
 * passes each concrete kind through one helper that registers its injector, links it to the base's
 * fields and lets the kind's own fields be chained on. A new kind needs an entry here, since the
 * controller injects steps through those shared injectors.
 */
#include "game/guidance/tutorial/TutorialTypes.h"

#include "engine/signals/SignalBus.h"
#include "game/battle/formations/Squad.h"
#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/upgrades/IUpgradeSequenceController.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/CharacterData.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/config/currencies/CurrencyAmountField.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/economy/trade/ITradeTentAddedReactiveSystem.h"
#include "game/economy/trade/OcTradeTent.h"
#include "game/guidance/missions/ITargetIndicatorsController.h"
#include "game/guidance/tutorial/TsBattleSteps.h"
#include "game/guidance/tutorial/TsBuildingSteps.h"
#include "game/guidance/tutorial/TsEconomySteps.h"
#include "game/guidance/tutorial/TutorialSceneController.h"
#include "game/screens/IUiBattleActivateMapViewPresenter.h"
#include "game/screens/IUiItemSellViewPresenter.h"
#include "game/screens/battle/UiBattleActivateViewPresenter.h"

#include "engine/di/Injectors.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

namespace {

// Registers the injector that the controller's InjectStep relies on in its second pass, then
// returns the type builder so that the caller can chain the kind's own fields. Base adds the
// fields declared by TutorialStep, such as stepName and caption, so they are not repeated for each
// kind.
template <class T> engine::TypeBuilder<T> Kind(engine::TypeRegistry &registry, const char *name) {
    engine::Injectors::Shared().Register<T>();
    return registry.Type<T>(name).template Base<TutorialStep>();
}

} // namespace

void RegisterTutorialTypes(engine::TypeRegistry &registry) {
    TutorialSceneController::RegisterType(registry);
    // The base gets fields but no injector of its own; its services reach every step through
    // ConstructBase.
    TutorialStep::RegisterType(registry);
    // The string is the field's name in the registry and the member pointer says where the value
    // goes. Renaming the member does not change the string.
    Kind<TsBuildBuilding>(registry, "TsBuildBuilding").Field("buildingView", &TsBuildBuilding::buildingView);
    Kind<TsBuildLevel>(registry, "TsBuildLevel")
        .Field("buildingView", &TsBuildLevel::buildingView)
        .Field("targetForIndicator", &TsBuildLevel::targetForIndicator)
        .Field("requiredLevel", &TsBuildLevel::requiredLevel);
    // The field is buildingViewDestroy here, not buildingView as in the two kinds above.
    Kind<TsDestroyBuilding>(registry, "TsDestroyBuilding")
        .Field("buildingViewDestroy", &TsDestroyBuilding::buildingViewDestroy);
    // The target fields are not named alike: targetIndication here and in
    // TsTradeTentSpendCurrency, targetForIndicator in TsBuildLevel, TsCheckMarketSell and
    // TsUnitUpgrade, and targetIndicator in TsBattleActivate.
    Kind<TsCheckCurrency>(registry, "TsCheckCurrency")
        .Field("currency", &TsCheckCurrency::currency)
        .Field("targetIndication", &TsCheckCurrency::targetIndication)
        .Field("countOnPickup", &TsCheckCurrency::countOnPickup);
    Kind<TsCheckMarketSell>(registry, "TsCheckMarketSell")
        .Field("currency", &TsCheckMarketSell::currency)
        .Field("targetForIndicator", &TsCheckMarketSell::targetForIndicator);
    Kind<TsTakeCollectedResource>(registry, "TsTakeCollectedResource")
        .Field("collectedResource", &TsTakeCollectedResource::collectedResource);
    Kind<TsTradeTentSpendCurrency>(registry, "TsTradeTentSpendCurrency")
        .Field("tradeTent", &TsTradeTentSpendCurrency::tradeTent)
        .Field("currency", &TsTradeTentSpendCurrency::currency)
        .Field("targetIndication", &TsTradeTentSpendCurrency::targetIndication);
    Kind<TsTriggerZoneActivate>(registry, "TsTriggerZoneActivate")
        .Field("triggerZone", &TsTriggerZoneActivate::triggerZone);
    // shouldCheckOnActivate is not a base field: this kind and TsSquadPlayerActivate each register
    // their own, so a change to one leaves the other as it was.
    Kind<TsUnitUpgrade>(registry, "TsUnitUpgrade")
        .Field("targetForIndicator", &TsUnitUpgrade::targetForIndicator)
        .Field("shouldCheckOnActivate", &TsUnitUpgrade::shouldCheckOnActivate);
    Kind<TsAttackSquad>(registry, "TsAttackSquad").Field("targetSquad", &TsAttackSquad::targetSquad);
    Kind<TsBattleActivate>(registry, "TsBattleActivate")
        .Field("targetIndicator", &TsBattleActivate::targetIndicator)
        .Field("isTravel", &TsBattleActivate::isTravel);
    Kind<TsCompleteLevel>(registry, "TsCompleteLevel")
        .Field("completeTriggerZone", &TsCompleteLevel::completeTriggerZone);
    Kind<TsSquadPlayerActivate>(registry, "TsSquadPlayerActivate")
        .Field("targetCharacter", &TsSquadPlayerActivate::targetCharacter)
        .Field("countTargetCharacters", &TsSquadPlayerActivate::countTargetCharacters)
        .Field("canUseOtherCharacterType", &TsSquadPlayerActivate::canUseOtherCharacterType)
        .Field("shouldCheckOnActivate", &TsSquadPlayerActivate::shouldCheckOnActivate);
}

} // namespace game
