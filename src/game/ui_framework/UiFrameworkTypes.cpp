/*
 * Runs the RegisterType of each framework type against one registry. The order matters: UiView
 * comes before UiViewCanvasGroup, which names it as its base, so a new derived type belongs below
 * the type it builds on.
 */
#include "game/ui_framework/UiFrameworkTypes.h"

#include "game/ui_framework/AdjustGridLayoutCellSize.h"
#include "game/ui_framework/CanvasMatcher.h"
#include "game/ui_framework/FlipRoot.h"
#include "game/ui_framework/LocalizationHelper.h"
#include "game/ui_framework/LocalizationItem.h"
#include "game/ui_framework/ToggleState.h"
#include "game/ui_framework/UiNotUniformCollection.h"
#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewCanvasGroup.h"
#include "game/ui_framework/UiViewCanvasParent.h"

namespace game {

void RegisterUiFrameworkTypes(engine::TypeRegistry &registry) {
    // UiView registers a field that is a list of these items, so the item type goes ahead of it.
    LocalizationItem::RegisterType(registry);
    UiView::RegisterType(registry);
    UiViewCanvasGroup::RegisterType(registry);
    UiViewCanvasParent::RegisterType(registry);
    UiNotUniformCollection::RegisterType(registry);
    FlipRoot::RegisterType(registry);
    CanvasMatcher::RegisterType(registry);
    ToggleState::RegisterType(registry);
    AdjustGridLayoutCellSize::RegisterType(registry);
    LocalizationHelper::RegisterType(registry);
}

} // namespace game
