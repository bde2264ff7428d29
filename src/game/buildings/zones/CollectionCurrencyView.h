#pragma once
// The currency counters of a zone or building canvas, one item per currency,
// each made from the counter template under the collection's root.

#include "game/screens/common/UiCurrencyView.h"
#include "game/ui_framework/UiCollection.h"

namespace game {

class CollectionCurrencyView : public UiCollection<UiCurrencyView> {
public:
    static void RegisterType(engine::TypeRegistry &registry) {
        auto type = registry.Type<CollectionCurrencyView>("CollectionCurrencyView");
        AddFields(type);
    }
};

} // namespace game
