/*
 * Describes the chest reward popup to the type registry; the popup's behaviour lives in its
 * presenter.
 */
#include "game/screens/offers/UiChestReward.h"

#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/UiCurrencyView.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void UiChestReward::RegisterType(engine::TypeRegistry &registry) {
    using U = UiChestReward;
    // The strings are registered names, separate from the C++ members: renaming a member does not
    // change the name the registry knows it by.
    registry.Type<U>("UiChestReward")
        .Base<UiViewCanvasGroup>()
        .Field("caption", &U::caption)
        .Field("buttonClose", &U::buttonClose)
        .Field("buttonCloseBack", &U::buttonCloseBack)
        .Field("buttonReward", &U::buttonReward)
        .Field("buttonTickets", &U::buttonTickets)
        .Field("icon", &U::icon)
        .Field("uiCurrencyView", &U::uiCurrencyView);
}

} // namespace game
