#pragma once
// Plays the no-ads purchased banner once and hides it after its clip.

#include "game/screens/offers/UiPurchasedNoAdsView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/tween/Tween.h"

#include <functional>

namespace game {

class UiPurchasedNoAdsViewPresenter final : public UiPresenter<UiPurchasedNoAdsView> {
public:
    void Initialize() override;
    void Dispose() override;

    // Shown at the front; after the clip (scaled time) hidden, then `complete`.
    void OpenAndHideAfterPlayAnimation(std::function<void()> complete);

private:
    engine::Tween _hide;
};

} // namespace game
