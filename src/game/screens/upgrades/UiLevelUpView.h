#pragma once
// The castle level-up screen: the new level on a badge and one item per
// thing the level brings; its close button applies the level.

#include "game/ui_framework/UiCollection.h"
#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
class Image;
class Text;
class TypeRegistry;
} // namespace engine

namespace game {

class BuildingView;

// One row of the levels table: its icon and caption.
class UiLevelUpUnlockedGenericUpgradeItem : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::Text> textCaption;
};

class CollectionLevelUpUnlockedGenericUpgradeItem : public UiCollection<UiLevelUpUnlockedGenericUpgradeItem> {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

// A building a level brings; no screen fills these yet.
class UiLevelUpUpgradeItem : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<game::BuildingView> BuildingView;
};

class CollectionLevelUpUpgradeItem : public UiCollection<UiLevelUpUpgradeItem> {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

class UiLevelUpView : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonClose;
    engine::ObjectRef<engine::Text> textLevel;
    engine::ObjectRef<CollectionLevelUpUnlockedGenericUpgradeItem> collectionLevelUpUnlockedGenericUpgradeItem;
};

} // namespace game
