#pragma once
// Placeholder: the characters' helpers, with the navigation-mesh sampling
// that loot items use. The characters subsystem replaces it.

#include "engine/nav/NavSystem.h"
#include "engine/scene/SceneManager.h"

#include <glm/vec3.hpp>

namespace game {

class CharactersHelper {
public:
    static constexpr float kSampleDistance = 10.0f;

    // The nearest mesh point within 10 units in the given areas (all for -1)
    // of the navigation serving `scenes`; false with the position itself when none.
    static bool HasPositionOnNavMesh(const engine::SceneManager *scenes, const glm::vec3 &position, glm::vec3 &point,
                                     int areaMask = -1) {
        point = position;
        engine::NavSystem *nav = engine::NavSystem::For(scenes);
        if (nav == nullptr)
            return false;
        engine::NavHit hit = nav->World().SamplePosition(position, kSampleDistance, areaMask);
        if (!hit.found)
            return false;
        point = hit.position;
        return true;
    }
};

} // namespace game
