#pragma once
// The characters placed in the scene below one object (a building's guards).
// An inactive member counts as dead; the squad repair brings it back.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <vector>

namespace engine {
class TypeRegistry;
}

namespace game {

class CharacterView;

class Squad : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // Every active character below the object joins the squad.
    void AssignChild();
    // The active characters below the object now.
    int GetCurrentCharactersCount() const;
    // The first start member whose object is inactive in the hierarchy, or null.
    CharacterView *GetDeathCharacter() const;
    const std::vector<engine::ObjectRef<CharacterView>> &StartCharacters() const { return _startCharacters; }

protected:
    void OnCreate() override { AssignChild(); }

private:
    std::vector<engine::ObjectRef<CharacterView>> _startCharacters; // found when the object was created
};

} // namespace game
