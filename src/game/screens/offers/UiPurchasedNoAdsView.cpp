/*
 * Registers the banner's animator and clip name, the two values its presenter needs to work out
 * how long to stay.
 */
#include "game/screens/offers/UiPurchasedNoAdsView.h"

#include "engine/anim/Animator.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void UiPurchasedNoAdsView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiPurchasedNoAdsView>("UiPurchasedNoAdsView")
        .Base<UiView>()
        .Field("animator", &UiPurchasedNoAdsView::animator)
        .Field("animationClipName", &UiPurchasedNoAdsView::animationClipName);
}

} // namespace game
