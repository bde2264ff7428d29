#pragma once
// The required-level sign of a locked build zone.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace game {

class CanvasRequiredLevel : public engine::Component {
public:
    engine::ObjectRef<engine::Text> textLevel;
    engine::ObjectRef<engine::Text> textCaption;
    engine::ObjectRef<engine::SceneObject> iconLevelStar;
};

} // namespace game
