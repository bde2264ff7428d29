#pragma once
// A collection of plain views (the rank stars of the barracks panel).

#include "game/ui_framework/UiCollection.h"
#include "game/ui_framework/UiView.h"

namespace game {

class CollectionUiViews : public UiCollection<UiView> {
public:
    static void RegisterType(engine::TypeRegistry &registry) {
        auto type = registry.Type<CollectionUiViews>("CollectionUiViews");
        AddFields(type);
    }
};

} // namespace game
