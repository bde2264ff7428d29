/*
 * Records the characters found below the object at creation and links each back to this squad. The
 * count asks the hierarchy anew, while the search for a dead member uses the recorded list.
 */
#include "game/battle/formations/Squad.h"

#include "game/characters/CharacterView.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void Squad::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<Squad>("Squad");
}

void Squad::AssignChild() {
    // Clearing first keeps a repeated call from listing members twice.
    _startCharacters.clear();
    for (CharacterView *character : GetComponentsInChildren<CharacterView>()) {
        character->SetSquad(this);
        _startCharacters.emplace_back(character);
    }
}

int Squad::GetCurrentCharactersCount() const {
    return static_cast<int>(GetComponentsInChildren<CharacterView>().size());
}

CharacterView *Squad::GetDeathCharacter() const {
    for (const engine::ObjectRef<CharacterView> &member : _startCharacters) {
        CharacterView *character = member.Get();
        // A destroyed member reads as null and is passed over, so the result is a character that
        // still exists and is merely inactive.
        if (character != nullptr && !character->engine::Component::GameObject().ActiveInHierarchy())
            return character;
    }
    return nullptr;
}

} // namespace game
