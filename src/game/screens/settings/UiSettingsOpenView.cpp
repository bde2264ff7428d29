/*
 * Registers the button panel's fields under text keys, grouped as the buttons, the no-ads fly-in,
 * the no-ads animation and the shop animation. There is no behaviour here: the class only carries
 * references and names for the code that drives the panel.
 */
#include "game/screens/settings/UiSettingsOpenView.h"

#include "game/screens/settings/UiSettingsNoAds.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void UiSettingsOpenView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiSettingsOpenView;
    // The values given in the header, such as "showAccent" for triggerShowNoAds, are the members'
    // defaults. A field added to the class also needs its own entry in this chain to be known to
    // the registry.
    registry.Type<U>("UiSettingsOpenView")
        .Base<UiView>()
        .Field("buttonSettings", &U::buttonSettings)
        .Field("buttonShop", &U::buttonShop)
        .Field("imageButtonShop", &U::imageButtonShop)
        .Field("buttonNoAd", &U::buttonNoAd)
        .Field("buttonTickets", &U::buttonTickets)
        .Field("textTicketsCount", &U::textTicketsCount)
        .Field("noAdsButtonPrototype", &U::noAdsButtonPrototype)
        .Field("noAdsButtonPrototypeStartPosition", &U::noAdsButtonPrototypeStartPosition)
        .Field("noAdsButtonDurationFly", &U::noAdsButtonDurationFly)
        .Field("animatorNoAd", &U::animatorNoAd)
        .Field("triggerShowNoAds", &U::triggerShowNoAds)
        .Field("triggerHideNoAds", &U::triggerHideNoAds)
        .Field("hideNoAdsAnimationClipName", &U::hideNoAdsAnimationClipName)
        .Field("fxNoAdEnable", &U::fxNoAdEnable)
        .Field("animatorShop", &U::animatorShop)
        .Field("triggerShowShop", &U::triggerShowShop)
        .Field("triggerHideShop", &U::triggerHideShop)
        .Field("hideShopAnimationClipName", &U::hideShopAnimationClipName);
}

} // namespace game
