#pragma once
// The layer of indicators that follow the world on the dynamic canvas:
// health bars over the leader and damaged buildings, floating numbers for
// damage and picked-up resources, and the leader's stack-full marker. Each
// kind is a collection that copies its template per item.

#include "game/ui_framework/UiCollection.h"
#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/Color.h"
#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

namespace engine {
class Animator;
class Image;
class SceneObject;
class Slider;
class Text;
class Transform;
} // namespace engine

namespace game {

class UiHealthBarIndicatorView : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> TextHealth;
    engine::ObjectRef<engine::Slider> slider;
    engine::ObjectRef<engine::Image> ImageFill;
    engine::Tween tween; // the running punch; not authored

    void SetSliderColor(const engine::Color &color);
    // Restarts a short punch of the body's scale.
    void ShowEffectApplyDamage();
};

class UiResourceIndicatorView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> textCount;
    engine::ObjectRef<engine::Image> imageIcon;
    engine::ObjectRef<engine::SceneObject> plusGo;
    engine::ObjectRef<engine::Animator> animator; // its first clip is the number's lifetime
    glm::vec3 worldPosition{0.0f};                // not authored
};

class UiMaxStackIndicatorView : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> TextMaxStack;
    engine::ObjectRef<engine::Transform> Target; // not authored: what the marker follows
};

class CollectionUiHealthBarIndicators : public UiCollection<UiHealthBarIndicatorView> {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

class CollectionUiResourceIndicator : public UiCollection<UiResourceIndicatorView> {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

class CollectionUiMaxStackIndicator : public UiCollection<UiMaxStackIndicatorView> {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

class UiCharactersIndicatorView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<CollectionUiHealthBarIndicators> collectionUiHealthBarIndicators;
    engine::ObjectRef<CollectionUiResourceIndicator> collectionUiResourceIndicator;
    engine::ObjectRef<CollectionUiMaxStackIndicator> collectionUiMaxStackIndicator;

    // A tool for authoring the number: one item, removed after its clip.
    void ShowResourceIndicatorInEditor();
};

} // namespace game
