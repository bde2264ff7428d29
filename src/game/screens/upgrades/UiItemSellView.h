#pragma once
// The market's sell panel: one row per exchange of the market, selling the
// whole held amount of one resource for another currency at its rate.

#include "game/ui_framework/UiCollection.h"
#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/ObjectRef.h"

#include <cstdint>

namespace engine {
class Button;
class Image;
class SceneObject;
class TypeRegistry;
} // namespace engine

namespace game {

class GameEntity;
class UiCurrencyView;
struct ResourceExchangeData;

class UiItemSellItemView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Image> iconSource;
    engine::ObjectRef<engine::Image> iconTarget;
    engine::ObjectRef<UiCurrencyView> targetCurrency;       // what a sale credits
    engine::ObjectRef<UiCurrencyView> targetCurrencyReward; // twice that
    engine::ObjectRef<engine::Button> buttonExchange;
    engine::ObjectRef<engine::SceneObject> buttonExchangeEmpty; // shown instead when nothing can be sold
    engine::ObjectRef<engine::Button> buttonExchangeReward;
    engine::ObjectRef<engine::SceneObject> buttonExchangeRewardEmpty;

    // Set by the presenter.
    const ResourceExchangeData *resourceExchange = nullptr;
    int32_t SelectedSourceAmount = 0; // the source balance at the last refresh
    GameEntity *Entity = nullptr;     // not used
};

class CollectionUiItemSellItem : public UiCollection<UiItemSellItemView> {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

class UiItemSellView : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonClose;
    engine::ObjectRef<engine::Button> buttonCloseBack;
    engine::ObjectRef<CollectionUiItemSellItem> collectionUiItemSellItems;
};

} // namespace game
