/*
 * Hands one registry to three classes in turn; the controller's call also covers its row types and
 * enum.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/TimelinePlayer.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry &registry) {
    AnimatorController::Register(registry);
    Animator::Register(registry);
    TimelinePlayer::Register(registry);
}

} // namespace engine
