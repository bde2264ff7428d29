#pragma once
// The panel over the islands map: the player's resources, the attack
// button and the close button.

#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
class TypeRegistry;
} // namespace engine

namespace game {

class CollectionResourceItem;
class UiCurrencyView;

class UiBattleActivateMapView : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonBattleActivateMap;
    engine::ObjectRef<engine::Button> buttonClose;
    engine::ObjectRef<UiCurrencyView> buttonCurrencyView; // not driven by the panel
    engine::ObjectRef<CollectionResourceItem> collectionCurrencyView;
};

} // namespace game
