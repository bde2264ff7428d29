/*
 * Makes the top bar's view types known to the type registry under fixed string names, so that
 * authored data can fill their references. The pill's amount, currency id and flags are left out,
 * since the presenter sets them at run time.
 */
#include "game/screens/hud/UiPlayerResourcesView.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void UiResourceItemView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiResourceItemView>("UiResourceItemView")
        .Base<UiView>()
        .Field("imageIcon", &UiResourceItemView::imageIcon)
        .Field("textAmount", &UiResourceItemView::textAmount);
}

// Registers no field of its own: the inherited AddFields supplies those of the collection.
void CollectionResourceItem::RegisterType(engine::TypeRegistry &registry) {
    auto type = registry.Type<CollectionResourceItem>("CollectionResourceItem");
    AddFields(type);
}

void UiPlayerResourcesView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiPlayerResourcesView>("UiPlayerResourcesView")
        .Base<UiView>()
        .Field("CollectPoint", &UiPlayerResourcesView::CollectPoint)
        .Field("collectionResourceItems", &UiPlayerResourcesView::collectionResourceItems)
        .Field("collectionImportantResourceItems", &UiPlayerResourcesView::collectionImportantResourceItems);
}

} // namespace game
