/*
 * Looks up the leader among the objects tagged "PlayerLeader" when scene data arrives, and keeps
 * his view with a reference to his transform, which decides whether the getters may still hand out
 * the view.
 */
#include "game/characters/CharactersController.h"

#include "game/characters/CharacterView.h"
#include "game/core/scenes/ISceneSide.h"
#include "game/core/scenes/SceneLoadedDto.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace game {

void CharactersController::SetSceneData(SceneLoadedDto &sceneData) {
    _leader = nullptr;
    _leaderTransform.Reset();
    if (_scenes == nullptr)
        return;
    for (engine::SceneObject *object : _scenes->FindObjectsWithTag("PlayerLeader")) {
        auto *side = object->GetComponent<ISceneSide<CharacterView>>();
        CharacterView *character = side != nullptr ? side->SceneSideOf() : nullptr;
        const bool isListed =
            std::any_of(sceneData.Characters.begin(), sceneData.Characters.end(),
                        [&](const engine::ObjectRef<CharacterView> &c) { return c.Get() == character; });
        // An object with no scene side yields a null character, and an empty reference in the list
        // would equal it, so null is tested separately.
        if (character != nullptr && isListed) {
            _leader = character;
            _leaderTransform = &object->GetTransform();
            return;
        }
    }
}

} // namespace game
