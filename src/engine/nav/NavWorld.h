#pragma once
// The navigation of a scene: surfaces baked from geometry snapshots, queries
// over area masks, and a crowd of agents per surface. Main thread only; bakes
// requested with UpdateAsync run on the update runner and are swapped in by
// PumpCompletions, which also runs their completions.

#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/NavUpdateRunner.h"

#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

struct NavSurfaceId {
    uint32_t value = 0;
    bool IsValid() const { return value != 0; }
    friend bool operator==(NavSurfaceId, NavSurfaceId) = default;
};

struct NavAgentId {
    uint32_t value = 0;
    bool IsValid() const { return value != 0; }
    friend bool operator==(NavAgentId, NavAgentId) = default;
};

// Where an agent stands in the scene: read before each crowd update, written after it.
class INavAgentBody {
public:
    virtual ~INavAgentBody() = default;
    virtual glm::vec3 GetPosition() const = 0;
    virtual void SetPosition(glm::vec3 position) = 0;
    virtual glm::quat GetRotation() const = 0;
    virtual void SetRotation(glm::quat rotation) = 0;
};

// The handle of one asynchronous update; copies share the same operation.
class NavUpdateOperation {
public:
    bool IsValid() const { return _state != nullptr; }
    bool IsDone() const;
    // False when the bake failed (the surface kept its previous data).
    bool Succeeded() const;
    // The runner's ticket, 0 while the request still queues behind another.
    uint64_t Ticket() const;
    // Runs on the main thread when the update completes; at once when it already has.
    void OnCompleted(std::function<void()> callback);

private:
    friend class NavWorld;
    struct State {
        uint64_t ticket = 0;
        bool isDone = false;
        bool succeeded = false;
        std::vector<std::function<void()>> callbacks;
    };
    std::shared_ptr<State> _state;
};

class NavWorld {
public:
    using GeometryCollector = std::function<NavGeometry()>;

    // Without a runner, updates run on a worker thread of our own.
    explicit NavWorld(std::unique_ptr<INavUpdateRunner> runner = nullptr);
    ~NavWorld();
    NavWorld(const NavWorld &) = delete;
    NavWorld &operator=(const NavWorld &) = delete;

    // Surfaces. The collector takes the geometry snapshot, always on the main thread.
    NavSurfaceId AddSurface(const NavBuildSettings &settings, GeometryCollector collector);
    // Drops the surface, its agents' crowd places and any update in flight (its completions never run).
    void RemoveSurface(NavSurfaceId id);
    // Synchronous bake; false (logged) when it failed, keeping the previous data.
    bool Bake(NavSurfaceId id);
    // Settings the next bake or update uses.
    void SetSettings(NavSurfaceId id, const NavBuildSettings &settings);
    bool HasData(NavSurfaceId id) const;
    const NavMeshData *Data(NavSurfaceId id) const;
    // Snapshot now, bake on the runner, swap in at a later PumpCompletions.
    // A request while one is running waits behind it.
    NavUpdateOperation UpdateAsync(NavSurfaceId id);

    // Per frame: PumpCompletions swaps finished bakes in and runs their
    // completions; Update does that, then moves the crowds by `dt` (scaled time).
    void PumpCompletions();
    void Update(float dt);

    // Queries over an area mask. Non-finite input finds nothing.
    NavHit SamplePosition(glm::vec3 position, float maxDistance, int areaMask) const;
    // Fills `path`; false (status Invalid) when either end is off the mesh.
    bool CalculatePath(glm::vec3 from, glm::vec3 to, int areaMask, NavPath &path);

    // Agents. `body` must outlive the agent.
    NavAgentId AddAgent(NavSurfaceId surface, const NavAgentParams &params, INavAgentBody &body);
    void RemoveAgent(NavAgentId id);
    bool IsAlive(NavAgentId id) const;
    const NavAgentParams *Params(NavAgentId id) const;
    void SetParams(NavAgentId id, const NavAgentParams &params);
    // A disabled agent leaves the crowd and forgets its destination.
    void SetEnabled(NavAgentId id, bool enabled);
    bool IsEnabled(NavAgentId id) const;
    bool IsOnNavMesh(NavAgentId id) const;

    // False when the agent is off the mesh or disabled, or nothing walkable is near `destination`.
    bool SetDestination(NavAgentId id, glm::vec3 destination);
    glm::vec3 Destination(NavAgentId id) const;
    void ResetPath(NavAgentId id);
    // Puts the agent at the nearest mesh point (destination kept); false when none is near.
    bool Warp(NavAgentId id, glm::vec3 position);
    // A stopped agent keeps its path but stands still.
    void SetStopped(NavAgentId id, bool isStopped);
    bool IsStopped(NavAgentId id) const;

