/*
 * Moves the leader by player input and lets him strike nearby collectables, on behalf of a
 * character view he owns. Construct supplies the input and the resource registry and gives the
 * view its transform; while either service is null, the half that needs it does nothing. Each
 * update walks first and mines second, so reach is measured from the position just taken.
 */
#include "game/characters/LeaderStandIn.h"

#include "game/buildings/zones/IInputProvider.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/config/collectables/ICollectedResourceController.h"
#include "game/core/ecs/ComponentViewObject.h"

#include "engine/di/Injectors.h"
#include "engine/di/Scope.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

void LeaderStandIn::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<LeaderStandIn>("LeaderStandIn")
        .Field("speedMove", &LeaderStandIn::speedMove)
        .Field("speedRotate", &LeaderStandIn::speedRotate)
        .Field("collectDistance", &LeaderStandIn::collectDistance)
        .Field("damage", &LeaderStandIn::damage)
        .Field("attackInterval", &LeaderStandIn::attackInterval);
    engine::Injectors::Shared().Register<LeaderStandIn>();
}

// The view reaches this component through the view object built on it, and this component owns the
// view, so pointers from SceneSideOf must not outlive it.
LeaderStandIn::LeaderStandIn()
    : _character(std::make_unique<CharacterView>(std::make_unique<ComponentViewObject>(*this))) {
    _character->standIn.isMainPlayer = true;
}

LeaderStandIn::~LeaderStandIn() = default;

void LeaderStandIn::Construct(IInputProvider *inputProvider,
                              ICollectedResourceController *collectedResourceController) {
    _inputProvider = inputProvider;
    _collectedResourceController = collectedResourceController;
    _character->standIn.transform = &GetTransform();
}

void LeaderStandIn::OnUpdate(float dt) {
    Walk(dt);
    Mine(dt);
}

void LeaderStandIn::Walk(float dt) {
    if (_inputProvider == nullptr || _inputProvider->IsMoveBlocked())
        return;
    const glm::vec3 input = _inputProvider->InputCameraVector();
    // This dead zone also keeps a zero vector away from the normalize calls below, which would
    // divide by zero.
    if (glm::length(input) < 0.1f)
        return;
    engine::NavSystem *nav = engine::NavSystem::For(GameObject().Manager());
    if (nav == nullptr)
        return;
    engine::Transform &transform = GetTransform();
    const glm::vec3 position = transform.Position();
    // Normalizing makes speed independent of how far the stick is pushed: at 6 units per second, a
    // 0.02 s frame gives a 0.12 step.
    const glm::vec3 candidate = position + glm::normalize(input) * dt * speedMove;
    const engine::NavHit hit =
        nav->World().SamplePosition(candidate, kMaxDistance, engine::NavAreas::MaskOf(engine::NavAreas::kWalkable));
    // Returning here skips the turn as well, so a leader who cannot move keeps his facing.
    if (!hit.found || glm::distance(position, hit.position) < kMaxMagnitude)
        return;
    // The body stands on the mesh: keep its height above the sampled point.
    transform.SetPosition({hit.position.x, position.y, hit.position.z});
    const glm::quat facing = glm::quatLookAtLH(glm::normalize(input), glm::vec3(0.0f, 1.0f, 0.0f));
    // Turns by a share of the remaining angle: a 0.02 s frame at rate 10 covers 0.2 of it. The
    // clamp stops a long frame from turning past the target.
    transform.SetRotation(glm::slerp(transform.Rotation(), facing, std::clamp(dt * speedRotate, 0.0f, 1.0f)));
}

void LeaderStandIn::Mine(float dt) {
    if (_collectedResourceController == nullptr)
        return;
    _attackTimer += dt;
    // The timer keeps growing while nothing is in reach, so the first hit on a new target lands at
    // once. It restarts from zero after a hit: with 0.2 s frames and a 0.5 s interval, hits come
    // 0.6 s apart.
    if (_attackTimer < attackInterval)
        return;
    const glm::vec3 position = GetTransform().Position();
    CollectedResource *target = _collectedResourceController->GetNearestMiningResource(position);
    if (target == nullptr || glm::distance(position, target->GetTransform().Position()) > collectDistance)
        return;
    _attackTimer = 0.0f;
    target->ApplyDamage(damage, _character.get());
}

} // namespace game
