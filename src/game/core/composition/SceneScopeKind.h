#pragma once
// Which scope the services scene "game" builds: the boot scope while "game"
// itself is the active scene, a level scope while a level scene is active.

#include "game/core/save/PrefsKeys.h"

#include "engine/di/Scope.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace game {

// True when the scope's scenes show "game" as the active scene.
inline bool IsBootSceneActive(engine::Scope &scope) {
    auto *scenes = scope.TryResolve<engine::SceneManager>();
    engine::Scene *active = scenes != nullptr ? scenes->ActiveScene() : nullptr;
    return active != nullptr && active->Name() == PrefsKeys::GameLogicScenePrefix;
}

} // namespace game
