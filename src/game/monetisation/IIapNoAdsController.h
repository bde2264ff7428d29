#pragma once
// The no-ads offer as the shop and its gating see it. Slots in their fixed order.

#include "engine/reactive/Observable.h"

#include <string>

namespace game {

struct ConfigOffersScheme;

class IIapNoAdsController {
public:
    virtual ~IIapNoAdsController() = default;

    // The offer id to show, whenever a discount window opens or closes.
    virtual engine::Observable<std::string> OnOfferChange() const = 0;
    // The offer's required building has been built (remembered in the save).
    virtual bool CheckRequiredNoAdsBuilding() = 0;
    virtual std::string GetNoAdsOfferId() = 0;
    // Grants a bought offer: its tickets and the SDK's premium state.
    virtual void BuyOfferSuccess(const std::string &offerId, bool hideButtonNoAdsNow = false) = 0;
    // The first offers row, in table order, requiring that building; none when no row does.
    virtual const ConfigOffersScheme *GetOfferForBuilding(const std::string &buildingId) = 0;
};

} // namespace game
