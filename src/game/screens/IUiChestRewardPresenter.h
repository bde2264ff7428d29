#pragma once
// The chest reward popup as a chest spot and the offer button see it: chest
// mode for a spot's current chest, offer mode for the rewarded UI offer.

#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"

namespace game {

class RwChestPlacement;
struct UiOfferDataChest;

class IUiChestRewardPresenter {
public:
    virtual ~IUiChestRewardPresenter() = default;

    // Offers the spot's current chest; the spot stays showing while it is open.
    virtual void Open(RwChestPlacement *spot) = 0;
    // Offers the rewarded UI offer's reward.
    virtual void OpenUiOffer(const UiOfferDataChest &offer) = 0;
    // Closes the popup; the open spot's time runs on. Without a reward taken
    // it asks for the close interstitial, every time.
    virtual void Close() = 0;
    // Offer mode closed: true when the reward was taken.
    virtual engine::Observable<bool> OnCloseUiOffer() const = 0;
    // Offer mode: the player asked for the reward.
    virtual engine::Observable<engine::Unit> OnClaimUiOffer() const = 0;
    // Offer mode: the reward was granted.
    virtual engine::Observable<engine::Unit> OnIncomeUiOffer() const = 0;
};

} // namespace game
