/*
 * Gathers the type registrations of the offer popup, the purchased banner and the shop behind one
 * call, while each class keeps its own field list in its RegisterType.
 */
#include "game/screens/offers/OffersTypes.h"

#include "game/screens/offers/UiOfferNoAdsView.h"
#include "game/screens/offers/UiPurchasedNoAdsView.h"
#include "game/screens/offers/UiShopView.h"

namespace game {

void RegisterOffersViewTypes(engine::TypeRegistry &registry) {
    UiOfferNoAdsView::RegisterType(registry);
    UiPurchasedNoAdsView::RegisterType(registry);
    UiShopItemNoAds::RegisterType(registry);
    UiShopItemTicketView::RegisterType(registry);
    CollectionShopItemTicket::RegisterType(registry);
    UiShopView::RegisterType(registry);
}

} // namespace game
