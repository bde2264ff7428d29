#pragma once
// Placeholder: a squad anchor whose slots its units fill in formation order.
// The battle subsystem replaces it; until then the operations do nothing.

#include "engine/nav/NavAgent.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

#include <glm/vec3.hpp>

namespace game {

class CharacterView;

class SquadFormationBase : public engine::Component {
public:
    // Puts the unit into the first free slot (its blackboard "SquadTarget").
    virtual void SetIndicator(CharacterView &character) { (void)character; }
    // Frees the unit's slot.
    virtual void FreeIndicator(CharacterView &character) { (void)character; }
    // Adds the unit to the members.
    virtual void LinkCharacter(CharacterView &character) { (void)character; }
    // The members are all linked.
    virtual void LinkCharacterComplete() {}
    // Where the formation's battle search starts.
    virtual glm::vec3 GetStartSearchPoint() const { return GetTransform().Position(); }
    virtual void SetAgentRadius(float radius) { (void)radius; }

    engine::ObjectRef<engine::NavAgent> agent; // the formation's own navigation agent
};

} // namespace game
