/*
 * Gives the task registry the names by which behaviour graphs reach the characters: first the
 * types, then the operations on a view, and last the units' own tasks. The operations are the way
 * back from graph to view, for instance when a graph sets health or reports a death.
 */
#include "game/characters/CharacterGraphTypes.h"

#include "game/buildings/components/OcBuildingTarget.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/buildings/zones/StockZone.h"
#include "game/characters/CharacterView.h"
#include "game/characters/EFriendHelpMode.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/characters/tasks/CharacterTasks.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/core/ecs/ObjectComponents.h"

#include "engine/anim/Animator.h"
#include "engine/behaviour/TaskRegistry.h"
#include "engine/nav/NavAgent.h"

namespace game {

void RegisterCharacterGraphTypes(engine::TaskRegistry &tasks) {
    // The registered name need not match the C++ class: NavAgent goes by "NavMeshAgent" here, the
    // same word the view uses for its blackboard entry.
    tasks.Type<CharacterView>("CharacterView");
    tasks.Type<engine::NavAgent>("NavMeshAgent");
    tasks.Type<engine::Animator>("Animator");
    tasks.Type<EFriendHelpMode>("EFriendHelpMode");
    tasks.Type<ICharactersController>("ICharactersController");
    tasks.Type<IInputProvider>("IInputProvider");
    tasks.Type<OcBuildingTarget>("OcBuildingTarget");
    tasks.Type<CollectedResource>("CollectedResource");
    tasks.Type<StockZone>("StockZone");
    tasks.Operation("SetHealth", &CharacterView::SetHealth);
    tasks.Operation("Death", &CharacterView::Death);
    tasks.Operation<CharacterView>("SetAnimationTrigger", [](CharacterView &view, const std::string &trigger) {
        view.SetAnimationTrigger(trigger);
    });
    tasks.Operation("SetDestination", &CharacterView::SetDestination);
    tasks.Operation("SetStoppingDistance", &CharacterView::SetStoppingDistance);
    // The dead state plays the death clip on the unit's first animator; the
    // view's own trigger call starts attacks.
    tasks.Operation<CharacterView>("SetAnimatorTrigger", [](CharacterView &view, const std::string &trigger) {
        // A unit without an animator ignores the call, so a graph can enter its dead state all the
        // same.
        if (engine::Animator *animator = view.Animator())
            animator->SetTrigger(trigger);
    });
    RegisterCharacterTasks(tasks);
}

} // namespace game
