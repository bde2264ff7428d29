#pragma once
// The cloud transition between the main level and the travel levels. The
// scene controller sets its triggers ("cloudsOn", "cloudsOff") and waits
// for its clip; the view only carries the parts and follows the language.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Animator;
class SceneObject;
} // namespace engine

namespace game {

class ILocalizationSetter;

class UiLoadingClouds : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // Injection: its texts follow the language for the whole run.
    void Construct(ILocalizationSetter &localizationSetter);

    engine::ObjectRef<engine::Animator> cloudAnimator;
    engine::ObjectRef<engine::SceneObject> loadingIndicator;
};

} // namespace game
