#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "game/screens/UiOfferNoAdsView.h"
#include "game/ui_framework/UiPresenter.h"

#include <cstdint>
#include <functional>
#include <string>

namespace game {

class UiOfferNoAdsViewPresenter : public UiPresenter<UiOfferNoAdsView> {
public:
    using OfferAction = std::function<void(const std::string &offerId)>;

    virtual void Open(const std::string &offerId, int32_t leftTimeSeconds, OfferAction buySuccessAction,
                      OfferAction buyFailAction, OfferAction closeAction) {
        (void)offerId, (void)leftTimeSeconds, (void)buySuccessAction, (void)buyFailAction, (void)closeAction;
    }
};

} // namespace game
