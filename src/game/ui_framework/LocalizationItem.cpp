/*
 * Describes the item's two fields to the type registry, so a component's list of items can come
 * from content.
 */
#include "game/ui_framework/LocalizationItem.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

void LocalizationItem::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<LocalizationItem>("LocalizationItem")
        .Field("TextField", &LocalizationItem::TextField)
        .Field("Key", &LocalizationItem::Key);
}

} // namespace game