    bool HasPath(NavAgentId id) const;
    bool IsPathPending(NavAgentId id) const;
    NavPathStatus PathStatus(NavAgentId id) const;
    // Whether the agent has come within its stopping distance of the path's end.
    bool HasArrived(NavAgentId id) const;
    // The corners from the agent's position to its path's end; returns how many were written.
    size_t Corners(NavAgentId id, std::span<glm::vec3> out);
    // Along the path; infinity while the path is pending, 0 without a destination.
    float RemainingDistance(NavAgentId id);
    glm::vec3 Velocity(NavAgentId id) const;
    glm::vec3 Position(NavAgentId id) const;

private:
    struct CrowdDeleter {
        void operator()(dtCrowd *crowd) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery *query) const;
    };
    struct Agent;
    struct Surface {
        uint32_t id = 0;
        NavBuildSettings settings;
        GeometryCollector collect;
        // Destroyed crowd first, then query, then the mesh both point into.
        std::unique_ptr<NavMeshData> data;
        std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
        std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
        int capacity = 64;
        float maxRadius = 0.0f;
        std::vector<int> filterMasks; // crowd filter index -> area mask
        // Crowd index -> its agent (nullptr where free): the frame walks only these.
        std::vector<Agent *> members;
        std::shared_ptr<NavUpdateOperation::State> running;
        std::deque<std::shared_ptr<NavUpdateOperation::State>> queued;
    };
    struct Agent {
        uint32_t id = 0;
        uint32_t surface = 0;
        NavAgentParams params;
        INavAgentBody *body = nullptr;
        bool enabled = true;
        bool isStopped = false;
        int crowdIndex = -1;
        // Where the body stood when we last placed or wrote it: a body found
        // elsewhere was moved by code.
        glm::vec3 lastWritten{0.0f};
        // The rotation we last wrote and its yaw, so an unturned body costs no trigonometry.
        glm::quat lastRotation{0.0f, 0.0f, 0.0f, 0.0f};
        float lastYaw = 0.0f;
        bool hasDestination = false;
        glm::vec3 destination{0.0f};
        bool arrived = false;
        NavPathStatus status = NavPathStatus::Invalid;
    };
    struct SavedAgent {
        uint32_t id = 0;
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
    };

    Surface *FindSurface(uint32_t id);
    const Surface *FindSurface(uint32_t id) const;
    Agent *FindAgent(NavAgentId id);
    const Agent *FindAgent(NavAgentId id) const;
    const void *CrowdAgent(const Agent &agent) const;

    void StartUpdate(Surface &surface, const std::shared_ptr<NavUpdateOperation::State> &op);
    void Swap(Surface &surface, std::unique_ptr<NavMeshData> data);
    std::vector<SavedAgent> SaveAgents(Surface &surface);
    void CreateCrowd(Surface &surface);
    void RestoreAgents(Surface &surface, const std::vector<SavedAgent> &saved);
    void EnsureCrowdFits(Surface &surface, const NavAgentParams &params);
    int FilterIndex(Surface &surface, int areaMask);
    // Puts the agent into the crowd at the mesh point nearest `position`. The
    // body is left alone: the next write-back moves it there.
    bool Place(Surface &surface, Agent &agent, glm::vec3 position, const glm::vec3 *velocity);
    // Place where the body stands, taking that as where the body was last seen.
    bool PlaceAtBody(Surface &surface, Agent &agent);
    void RemoveFromCrowd(Surface &surface, Agent &agent);
    bool RequestTarget(Surface &surface, Agent &agent);
    void PushParams(Surface &surface, Agent &agent);
    void SyncOutsideMoves();
    void WriteBack(float dt);
    void WriteBack(Surface &surface, Agent &agent, float dt);
    void Turn(Agent &agent, float wantedYaw, float dt);
    void CheckArrival(Surface &surface, Agent &agent);

    std::unique_ptr<INavUpdateRunner> _runner;
    std::vector<std::unique_ptr<Surface>> _surfaces;
    std::map<uint32_t, Agent> _agents;
    uint32_t _nextSurfaceId = 1;
    uint32_t _nextAgentId = 1;
    uint64_t _nextTicket = 1;
    std::vector<NavBakeDone> _finished; // scratch of PumpCompletions
    bool _isPumping = false;
};

} // namespace engine
