#pragma once
// A navigation agent component: walks its object over the first surface of
// its scene with the crowd. The crowd reads the transform before each update
// (a move by code places the agent there) and writes it after.

#include "engine/nav/NavWorld.h"
#include "engine/scene/Component.h"

#include <span>

namespace engine {

class NavSystem;

class NavAgent final : public Component, private INavAgentBody {
public:
    ~NavAgent() override;

    // Settings, read from content under the names of NavAgentParams' fields
    // ("avoidancePriority" is `priority`). The setters push a change to the
    // crowd at once; after writing `params` directly, call ApplySettings.
    NavAgentParams params;
    void SetSpeed(float value);
    void SetStoppingDistance(float value);
    void SetRadius(float value);
    void SetAvoidance(NavAvoidance quality, int priority);
    void SetAreaMask(int mask);
    void ApplySettings();

    // Movement
    bool IsOnNavMesh() const;
    bool SetDestination(glm::vec3 destination);
    glm::vec3 Destination() const;
    void ResetPath();
    bool Warp(glm::vec3 position);
    void SetStopped(bool isStopped);
    bool IsStopped() const;

    // Path state
    bool HasPath() const;
    bool PathPending() const;
    NavPathStatus PathStatus() const;
    size_t Corners(std::span<glm::vec3> out);
    float RemainingDistance();
    glm::vec3 Velocity() const;

    NavAgentId Id() const { return _id; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavSystem;
    glm::vec3 GetPosition() const override;
    void SetPosition(glm::vec3 position) override;
    glm::quat GetRotation() const override;
    void SetRotation(glm::quat rotation) override;
    NavWorld *World() const;
    void Leave();

    NavSystem *_system = nullptr;
    NavAgentId _id;
};

} // namespace engine
