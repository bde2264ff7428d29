/*
 * Exposes the root to content and empties the collection by destroying each item's whole scene
 * object, not just its view component.
 */
#include "game/ui_framework/UiNotUniformCollection.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void UiNotUniformCollection::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiNotUniformCollection>("UiNotUniformCollection")
        .Field("_collectionRoot", &UiNotUniformCollection::_collectionRoot);
}

void UiNotUniformCollection::Clear() {
    for (UiView *item : _items)
        engine::Destroy(item->GameObject());
    _items.clear();
}

} // namespace game
