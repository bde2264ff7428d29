/*
 * Reads the id from the CharacterView on the template's root object. A missing template, view or
 * data gives an empty string, on which RequestBot returns false before counting a wait.
 */
#include "game/economy/bots/BotSpawning.h"

#include "game/characters/CharacterData.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

namespace game {

std::string BotCharacterId(const engine::Template *character) {
    if (character == nullptr)
        return {};
    const auto *view = character->Root().GetComponent<CharacterView>();
    const game::CharacterData *data = view != nullptr ? view->CharacterData() : nullptr;
    return data != nullptr ? data->Id() : std::string();
}

} // namespace game
