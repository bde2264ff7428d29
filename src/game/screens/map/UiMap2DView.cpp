/*
 * Makes the map view's template references, scene references and timings loadable by name, and
 * picks the fallback ground of a castle slot. The presenter reads the loaded fields directly when
 * it builds rows and castles and when it times the unlock.
 */
#include "game/screens/map/UiMap2DView.h"

#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/ScrollView.h"

namespace game {

void UiMap2DView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiMap2DView;
    // Each string key is bound to the member it fills, on top of what UiView registers. typeScroll
    // has no entry here, so loading through these fields leaves its header default in place.
    registry.Type<U>("UiMap2DView")
        .Base<UiView>()
        .Field("uiMapCastleViewPrefab", &U::uiMapCastleViewPrefab)
        .Field("uiMapAttackViewPrefab", &U::uiMapAttackViewPrefab)
        .Field("uiMapAttackHardViewPrefab", &U::uiMapAttackHardViewPrefab)
        .Field("uiStarsViewPrefab", &U::uiStarsViewPrefab)
        .Field("rootBackgrounds", &U::rootBackgrounds)
        .Field("scrollRect", &U::scrollRect)
        .Field("verticalLayoutGroup", &U::verticalLayoutGroup)
        .Field("defaultConnector", &U::defaultConnector)
        .Field("defaultBackground", &U::defaultBackground)
        .Field("defaultCastleVisual", &U::defaultCastleVisual)
        .Field("defaultCastleBgVisual1", &U::defaultCastleBgVisual1)
        .Field("defaultCastleBgVisual2", &U::defaultCastleBgVisual2)
        .Field("defaultCastleBgVisual3", &U::defaultCastleBgVisual3)
        .Field("defaultCastleBgVisual4", &U::defaultCastleBgVisual4)
        .Field("defaultCastleBgVisual5", &U::defaultCastleBgVisual5)
        .Field("durationScrollToUnlockCastle", &U::durationScrollToUnlockCastle)
        .Field("durationFinalDelayWithUnlockCastle", &U::durationFinalDelayWithUnlockCastle);
}

const engine::Template *UiMap2DView::DefaultCastleBgVisual(int slot) const {
    const std::array<const engine::Template *, 5> defaults{defaultCastleBgVisual1, defaultCastleBgVisual2,
                                                           defaultCastleBgVisual3, defaultCastleBgVisual4,
                                                           defaultCastleBgVisual5};
    // Slot 0 gives defaultCastleBgVisual1 and slot 4 gives defaultCastleBgVisual5, while -1 and 5
    // give null. The sign is tested before the cast because a negative slot would turn into a huge
    // index.
    return slot >= 0 && slot < static_cast<int>(defaults.size()) ? defaults[static_cast<size_t>(slot)] : nullptr;
}

} // namespace game
