#pragma once
// The town hall's panel: a grid of tiles, one per building of the level
// coloured by its state, and the town hall's own next level for its price.

#include "game/ui_framework/UiCollection.h"
#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/Color.h"
#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Sprite;
class Text;
class TypeRegistry;
} // namespace engine

namespace game {

// One building of the grid: its icon on a frame and back coloured by state.
class UiTownHallUpgradeItem : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::Image> frame;
    engine::ObjectRef<engine::Image> back;
    engine::ObjectRef<engine::SceneObject> isBuildingGameObject; // hidden on a filler tile
    engine::Color frameLock;
    engine::Color frameAvailable;
    engine::Color frameReady;
    engine::Color backLock;
    engine::Color backAvailable;
    engine::Color backReady;

    // Built, ready to build, still locked.
    void SetAvailable(const engine::Sprite *sprite);
    void SetReady(const engine::Sprite *sprite);
    void SetLock(const engine::Sprite *sprite);

private:
    void Set(const engine::Sprite *sprite, const engine::Color &frameColor, const engine::Color &backColor);
};

class CollectionUiTownHallUpgradeItem : public UiCollection<UiTownHallUpgradeItem> {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

class UiTownHallUpgradeView : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonClose;
    engine::ObjectRef<engine::Button> buttonCloseBack;
    engine::ObjectRef<engine::Button> buttonUpgrade;
    engine::ObjectRef<engine::Text> textNextLevel;
    engine::ObjectRef<engine::Text> textPrice;
    engine::ObjectRef<engine::Image> iconCurrency;
    engine::ObjectRef<engine::SceneObject> maxLevelGameObject;
    engine::ObjectRef<engine::SceneObject> maxLevelFx;
    engine::ObjectRef<CollectionUiTownHallUpgradeItem> collectionItems;
};

} // namespace game
