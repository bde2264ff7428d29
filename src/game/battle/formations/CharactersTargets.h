#pragma once
// One slot of a squad formation and the soldier standing in it.

#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

#include <glm/vec3.hpp>

namespace game {

class CharacterView;

class CharactersTargets {
public:
    engine::ObjectRef<engine::Transform> Indicator; // the slot's transform
    engine::ObjectRef<CharacterView> Character;     // none while free; a destroyed soldier reads as none
    engine::ObjectRef<engine::Transform> Transform; // the same transform
    glm::vec3 LocalPosition{0.0f};                  // the slot's local position when the list was built
};

} // namespace game
