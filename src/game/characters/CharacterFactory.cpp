/*
 * Starts the unit's graph, allows it to battle, then fills in the blackboard entries that depend
 * on the level; a view without a blackboard comes back after the first two steps.
 */
#include "game/characters/CharacterFactory.h"

#include "game/buildings/zones/IInputProvider.h"
#include "game/characters/CharacterView.h"
#include "game/characters/ICharactersController.h"

#include "engine/behaviour/Blackboard.h"
#include "engine/behaviour/GraphOwner.h"

namespace game {

CharacterFactory::CharacterFactory(IInputProvider &inputProvider) : _inputProvider(inputProvider) {}

CharacterView &CharacterFactory::Create(CharacterView &view, CharacterView *leader,
                                        ICharactersController &charactersController) {
    if (engine::GraphOwner *owner = view.GraphOwner()) {
        owner->Initialise();
        owner->Start();
    }
    view.SetCanBattle(true);
    engine::Blackboard *blackboard = view.Blackboard();
    if (blackboard == nullptr)
        return view;
    // The interface types are spelled out so that the entries are stored as interface pointers.
    // Units other than the leader get an explicit null for the input.
    blackboard->Set<ICharactersController *>("CharactersController", &charactersController);
    blackboard->Set<IInputProvider *>("InputProvider", view.IsMainPlayer() ? &_inputProvider : nullptr);
    engine::Transform *leaderTransform =
        leader != nullptr && leader->HasGameObject() ? &leader->GetTransform() : nullptr;
    blackboard->Set<engine::Transform *>("Leader", leaderTransform);
    return view;
}

} // namespace game
