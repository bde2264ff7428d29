#pragma once
// The squad panel over a barracks' squad zone: a row per built barracks of
// the level to order soldiers by hand, and the squad reward on offer.

#include "game/ui_framework/UiCollection.h"
#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
class Transform;
class TypeRegistry;
} // namespace engine

namespace game {

class GameEntity;
class UiCurrencyView;

// One barracks' row.
class UiCharacterSelectItem : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> textPrice;
    engine::ObjectRef<engine::Text> textCount;
    engine::ObjectRef<engine::Text> textLevel;
    engine::ObjectRef<engine::Image> imageCurrencyIcon;
    engine::ObjectRef<engine::Image> imageIconCharacter;
    engine::ObjectRef<engine::Button> buttonSelect;
    engine::ObjectRef<engine::Slider> slider;
    engine::ObjectRef<engine::Transform> characterSpawnPoint; // not used
    GameEntity *Entity = nullptr;                             // the row's barracks, not authored
};

class CollectionCharacterSelectItem : public UiCollection<UiCharacterSelectItem> {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

class UiSquadSelectView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonReward; // no action
    engine::ObjectRef<UiCurrencyView> currencyView; // the squad reward
    engine::ObjectRef<CollectionCharacterSelectItem> collectionCharacterSelectItems;
};

// An older form of the panel that nothing uses.
namespace UiSuadSelectCharacter {

class UiSquadSelectView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<CollectionCharacterSelectItem> collectionCharacterSelectItem;
};

} // namespace UiSuadSelectCharacter

} // namespace game
