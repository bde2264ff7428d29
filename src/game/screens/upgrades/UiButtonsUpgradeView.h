#pragma once
// The small upgrade panel of a production building: the price of the next
// level, the compared stat now and after it, the paid and the rewarded
// upgrade, and the marker shown while the building cannot be upgraded.

#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
class SceneObject;
class Text;
class TypeRegistry;
} // namespace engine

namespace game {

class UiCurrencyView;

class UiButtonsUpgradeView : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonUpgrade;
    engine::ObjectRef<engine::Button> buttonUpgradeFree;
    engine::ObjectRef<UiCurrencyView> currencyView;
    engine::ObjectRef<engine::Text> statCaption;
    engine::ObjectRef<engine::Text> statCurrent;
    engine::ObjectRef<engine::Text> statNext;
    engine::ObjectRef<engine::SceneObject> maxLevelGameObject; // while the building cannot be upgraded
    engine::ObjectRef<engine::Text> textLevelNumber;           // the level a blocking building must reach
};

} // namespace game
