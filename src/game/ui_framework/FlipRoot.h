#pragma once
// A two-sided card: the faces and where the flip stands. The flips
// themselves are UiViewExtensions::FlipAndBack and its helpers.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

namespace engine {
class RectTransform;
class TypeRegistry;
} // namespace engine

namespace game {

class FlipRoot : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::RectTransform> RootFront;
    engine::ObjectRef<engine::RectTransform> RootBack;

    // Not authored: true while a flip runs, and while the back shows.
    bool IsInFlipAnimationProcess = false;
    bool IsFlipBackAnimationFlag = false;
};

} // namespace game
