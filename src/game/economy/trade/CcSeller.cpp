// The seller component; declared with the other record owners.
#include "game/core/ecs/ObjectComponents.h"

#include "game/battle/formations/CharacterFormation.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/economy/bots/OcProductionTraderBot.h"

#include "engine/di/Scope.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void CcSeller::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<CcSeller>("CcSeller");
}

void CcSeller::Construct(IBuildingsProvider *buildingsProvider) {
    _buildingsProvider = buildingsProvider;
}

void CcSeller::Inject(engine::Scope &container) {
    container.Inject(*this);
}

// Puts this component on its entity as the character seller, so code that holds only the entity
// can reach it.
void CcSeller::Init() {
    Entity()->AddCharacterSeller(this);
}

// Claims a place at one of _availableTradeTents. The provider returns the tent and hands back the
// queue through the formation argument; unless both are there, no link to a queue is made.
void CcSeller::SetTradeTentWithoutSeller() {
    if (_buildingsProvider == nullptr)
        return;
    CharacterFormation *formation = nullptr;
    tradeTent = _buildingsProvider->GetTradeTentWithoutSeller(_availableTradeTents, formation);
    if (tradeTent.Get() == nullptr || formation == nullptr)
        return;
    // The link is kept on both sides: this component remembers the queue and the queue is told its
    // seller.
    characterFormation = formation;
    formation->SetSeller(this);
}

CharacterFormation *CcSeller::GetCharacterFormation() const {
    return characterFormation.Get();
}

// Sets this side only; unlike SetTradeTentWithoutSeller, it does not call SetSeller on the
// formation.
void CcSeller::SetCharacterFormation(CharacterFormation *formation) {
    characterFormation = formation;
}

} // namespace game
