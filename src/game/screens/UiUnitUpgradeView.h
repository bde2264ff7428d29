#pragma once
// The unit-upgrade building's panel: a row per built barracks with its
// unit's health and damage now and after the next unit type, the price,
// and the extra gold on offer.

#include "game/ui_framework/UiCollection.h"
#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
class TypeRegistry;
} // namespace engine

namespace game {

class GameEntity;
class OcProductionCharacter;
class UiCurrencyView;

// One barracks' row.
class UiUnitUpgradeItemView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::Text> textCaption;
    engine::ObjectRef<engine::Text> textLevelNumber;
    engine::ObjectRef<engine::Text> textStatCaption;
    engine::ObjectRef<engine::Text> textStatOld;
    engine::ObjectRef<engine::Text> textStatNew;
    engine::ObjectRef<engine::Text> textStatCaptionSecond;
    engine::ObjectRef<engine::Text> textStatOldSecond;
    engine::ObjectRef<engine::Text> textStatNewSecond;
    engine::ObjectRef<engine::SceneObject> arrow;
    engine::ObjectRef<engine::SceneObject> arrowSecond;
    engine::ObjectRef<engine::Button> buttonUpgrade;
    engine::ObjectRef<UiCurrencyView> currencyView; // the price
    engine::ObjectRef<engine::SceneObject> statsRoot;
    engine::ObjectRef<engine::SceneObject> maxLevel;
    // Set by the presenter, not authored.
    engine::ObjectRef<game::OcProductionCharacter> OcProductionCharacter;
    GameEntity *Entity = nullptr; // not used
};

class CollectionUnitUpgradeItem : public UiCollection<UiUnitUpgradeItemView> {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

class UiUnitUpgradeView : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonClose;
    engine::ObjectRef<engine::Button> buttonCloseBack;
    engine::ObjectRef<engine::Button> buttonReward; // no action
    engine::ObjectRef<UiCurrencyView> reward;       // the extra gold on offer
    engine::ObjectRef<CollectionUnitUpgradeItem> collectionUnitUpgrade;
};

} // namespace game
