#pragma once
// What the four worker-bot spawners share: the character id of a bot
// template, and one request to the registry's spawn queue that is counted
// as waiting until the registry answers.

#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/economy/bots/BotList.h"

#include "engine/scene/ObjectRef.h"

#include <functional>
#include <string>

namespace engine {
class Template;
class Transform;
} // namespace engine

namespace game {

// The id of the template's character data; empty for none or a template that is no unit.
std::string BotCharacterId(const engine::Template *character);

// Queues one bot of `character` at `spawnPoint` for `owner`, whose `Bots()`
// counts it as waiting until the registry answers. `delivered` runs only
// when a bot came and the owner still exists. False, nothing asked, without
// a usable template.
template <class Owner>
bool RequestBot(ICharactersController &characters, Owner &owner, const engine::Template *character,
                engine::Transform &spawnPoint, std::function<void(Owner &, CharacterView &)> delivered) {
    const std::string id = BotCharacterId(character);
    if (id.empty())
        return false;
    owner.Bots().BeginWait();
    characters.SpawnCharacterBot(id, spawnPoint,
                                 [ref = engine::ObjectRef<Owner>(&owner), delivered](CharacterView *bot) {
                                     Owner *alive = ref.Get();
                                     if (alive == nullptr)
                                         return;
                                     alive->Bots().EndWait();
                                     if (bot != nullptr)
                                         delivered(*alive, *bot);
                                 });
    return true;
}

} // namespace game
