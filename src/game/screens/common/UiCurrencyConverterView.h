#pragma once
// The converter's canvas: its producing and idle looks, the full mark and one
// counter per required input.

#include "game/buildings/zones/CollectionCurrencyView.h"
#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine {
class SceneObject;
}

namespace game {

class CurrencyConverterOffView;
class CurrencyConverterOnView;
class UiCurrencyView;

class UiCurrencyConverterView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<CurrencyConverterOnView> converterOnView;
    engine::ObjectRef<CurrencyConverterOffView> converterOffView;
    engine::ObjectRef<engine::SceneObject> rootIsFull;
    engine::ObjectRef<CollectionCurrencyView> collectionCurrencyView;
    std::map<std::string, engine::ObjectRef<UiCurrencyView>> Currencies; // made on demand by the converter

    // Writes `count` and `maximum` on the counter and punches its icon.
    void UpdatePricesInCanvas(UiCurrencyView &currencyView, int32_t count, int32_t maximum);
};

} // namespace game
