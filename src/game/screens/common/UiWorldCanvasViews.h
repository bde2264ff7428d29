#pragma once
// The small views that float over buildings and worker bots in the world.
// They carry only the parts their templates set; the building and bot
// components fill them.

#include "game/buildings/zones/CollectionCurrencyView.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewCanvasGroup.h"
#include "game/ui_framework/UiViewCanvasParent.h"

#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine {
class GridLayout;
class HorizontalLayout;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game {

// The converter while it cannot produce: what goes in and what comes out.
class CurrencyConverterOffView : public UiView {
public:
    engine::ObjectRef<engine::Image> imageCurrencyInIcon;
    engine::ObjectRef<engine::Image> imageCurrencyOutIcon;
    engine::ObjectRef<CollectionCurrencyView> collectionCurrencyView;
};

// The converter while it produces: inputs, stock count and progress.
class CurrencyConverterOnView : public UiView {
public:
    engine::ObjectRef<engine::Text> textCurrencyInCount;
    engine::ObjectRef<engine::Image> imageCurrencyOutIcon;
    engine::ObjectRef<engine::Image> imageCurrencyOutProgress;
    engine::ObjectRef<CollectionCurrencyView> collectionCurrencyView;
};

// A producing building's progress towards its next item.
class UiBuildingCapacityView : public UiView {
public:
    engine::ObjectRef<engine::Image> iconCurrency;
    engine::ObjectRef<engine::Image> imageProgress;
    engine::ObjectRef<engine::SceneObject> isFullRoot;
    engine::ObjectRef<engine::SceneObject> isOnRoot;
};

// The warning over a producing building whose pile is full.
class UiBuildingFullWarningView : public UiView {};

// A market customer's purchase at a trade tent.
class UiMarketTradeView : public UiView {
public:
    engine::ObjectRef<engine::SceneObject> isOkRoot;
    engine::ObjectRef<engine::SceneObject> isErrorRoot;
    engine::ObjectRef<engine::Image> imageProgress;
    engine::ObjectRef<UiCurrencyView> currencyView;
    engine::ObjectRef<UiCurrencyView> currencyViewError;
};

// The sell list of a disposal zone: its empty state, or one counter per
// sellable carried resource and the exchange total.
class UiResourcesDisposeView : public UiViewCanvasGroup {
public:
    std::map<std::string, engine::ObjectRef<UiCurrencyView>> Currencies; // filled by the disposal zone
    engine::ObjectRef<engine::SceneObject> rootIsEmpty;
    engine::ObjectRef<engine::SceneObject> rootInventory;
    engine::ObjectRef<engine::Text> textCurrencyExchangeCount;
    engine::ObjectRef<engine::Image> imageCurrencyExchange;
    engine::ObjectRef<engine::GridLayout> inventoryResourcesGridLayout;
    engine::ObjectRef<engine::HorizontalLayout> inventoryResourcesHorizontalLayout;
    engine::ObjectRef<CollectionCurrencyView> collectionCurrencyViewIsInventory;
    engine::Tween CurrencyExchangeCountPunchScaleTween;
    int32_t CurrentExchangeCount = 0;
};

// The stock error mark over a harvester or transporter bot.
class UiStockErrorView : public UiViewCanvasParent {
public:
    engine::ObjectRef<engine::Image> icon;
};

// The storage error mark over a harvester or transporter bot.
class UiStorageErrorView : public UiViewCanvasParent {
public:
    engine::ObjectRef<engine::Text> caption;
};

// Set up on templates; nothing fills them.
class UiBotOrderView : public UiView {
public:
    engine::ObjectRef<UiCurrencyView> currencyView;
};

class UiTradeProgressView : public UiView {
public:
    engine::ObjectRef<engine::Image> imageProgress;
};

// Registers the views of this header and UiInteractView.
void RegisterWorldCanvasViewTypes(engine::TypeRegistry &registry);

} // namespace game
