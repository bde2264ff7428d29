/*
 * Turns a damage record into one line of text, with an empty name when there is no attacker or it
 * has no transform.
 */
#include "game/characters/HitData.h"

#include "game/characters/attack/IAttacking.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <charconv>

namespace game {

std::string DamageData::ToString() const {
    char number[32];
    // to_chars writes no terminator, so the text must end at written.ptr; 20.0f gives "20".
    const auto written = std::to_chars(number, number + sizeof number, Damage);
    const engine::Transform *transform = Damaging != nullptr ? Damaging->AttackingTransform() : nullptr;
    const std::string name = transform != nullptr ? transform->GameObject().Name() : std::string();
    return "Damage: " + std::string(number, written.ptr) + ", Damaging: " + name;
}

} // namespace game
