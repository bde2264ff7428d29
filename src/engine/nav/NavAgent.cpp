/*
 * Ties one component to the crowd: enabling it adds an agent to the NavSystem's world, and the
 * public calls are forwarded there under the agent's id. A null _system means there is no agent;
 * setters then only store their value and queries give a neutral answer. In the other direction,
 * the world receives this object as a body and reaches its transform through the private
 * overrides. Leave ends both links, so it has to run before the object is gone.
 */
#include "engine/nav/NavAgent.h"

#include "engine/kernel/Log.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/SceneObject.h"

namespace engine {

NavAgent::~NavAgent() {
    Leave();
}

void NavAgent::OnEnable() {
    NavSystem *system = NavSystem::For(GameObject().Manager());
    if (system == nullptr || system->Surfaces().empty()) {
        Log::ErrorF("NavAgent", "{0}: no navigation surface in this scene", Name());
        return;
    }
    // Set only after the surface check, so a failed enable leaves World() null.
    _system = system;
    // Settings changed while outside the crowd wait in params and reach the world here.
    _id = system->World().AddAgent(system->Surfaces().front()->Id(), params, *this);
    system->Register(*this);
}

void NavAgent::OnDisable() {
    Leave();
}

void NavAgent::OnDestroy() {
    Leave();
}

// Can run several times for one agent, on disable, destroy and destruction; the first run clears
// _system, so later ones find nothing to remove.
void NavAgent::Leave() {
    if (_system != nullptr) {
        // Must come before the reset below, which forgets the id.
        _system->World().RemoveAgent(_id);
        _system->Unregister(*this);
    }
    _system = nullptr;
    _id = NavAgentId{};
}

NavWorld *NavAgent::World() const {
    return _system != nullptr ? &_system->World() : nullptr;
}

void NavAgent::ApplySettings() {
    if (NavWorld *world = World()) {
        world->SetParams(_id, params);
    }
}

void NavAgent::SetSpeed(float value) {
    params.speed = value;
    ApplySettings();
}

void NavAgent::SetStoppingDistance(float value) {
    params.stoppingDistance = value;
    ApplySettings();
}

void NavAgent::SetRadius(float value) {
    params.radius = value;
    ApplySettings();
}

void NavAgent::SetAvoidance(NavAvoidance quality, int priority) {
    params.avoidance = quality;
    params.priority = priority;
    ApplySettings();
}

void NavAgent::SetAreaMask(int mask) {
    params.areaMask = mask;
    ApplySettings();
}

bool NavAgent::IsOnNavMesh() const {
    return World() != nullptr && World()->IsOnNavMesh(_id);
}

// Not remembered here: a destination set outside the crowd returns false and has to be set again
// after enabling.
bool NavAgent::SetDestination(glm::vec3 destination) {
    return World() != nullptr && World()->SetDestination(_id, destination);
}

glm::vec3 NavAgent::Destination() const {
    return World() != nullptr ? World()->Destination(_id) : GetTransform().Position();
}

void NavAgent::ResetPath() {
    if (NavWorld *world = World()) {
        world->ResetPath(_id);
    }
}

bool NavAgent::Warp(glm::vec3 position) {
    return World() != nullptr && World()->Warp(_id, position);
}

// Without an agent the request is dropped, not kept for the next enable.
void NavAgent::SetStopped(bool isStopped) {
    if (NavWorld *world = World()) {
        world->SetStopped(_id, isStopped);
    }
}

bool NavAgent::IsStopped() const {
    return World() != nullptr && World()->IsStopped(_id);
}

bool NavAgent::HasPath() const {
    return World() != nullptr && World()->HasPath(_id);
}

bool NavAgent::PathPending() const {
    return World() != nullptr && World()->IsPathPending(_id);
}

NavPathStatus NavAgent::PathStatus() const {
    return World() != nullptr ? World()->PathStatus(_id) : NavPathStatus::Invalid;
}

size_t NavAgent::Corners(std::span<glm::vec3> out) {
    return World() != nullptr ? World()->Corners(_id, out) : 0;
}

float NavAgent::RemainingDistance() {
    return World() != nullptr ? World()->RemainingDistance(_id) : 0.0f;
}

glm::vec3 NavAgent::Velocity() const {
    return World() != nullptr ? World()->Velocity(_id) : glm::vec3(0.0f);
}

glm::vec3 NavAgent::GetPosition() const {
    return GetTransform().Position();
}

void NavAgent::SetPosition(glm::vec3 position) {
    GetTransform().SetPosition(position);
}

glm::quat NavAgent::GetRotation() const {
    return GetTransform().Rotation();
}

void NavAgent::SetRotation(glm::quat rotation) {
    GetTransform().SetRotation(rotation);
}

} // namespace engine
