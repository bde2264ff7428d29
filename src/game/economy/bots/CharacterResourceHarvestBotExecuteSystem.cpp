/*
 * Turns the visible markers of bots to the camera. Each Execute reads the main camera's forward
 * direction once and applies it to the entities that have both a character view and a marker list.
 * As all markers get the same direction, they stand parallel to one another instead of each aiming
 * at the camera's position. Without a main camera the pass is skipped.
 */
#include "game/economy/bots/CharacterResourceHarvestBotExecuteSystem.h"

#include "game/characters/tasks/TaskSupport.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/providers/ICameraProvider.h"
#include "game/core/providers/LiveGroups.h"
#include "game/ui_framework/UiViewCanvasParent.h"

#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace game {

CharacterResourceHarvestBotExecuteSystem::CharacterResourceHarvestBotExecuteSystem(GameContext &context,
                                                                                   ICameraProvider &cameraProvider)
    : _group(LiveGroups::Of(context, GameMatcher::CharacterView(), GameMatcher::BotCanvasParent())),
      _cameraProvider(cameraProvider) {}

void CharacterResourceHarvestBotExecuteSystem::Execute() {
    engine::Camera *camera = _cameraProvider.MainCamera();
    if (camera == nullptr)
        return;
    const glm::vec3 forward = camera->GetTransform().Forward();
    for (GameEntity *entity : LiveGroups::Fill(_group, _buffer)) {
        for (UiViewCanvasParent *marker : entity->botCanvasParent().UiViewCanvasParents) {
            // Inactive markers are skipped and keep their old rotation until the first pass after
            // they are shown.
            if (marker == nullptr || !marker->GameObject().ActiveInHierarchy())
                continue;
            engine::Canvas *canvas = marker->Canvas();
            // The canvas is turned when there is one; otherwise the marker itself.
            engine::Transform &transform = canvas != nullptr ? canvas->GetTransform() : marker->GetTransform();
            transform.SetRotation(task_support::LookRotation(forward, transform.Rotation()));
        }
    }
}

} // namespace game
