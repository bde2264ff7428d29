// The customer component; declared with the other record owners.
#include "game/core/ecs/ObjectComponents.h"

#include "game/battle/formations/CharacterFormation.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/economy/bots/OcProductionTraderBot.h"
#include "game/economy/trade/ITradeTentAddedReactiveSystem.h"

#include "engine/di/Scope.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void CcTrader::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<CcTrader>("CcTrader");
}

// The three services are kept as plain pointers and not owned here. SetTradeTent checks the
// buildings provider for null before using it.
void CcTrader::Construct(ICurrencyController *currencyController,
                         ITradeTentAddedReactiveSystem *tradeTentAddedReactiveSystem,
                         IBuildingsProvider *buildingsProvider) {
    _currencyController = currencyController;
    _tradeTentAddedReactiveSystem = tradeTentAddedReactiveSystem;
    _buildingsProvider = buildingsProvider;
}

void CcTrader::Inject(engine::Scope &container) {
    container.Inject(*this);
}

void CcTrader::Init() {
    Entity()->AddCharacterTrader(this);
}

// Has to run before SetTradeTent, which picks from the tents copied here.
void CcTrader::SetData(OcProductionTraderBot *data, engine::Transform *spawnPoint,
                       const std::vector<engine::ObjectRef<OcTradeTent>> &tradeTents) {
    _data = data;
    _spawnPointTransform = spawnPoint;
    _availableTradeTents = tradeTents;
}

// Chooses in two steps: the provider picks a tent out of _availableTradeTents, then that tent
// picks its shortest built queue. Without a provider nothing changes.
void CcTrader::SetTradeTent() {
    if (_buildingsProvider == nullptr)
        return;
    tradeTent = _buildingsProvider->GetMinOrderTradeTent(_availableTradeTents);
    // The queue is looked up only when a tent came back, and may still be null if none of the
    // tent's built levels has one.
    if (OcTradeTent *tent = tradeTent.Get())
        usedCharacterFormation = tent->GetCharacterFormationByMinOrder();
}

// Resolves the stored reference at each call, so callers should be ready for null before SetData
// has run.
OcProductionTraderBot *CcTrader::Data() const {
    return _data.Get();
}

engine::Transform *CcTrader::SpawnPointTransform() const {
    return _spawnPointTransform.Get();
}

} // namespace game
