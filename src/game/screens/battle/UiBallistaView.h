#pragma once
// The ballista HUD: the row of bombs still to fire and the attack button.

#include "game/ui_framework/UiCollection.h"
#include "game/ui_framework/UiView.h"

#include "engine/scene/Color.h"
#include "engine/scene/ObjectRef.h"

#include <string>

namespace engine {
class Animator;
class Button;
class SceneObject;
class Text;
} // namespace engine

namespace game {

class UiViewCanvasGroup;

// One bomb of the row; firing it plays `trigger`.
class UiAmmoBombItem : public UiView {
public:
    engine::ObjectRef<engine::Animator> animator;
    std::string trigger;
    std::string animationName; // documents the template's clip, not read
};

class CollectionAmmoBombItem : public UiCollection<UiAmmoBombItem> {};

class UiBallistaView : public UiView {
public:
    engine::ObjectRef<engine::SceneObject> ammoRoot;
    engine::ObjectRef<CollectionAmmoBombItem> collectionAmmoBombItem;
    engine::ObjectRef<engine::Button> buttonAttack;
    engine::ObjectRef<UiViewCanvasGroup> buttonAttackUiView; // the animated part of the button
    engine::ObjectRef<engine::Text> textButtonAttack;
    engine::Color colorTextInteractable; // the label while the button is not interactable
};

} // namespace game
