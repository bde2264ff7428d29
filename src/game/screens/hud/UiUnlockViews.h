#pragma once
// The two news banners of a level: a building just built (its name and
// description for the length of the banner's clip) and the map's opening.

#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/ObjectRef.h"

namespace engine {
class Animator;
class Text;
class TypeRegistry;
} // namespace engine

namespace game {

class UiUnlockBuildingView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> textBuildingName;
    engine::ObjectRef<engine::Text> textDescription;
    engine::ObjectRef<engine::Animator> animator; // its clip named with "UiUnlockBuilding" sets the duration
};

class UiUnlockMapView : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Animator> animator;
};

} // namespace game
