// The content fields of the trade tent and its collection-zone read. Apart
// from the tent itself, as they name the collection zone, whose library sits
// above the tent's.

#include "game/battle/formations/CharacterFormation.h"
#include "game/battle/formations/StockFormation.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/trade/OcTradeTent.h"
#include "game/screens/common/UiBuildingMarketCapacityView.h"
#include "game/screens/common/UiWorldCanvasViews.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

// The reference may resolve to nothing, so callers test the result for null before they use the
// zone.
OcCollectionZone *OcTradeTent::CollectionZone() const {
    return collectionZone.Get();
}

void OcTradeTent::RegisterType(engine::TypeRegistry &registry) {
    // The strings are the names under which content refers to the type and its fields. A member
    // can be renamed freely in C++, but a changed string no longer matches existing content.
    // BotPurchase finds its marker through such an entry, looked up by the queue the customer
    // stands in.
    registry.Type<OcTradeTentLevelData>("OcTradeTentLevelData")
        .Field("characterFormation", &OcTradeTentLevelData::characterFormation)
        .Field("tradeTriggerZonePlayer", &OcTradeTentLevelData::tradeTriggerZonePlayer)
        .Field("uiMarketTradeView", &OcTradeTentLevelData::uiMarketTradeView);
    using T = OcTradeTent;
    // The order inside _stockFormations matters: PileOf uses the currency group as its index, so
    // group 0 is drawn in the first pile.
    registry.Type<T>("OcTradeTent")
        .Field("playerActivateTriggerZone", &T::playerActivateTriggerZone)
        .Field("collectTriggerZone", &T::collectTriggerZone)
        .Field("collectDropPoint", &T::collectDropPoint)
        .Field("tradeTriggerZonePlayerLeader", &T::tradeTriggerZonePlayerLeader)
        .Field("tradeTriggerZonePlayer", &T::tradeTriggerZonePlayer)
        .Field("collectionZone", &T::collectionZone)
        .Field("levelData", &T::levelData)
        .Field("_stockFormations", &T::_stockFormations)
        .Field("uiBuildingMarketCapacityView", &T::uiBuildingMarketCapacityView);
}

} // namespace game
