#pragma once
// The trade tent's capacity canvas: one counter per currency the tent holds
// and the counters of what its next level needs.

#include "game/buildings/zones/CollectionCurrencyView.h"
#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine {
class Animator;
class SceneObject;
} // namespace engine

namespace game {

class UiCurrencyView;

class UiBuildingMarketCapacityView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::SceneObject> bodyRoot;
    engine::ObjectRef<engine::Animator> animatorBodyRoot;
    std::string animatorTriggerHide;   // played when the leader leaves the zone
    std::string animationClipNameHide; // whose length the hide waits
    engine::ObjectRef<CollectionCurrencyView> collectionCurrencyView;
    engine::ObjectRef<CollectionCurrencyView> collectionNeedUpgradeCurrencyView;
    std::map<std::string, engine::ObjectRef<UiCurrencyView>> Currencies; // made on demand by the trade tent

    // Writes `count` as the counter's amount and punches its icon.
    void UpdatePricesInCanvas(UiCurrencyView &currencyView, int32_t count);
};

} // namespace game
