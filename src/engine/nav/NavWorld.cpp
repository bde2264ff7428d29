/*
 * Runs navigation over surfaces that each own a mesh, a query and a Detour crowd, while the
 * agents' lasting state is kept apart so that a crowd can be rebuilt. A successful bake, direct or
 * from the runner, goes through Swap, which saves the crowd's agents, replaces mesh, query and
 * crowd, and places the agents again. A frame takes in finished bakes, follows bodies moved from
 * outside, steps the crowds and writes the results to the bodies. An agent's crowdIndex and its
 * slot in the surface's members must agree; -1 means it is in no crowd.
 */
#include "engine/nav/NavWorld.h"

#include "engine/kernel/Log.h"
#include "engine/nav/NavSteering.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Size of the query's search node pool; a path search that runs out of nodes ends with a partial
// path.
constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 64;
// Half sizes: a point finds the mesh up to 2 units to the side and 4 up or down.
constexpr float kPolyExtents[3] = {2.0f, 4.0f, 2.0f};
// A transform further than this from where we last put it was moved by code.
constexpr float kOutsideMoveDistance = 0.001f;
// A body facing its way within this many radians is not turned.
constexpr float kFacingTolerance = 1e-5f;
// Within this of the end an agent with no stopping distance has arrived.
constexpr float kArriveDistance = 0.05f;

bool IsFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

glm::vec3 FromDt(const float *v) {
    return {v[0], v[1], v[2]};
}

// Area masks are matched against polygon flags, of which Detour has 16 bits: a polygon passes when
// it shares a bit with the mask. The mask -1 becomes 0xffff and passes any flagged polygon; 0
// passes none.
void FilterFor(int areaMask, dtQueryFilter &filter) {
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
}

// The states between asking for a target and having a corridor to it, or a failure.
bool IsRequesting(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING || targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// The heading about the y axis, 0 along +z and growing toward +x: facing +x gives pi / 2.
// WriteBack computes the wanted heading by the same convention.
float Yaw(glm::quat rotation) {
    glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    return std::atan2(forward.x, forward.z);
}

// An angle in [-2 pi, 2 pi] brought into [-pi, pi].
float WrapAngle(float angle) {
    // One turn is enough because the angles combined here each lie within [-pi, pi]: 3.5 becomes
    // 3.5 - 6.283 = -2.783.
    constexpr float kPi = glm::pi<float>();
    if (angle > kPi)
        return angle - 2.0f * kPi;
    return angle < -kPi ? angle + 2.0f * kPi : angle;
}

} // namespace

// An operation without a state, as returned for an unknown surface, never becomes done.
bool NavUpdateOperation::IsDone() const {
    return _state && _state->isDone;
}

bool NavUpdateOperation::Succeeded() const {
    return _state && _state->succeeded;
}

// StartUpdate assigns the ticket, so an update waiting behind another does not have its own yet.
uint64_t NavUpdateOperation::Ticket() const {
    return _state ? _state->ticket : 0;
}

// Runs the callback at once when the update is already done, otherwise from PumpCompletions. If
// the surface is removed first, its completion is dropped and the callback does not run.
void NavUpdateOperation::OnCompleted(std::function<void()> callback) {
    if (!_state || !callback) {
        return;
    }
    if (_state->isDone) {
        callback();
        return;
    }
    _state->callbacks.push_back(std::move(callback));
}

// Detour objects come from Detour's allocator and must go back through its free functions, not
// delete.
void NavWorld::CrowdDeleter::operator()(dtCrowd *crowd) const {
    dtFreeCrowd(crowd);
}

void NavWorld::QueryDeleter::operator()(dtNavMeshQuery *query) const {
    dtFreeNavMeshQuery(query);
}

NavWorld::NavWorld(std::unique_ptr<INavUpdateRunner> runner) : _runner(std::move(runner)) {
    if (!_runner) {
        _runner = std::make_unique<ThreadedNavUpdateRunner>();
    }
}

NavWorld::~NavWorld() {
    // Crowds point into the meshes: release them first, then stop the worker.
    for (auto &surface : _surfaces) {
        surface->crowd.reset();
    }
    _runner.reset();
}

NavWorld::Surface *NavWorld::FindSurface(uint32_t id) {
    // The cast only takes off the const added on this line, since this overload runs on a mutable
    // world.
    return const_cast<Surface *>(static_cast<const NavWorld *>(this)->FindSurface(id));
}

const NavWorld::Surface *NavWorld::FindSurface(uint32_t id) const {
    for (const auto &surface : _surfaces) {
        if (surface->id == id) {
            return surface.get();
        }
    }
    return nullptr;
}

NavWorld::Agent *NavWorld::FindAgent(NavAgentId id) {
    auto it = _agents.find(id.value);
    return it != _agents.end() ? &it->second : nullptr;
}

const NavWorld::Agent *NavWorld::FindAgent(NavAgentId id) const {
    auto it = _agents.find(id.value);
    return it != _agents.end() ? &it->second : nullptr;
}

// Null covers a removed surface, a surface without a crowd and an agent off the mesh alike. The
// pointer goes stale when the crowd is rebuilt, so callers use it at once and do not keep it.
const void *NavWorld::CrowdAgent(const Agent &agent) const {
    const Surface *surface = FindSurface(agent.surface);
    if (surface == nullptr || !surface->crowd || agent.crowdIndex < 0) {
        return nullptr;
    }
    return surface->crowd->getAgent(agent.crowdIndex);
}

// ---- surfaces and updates ----

NavSurfaceId NavWorld::AddSurface(const NavBuildSettings &settings, GeometryCollector collector) {
    // The surface starts without mesh, query or crowd; agents that join before the first bake are
    // placed by RestoreAgents. Surfaces are held by pointer, so a reference to one survives growth
    // of the list.
    auto surface = std::make_unique<Surface>();
    surface->id = _nextSurfaceId++;
    surface->settings = settings;
    surface->collect = std::move(collector);
    _surfaces.push_back(std::move(surface));
    return NavSurfaceId{_surfaces.back()->id};
}

void NavWorld::RemoveSurface(NavSurfaceId id) {
    auto it = std::find_if(_surfaces.begin(), _surfaces.end(), [id](const auto &s) { return s->id == id.value; });
    if (it == _surfaces.end()) {
        return;
    }
    // The agents stay alive but detached: with no crowd to ask, Position falls back to their
    // bodies.
    for (auto &[agentId, agent] : _agents) {
        if (agent.surface == id.value) {
            agent.crowdIndex = -1;
            agent.surface = 0;
            agent.hasDestination = false;
        }
    }
    _surfaces.erase(it);
}

// Only stores the values; they are read when a bake or update starts, so a queued update uses the
// settings of that later moment.
void NavWorld::SetSettings(NavSurfaceId id, const NavBuildSettings &settings) {
    if (Surface *surface = FindSurface(id.value)) {
        surface->settings = settings;
    }
}

bool NavWorld::HasData(NavSurfaceId id) const {
    const Surface *surface = FindSurface(id.value);
    return surface != nullptr && surface->data != nullptr;
}

// Borrowed: the next successful bake replaces the object behind the pointer.
const NavMeshData *NavWorld::Data(NavSurfaceId id) const {
    const Surface *surface = FindSurface(id.value);
    return surface != nullptr ? surface->data.get() : nullptr;
}

bool NavWorld::Bake(NavSurfaceId id) {
    Surface *surface = FindSurface(id.value);
    if (surface == nullptr) {
        Log::Error("NavWorld", "Bake of an unknown surface");
        return false;
    }
    NavBuildInput input{surface->settings, surface->collect ? surface->collect() : NavGeometry{}};
    NavBuildResult result = NavMeshBuilder::Build(input);
    // A failed build returns before Swap, so the surface keeps its previous mesh and crowd.
    if (!result.data) {
        Log::ErrorF("NavWorld", "bake of surface {0} failed: {1}", id.value, result.error);
        return false;
    }
    Swap(*surface, std::move(result.data));
    return true;
}

NavUpdateOperation NavWorld::UpdateAsync(NavSurfaceId id) {
    NavUpdateOperation op;
    Surface *surface = FindSurface(id.value);
    if (surface == nullptr) {
        Log::Error("NavWorld", "UpdateAsync of an unknown surface");
        return op;
    }
    op._state = std::make_shared<NavUpdateOperation::State>();
    // One update runs per surface at a time. Later requests wait in order, and each takes its
    // geometry snapshot when it starts, not when it was requested.
    if (surface->running) {
        surface->queued.push_back(op._state);
    } else {
        StartUpdate(*surface, op._state);
    }
    return op;
}

// Stores the operation as running before the job is submitted, since PumpCompletions matches a
// result to its surface by the running ticket.
void NavWorld::StartUpdate(Surface &surface, const std::shared_ptr<NavUpdateOperation::State> &op) {
    op->ticket = _nextTicket++;
    surface.running = op;
    NavBakeJob job;
    job.ticket = op->ticket;
    job.input.settings = surface.settings;
    if (surface.collect) {
        job.input.geometry = surface.collect();
    }
    _runner->Submit(std::move(job));
}

void NavWorld::PumpCompletions() {
    // A callback may call back into Update or PumpCompletions; the nested call returns here, and
    // results that finished meanwhile wait for the next pump.
    if (_isPumping) {
        return;
    }
    _isPumping = true;
    _finished.clear();
    _runner->TakeFinished(_finished);
    std::vector<NavBakeDone> finished = std::move(_finished);
    _finished.clear();
    for (NavBakeDone &done : finished) {
        // Looked up afresh for each result, because the callbacks of an earlier one may have added
        // or removed surfaces.
        auto it = std::find_if(_surfaces.begin(), _surfaces.end(),
                               [&](const auto &s) { return s->running && s->running->ticket == done.ticket; });
        if (it == _surfaces.end()) {
            continue; // its surface is gone: the completion is dropped
        }
        Surface &surface = **it;
        uint32_t surfaceId = surface.id;
        std::shared_ptr<NavUpdateOperation::State> op = std::move(surface.running);
        surface.running.reset();
        op->succeeded = done.result.data != nullptr;
        // A failed update completes too: it is logged, the old mesh stays, and the callbacks can
        // tell by Succeeded.
        if (op->succeeded) {
            Swap(surface, std::move(done.result.data));
        } else {
            Log::ErrorF("NavWorld", "update of surface {0} failed: {1}", surfaceId, done.result.error);
        }
        // The next update starts before the callbacks run, so a request made in a callback lines
        // up behind it. The surface is not touched after the callbacks begin, as they may remove
        // it.
        if (!surface.queued.empty()) {
            auto next = surface.queued.front();
            surface.queued.pop_front();
            StartUpdate(surface, next);
        }
        // Set before the callbacks, so they see the operation as done, and one that calls
        // OnCompleted again runs its callback at once instead of adding to a list already taken.
        op->isDone = true;
        std::vector<std::function<void()>> callbacks = std::move(op->callbacks);
        for (auto &callback : callbacks) {
            callback();
        }
    }
    _isPumping = false;
}

void NavWorld::Swap(Surface &surface, std::unique_ptr<NavMeshData> data) {
    // Positions and velocities live in the old crowd, so they must be copied out before it is
    // released.
    std::vector<SavedAgent> saved = SaveAgents(surface);
    // The crowd and the query point into the old mesh and must go before the data is replaced.
    surface.crowd.reset();
    surface.query.reset();
    surface.data = std::move(data);
    dtNavMeshQuery *query = dtAllocNavMeshQuery();
    if (query == nullptr || dtStatusFailed(query->init(surface.data->Mesh(), kQueryNodes))) {
        dtFreeNavMeshQuery(query);
        Log::Error("NavWorld", "could not create a mesh query");
        // Without a query the mesh is of no use, so HasData turns false and the agents stay out of
        // any crowd until a later bake succeeds.
        surface.data.reset();
        return;
    }
    surface.query.reset(query);
    CreateCrowd(surface);
    RestoreAgents(surface, saved);
}

// Takes each crowd agent's position and velocity and marks it as off the mesh. Agents that were
// not in the crowd are left out of the result, which is how RestoreAgents tells them apart.
std::vector<NavWorld::SavedAgent> NavWorld::SaveAgents(Surface &surface) {
    std::vector<SavedAgent> saved;
    for (auto &[id, agent] : _agents) {
        if (agent.surface != surface.id || agent.crowdIndex < 0 || !surface.crowd) {
            continue;
        }
        const dtCrowdAgent *ag = surface.crowd->getAgent(agent.crowdIndex);
        saved.push_back({id, FromDt(ag->npos), FromDt(ag->vel)});
        agent.crowdIndex = -1;
    }
    surface.members.clear();
    return saved;
}

void NavWorld::CreateCrowd(Surface &surface) {
    // A Detour crowd's largest radius is fixed at init, so it must cover the widest agent of the
    // surface, including those not placed yet.
    surface.maxRadius = surface.settings.agentRadius;
    int agentCount = 0;
    for (const auto &[id, agent] : _agents) {
        if (agent.surface == surface.id) {
            surface.maxRadius = std::max(surface.maxRadius, agent.params.radius);
            ++agentCount;
        }
    }
    // Doubles until every agent of the surface fits: a capacity of 16 facing 40 agents goes to 32,
    // then 64. The capacity must start above zero for the loop to end.
    while (surface.capacity < agentCount) {
        surface.capacity *= 2;
    }
    surface.members.assign(static_cast<size_t>(surface.capacity), nullptr);
    dtCrowd *crowd = dtAllocCrowd();
    if (crowd == nullptr || !crowd->init(surface.capacity, surface.maxRadius, surface.data->Mesh())) {
        dtFreeCrowd(crowd);
        Log::Error("NavWorld", "could not create a crowd");
        return;
    }
    for (int band = 0; band < NavSteering::kPriorityBands; ++band) {
        // One settings slot per band; PushParams picks the slot by the band of the agent's
        // priority.
        dtObstacleAvoidanceParams params = NavSteering::AvoidanceFor(band);
        crowd->setObstacleAvoidanceParams(band, &params);
    }
    surface.crowd.reset(crowd);
    // A new crowd has an empty filter table. Slot 0 is reserved for the mask of all areas, which
    // FilterIndex falls back to.
    surface.filterMasks.assign(1, NavAreas::kAllAreas);
    FilterFor(NavAreas::kAllAreas, *crowd->getEditableFilter(0));
}

void NavWorld::RestoreAgents(Surface &surface, const std::vector<SavedAgent> &saved) {
    for (const SavedAgent &s : saved) {
        if (Agent *agent = FindAgent(NavAgentId{s.id})) {
            // Handing the velocity over keeps a walking agent from starting again from rest after
            // each bake.
            Place(surface, *agent, s.position, &s.velocity);
        }
    }
    // Agents that were off the mesh get their chance where their bodies stand.
    for (auto &[id, agent] : _agents) {
        if (agent.surface == surface.id && agent.enabled && agent.crowdIndex < 0 && agent.body != nullptr) {
            // A saved agent still off the mesh has just been tried and found no polygon near it,
            // so it is not tried again.
            bool wasSaved = std::any_of(saved.begin(), saved.end(), [&](const SavedAgent &s) { return s.id == id; });
            if (!wasSaved) {
                PlaceAtBody(surface, agent);
            }
        }
    }
}

// Rebuilds the crowd when it is full or the new radius exceeds its limit, since both are fixed at
// init. Place calls this for each agent put back, but the calls do not rebuild again: CreateCrowd
// has already sized the crowd for all agents of the surface.
void NavWorld::EnsureCrowdFits(Surface &surface, const NavAgentParams &params) {
    if (!surface.crowd) {
        return;
    }
    int inCrowd = 0;
    for (const auto &[id, agent] : _agents) {
        inCrowd += agent.surface == surface.id && agent.crowdIndex >= 0 ? 1 : 0;
    }
    if (inCrowd < surface.capacity && params.radius <= surface.maxRadius) {
        return;
    }
    // Only a full crowd doubles here, for example 64 agents in 64 slots give 128. A radius that is
    // too large alone needs a rebuild, not more slots.
    if (inCrowd >= surface.capacity) {
        surface.capacity *= 2;
    }
    std::vector<SavedAgent> saved = SaveAgents(surface);
    surface.crowd.reset();
    CreateCrowd(surface);
    for (const SavedAgent &s : saved) {
        if (Agent *agent = FindAgent(NavAgentId{s.id})) {
            Place(surface, *agent, s.position, &s.velocity);
        }
    }
}

int NavWorld::FilterIndex(Surface &surface, int areaMask) {
    // Only the low 16 bits count, so masks 0x10001 and 1 share a slot. All areas keeps its own
    // value and finds slot 0.
    int mask = areaMask == NavAreas::kAllAreas ? NavAreas::kAllAreas : (areaMask & 0xffff);
    for (size_t i = 0; i < surface.filterMasks.size(); ++i) {
        if (surface.filterMasks[i] == mask) {
            return static_cast<int>(i);
        }
    }
    // Slots are not given back while a crowd lives; the table starts again when CreateCrowd runs.
    if (surface.filterMasks.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        Log::ErrorF("NavWorld", "too many agent area masks; mask {0} walks every area", areaMask);
        return 0;
    }
    surface.filterMasks.push_back(mask);
    int index = static_cast<int>(surface.filterMasks.size() - 1);
    FilterFor(mask, *surface.crowd->getEditableFilter(index));
    return index;
}

// ---- queries ----

NavHit NavWorld::SamplePosition(glm::vec3 position, float maxDistance, int areaMask) const {
    NavHit best;
    // Checked up front so that NaN or infinite values do not reach Detour's search; the result is
    // then a hit with found false.
    if (!IsFinite(position) || !std::isfinite(maxDistance) || maxDistance < 0.0f) {
        return best;
    }
    dtQueryFilter filter;
    FilterFor(areaMask, filter);
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    for (const auto &surface : _surfaces) {
        if (!surface->query) {
            continue;
        }
        dtPolyRef ref = 0;
        float nearest[3];
        surface->query->findNearestPoly(&position.x, extents, &filter, &ref, nearest);
        if (ref == 0) {
            continue;
        }
        glm::vec3 point = FromDt(nearest);
        float distance = glm::distance(point, position);
        // The search box is a cube, so its corners reach past maxDistance: with 2, a point offset
        // by (1.5, 0, 1.5) is 2.12 away and is refused. Among surfaces the nearest point wins, and
        // a tie keeps the earlier surface.
        if (distance <= maxDistance && (!best.found || distance < best.distance)) {
            best = {true, point, distance};
        }
    }
    return best;
}

bool NavWorld::CalculatePath(glm::vec3 from, glm::vec3 to, int areaMask, NavPath &path) {
    // Cleared first, so every early return leaves an Invalid path without corners.
    path.Clear();
    if (!IsFinite(from) || !IsFinite(to)) {
        return false;
    }
    dtQueryFilter filter;
    FilterFor(areaMask, filter);
    Surface *chosen = nullptr;
    dtPolyRef startRef = 0;
    float start[3];
    float bestDistance = std::numeric_limits<float>::infinity();
    for (auto &surface : _surfaces) {
        if (!surface->query) {
            continue;
        }
        dtPolyRef ref = 0;
        float nearest[3];
        surface->query->findNearestPoly(&from.x, kPolyExtents, &filter, &ref, nearest);
        // A surface without a polygon nearby gets the best distance so far, which can't pass the
        // strict comparison below.
        float distance = ref != 0 ? glm::distance(FromDt(nearest), from) : bestDistance;
        if (ref != 0 && distance < bestDistance) {
            chosen = surface.get();
            startRef = ref;
            dtVcopy(start, nearest);
            bestDistance = distance;
        }
    }
    if (chosen == nullptr) {
        return false;
    }
    dtNavMeshQuery &query = *chosen->query;
    dtPolyRef endRef = 0;
    float end[3];
    // The end is looked for only on the surface chosen by the start, since each surface has its
    // own mesh and no path crosses between them.
    query.findNearestPoly(&to.x, kPolyExtents, &filter, &endRef, end);
    if (endRef == 0) {
        return false;
    }
    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    dtStatus status = query.findPath(startRef, endRef, start, end, &filter, polys, &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) {
        return false;
    }
    // When the goal can't be reached, Detour returns the way to the polygon nearest to it. Either
    // the flag or a last polygon other than the goal's shows this.
    bool isPartial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef;
    if (isPartial) {
        float clamped[3];
        // Moves the end onto the last polygon reached, so the final corner is a point the path
        // really leads to.
        query.closestPointOnPoly(polys[polyCount - 1], end, clamped, nullptr);
        dtVcopy(end, clamped);
    }
    float straight[kMaxPathPolys * 3];
    int cornerCount = 0;
    // Turns the chain of polygons into corner points, with the start and the end included.
    query.findStraightPath(start, end, polys, polyCount, straight, nullptr, nullptr, &cornerCount, kMaxPathPolys);
    for (int i = 0; i < cornerCount; ++i) {
        path.corners.push_back(FromDt(&straight[i * 3]));
    }
    path.status = isPartial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return cornerCount > 0;
}

// ---- agents ----

NavAgentId NavWorld::AddAgent(NavSurfaceId surfaceId, const NavAgentParams &params, INavAgentBody &body) {
    Agent agent;
    agent.id = _nextAgentId++;
    agent.surface = surfaceId.value;
    agent.params = params;
    // The body is kept by address and must live until RemoveAgent.
    agent.body = &body;
    // Starting from the body's own position keeps the first SyncOutsideMoves from seeing a move
    // that never happened.
    agent.lastWritten = body.GetPosition();
    auto [it, inserted] = _agents.emplace(agent.id, agent);
    if (Surface *surface = FindSurface(surfaceId.value); surface != nullptr && surface->crowd) {
        // Places the map's entry, not the local copy, because the surface's members keep the
        // agent's address. An agent that can't be placed is still added and gets another chance
        // when its body moves or a bake finishes.
        if (!PlaceAtBody(*surface, it->second)) {
            Log::ErrorF("NavWorld", "agent {0} is not close enough to the navigation mesh", agent.id);
        }
    }
    return NavAgentId{agent.id};
}

void NavWorld::RemoveAgent(NavAgentId id) {
    Agent *agent = FindAgent(id);
    if (agent == nullptr) {
        return;
    }
    // Taken out of the crowd first, so that members holds no pointer to the erased entry.
    if (Surface *surface = FindSurface(agent->surface)) {
        RemoveFromCrowd(*surface, *agent);
    }
    _agents.erase(id.value);
}

bool NavWorld::IsAlive(NavAgentId id) const {
    return FindAgent(id) != nullptr;
}

const NavAgentParams *NavWorld::Params(NavAgentId id) const {
    const Agent *agent = FindAgent(id);
    return agent != nullptr ? &agent->params : nullptr;
}

void NavWorld::SetParams(NavAgentId id, const NavAgentParams &params) {
    Agent *agent = FindAgent(id);
    if (agent == nullptr || agent->params == params) {
        return;
    }
    agent->params = params;
    Surface *surface = FindSurface(agent->surface);
    // An agent off the mesh only stores the values; Place pushes them when it joins a crowd.
    if (surface == nullptr || agent->crowdIndex < 0) {
        return;
    }
    // The rebuild puts every agent back through Place, this one included, which pushes its new
    // values, so no push is needed here.
    if (params.radius > surface->maxRadius) {
        EnsureCrowdFits(*surface, params);
        return;
    }
    PushParams(*surface, *agent);
}

void NavWorld::PushParams(Surface &surface, Agent &agent) {
    const NavAgentParams &p = agent.params;
    int band = NavSteering::BandOf(p.priority);
    dtCrowdAgentParams ap{};
    ap.radius = p.radius;
    ap.height = p.height;
    ap.maxAcceleration = p.acceleration;
    // Stopping is a top speed of zero. The target and corridor stay, so the agent goes on along
    // its path once released.
    ap.maxSpeed = agent.isStopped ? 0.0f : p.speed;
    // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and 15
    // ahead to shorten its path.
    ap.collisionQueryRange = p.radius * 12.0f;
    ap.pathOptimizationRange = p.radius * 30.0f;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // With avoidance None both flags stay off, and the band's settings and weight below have no
    // effect.
    if (p.avoidance == NavAvoidance::High) {
        ap.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    }
    // With 8 bands, priority 50 gives 50 * 8 / 100 = 4 and a separation weight of 3 * 4 / 7, about
    // 1.71. Priority 0 gets weight 0, so it does not steer away from its neighbours.
    ap.obstacleAvoidanceType = static_cast<unsigned char>(band);
    ap.separationWeight = NavSteering::SeparationFor(band);
    ap.queryFilterType = static_cast<unsigned char>(FilterIndex(surface, p.areaMask));
    if (agent.crowdIndex >= 0) {
        surface.crowd->updateAgentParameters(agent.crowdIndex, &ap);
    }
}

bool NavWorld::PlaceAtBody(Surface &surface, Agent &agent) {
    // Recorded even if the placing fails, so SyncOutsideMoves tries again only once the body has
    // moved, not every frame.
    agent.lastWritten = agent.body->GetPosition();
    return Place(surface, agent, agent.lastWritten, nullptr);
}

// Puts the agent on the nearest polygon its area mask allows. It leaves its old slot first, so
// after a false return it is in no crowd.
bool NavWorld::Place(Surface &surface, Agent &agent, glm::vec3 position, const glm::vec3 *velocity) {
    RemoveFromCrowd(surface, agent);
    if (!surface.crowd || !surface.query || !IsFinite(position)) {
        return false;
    }
    // May replace the whole crowd, so it must come before the agent gets its index.
    EnsureCrowdFits(surface, agent.params);
    dtQueryFilter filter;
    FilterFor(agent.params.areaMask, filter);
    dtPolyRef ref = 0;
    float nearest[3];
    surface.query->findNearestPoly(&position.x, kPolyExtents, &filter, &ref, nearest);
    if (ref == 0) {
        return false;
    }
    // Only the size is given here; PushParams sends the full settings, and it needs the crowdIndex
    // set below to do so.
    dtCrowdAgentParams ap{};
    ap.radius = agent.params.radius;
    ap.height = agent.params.height;
    int index = surface.crowd->addAgent(nearest, &ap);
    if (index < 0) {
        Log::ErrorF("NavWorld", "crowd is full; agent {0} stays off the mesh", agent.id);
        return false;
    }
    agent.crowdIndex = index;
    surface.members[static_cast<size_t>(index)] = &agent;
    PushParams(surface, agent);
    if (velocity != nullptr) {
        dtCrowdAgent *ag = surface.crowd->getEditableAgent(index);
        // The next crowd step accelerates from this velocity, so the agent keeps its pace across a
        // rebuild.
        dtVcopy(ag->vel, &velocity->x);
        dtVcopy(ag->nvel, &velocity->x);
    }
    // A fresh crowd slot has no target, so an unfinished journey is requested again. An agent that
    // has arrived stays where it is.
    if (agent.hasDestination && !agent.arrived) {
        RequestTarget(surface, agent);
    }
    return true;
}

void NavWorld::RemoveFromCrowd(Surface &surface, Agent &agent) {
    if (agent.crowdIndex >= 0 && surface.crowd) {
        surface.crowd->removeAgent(agent.crowdIndex);
        surface.members[static_cast<size_t>(agent.crowdIndex)] = nullptr;
    }
    agent.crowdIndex = -1;
}

// Needs a crowd, a query and an agent with a valid crowdIndex. On success the destination becomes
// the point found on the mesh, so a goal 1.5 above the floor turns into the floor point; on
// failure it is left alone.
bool NavWorld::RequestTarget(Surface &surface, Agent &agent) {
    const dtQueryFilter *filter = surface.crowd->getFilter(FilterIndex(surface, agent.params.areaMask));
    dtPolyRef ref = 0;
    float nearest[3];
    surface.query->findNearestPoly(&agent.destination.x, kPolyExtents, filter, &ref, nearest);
    if (ref == 0 || !surface.crowd->requestMoveTarget(agent.crowdIndex, ref, nearest)) {
        return false;
    }
    agent.destination = FromDt(nearest);
    return true;
}

void NavWorld::SetEnabled(NavAgentId id, bool enabled) {
    Agent *agent = FindAgent(id);
    if (agent == nullptr || agent->enabled == enabled) {
        return;
    }
    agent->enabled = enabled;
    Surface *surface = FindSurface(agent->surface);
    if (!enabled) {
        // Disabling forgets the journey, so an agent enabled again waits at its body's place for a
        // new destination.
        agent->hasDestination = false;
        agent->arrived = false;
        if (surface != nullptr) {
            RemoveFromCrowd(*surface, *agent);
        }
        return;
    }
    if (surface != nullptr) {
        PlaceAtBody(*surface, *agent);
    }
}

bool NavWorld::IsEnabled(NavAgentId id) const {
    const Agent *agent = FindAgent(id);
    return agent != nullptr && agent->enabled;
}

bool NavWorld::IsOnNavMesh(NavAgentId id) const {
    const Agent *agent = FindAgent(id);
    if (agent == nullptr || !agent->enabled) {
        return false;
    }
    auto ag = static_cast<const dtCrowdAgent *>(CrowdAgent(*agent));
    // Only the walking state counts: an agent crossing an off-mesh link or without a valid polygon
    // is not on the mesh.
    return ag != nullptr && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavWorld::SetDestination(NavAgentId id, glm::vec3 destination) {
    Agent *agent = FindAgent(id);
    if (agent == nullptr || !agent->enabled || !IsFinite(destination) || !IsOnNavMesh(id)) {
        return false;
    }
    // IsOnNavMesh has just shown that the surface and its crowd exist, so the lookup can't return
    // null here.
    Surface &surface = *FindSurface(agent->surface);
    glm::vec3 previous = agent->destination;
    agent->destination = destination;
    if (!RequestTarget(surface, *agent)) {
        // A refused request keeps the earlier destination, and the agent goes on toward it.
        agent->destination = previous;
        return false;
    }
    agent->hasDestination = true;
    agent->arrived = false;
    return true;
}

glm::vec3 NavWorld::Destination(NavAgentId id) const {
    const Agent *agent = FindAgent(id);
    if (agent == nullptr) {
        return glm::vec3(0.0f);
    }
    // Without a destination the agent's own position is returned, so the distance to it reads as
    // zero.
    return agent->hasDestination ? agent->destination : Position(id);
}

void NavWorld::ResetPath(NavAgentId id) {
    Agent *agent = FindAgent(id);
    if (agent == nullptr) {
        return;
    }
    agent->hasDestination = false;
    agent->arrived = false;
    agent->status = NavPathStatus::Invalid;
    Surface *surface = FindSurface(agent->surface);
    if (surface != nullptr && surface->crowd && agent->crowdIndex >= 0) {
        surface->crowd->resetMoveTarget(agent->crowdIndex);
    }
}

bool NavWorld::Warp(NavAgentId id, glm::vec3 position) {
    Agent *agent = FindAgent(id);
    Surface *surface = agent != nullptr ? FindSurface(agent->surface) : nullptr;
    if (surface == nullptr || !agent->enabled || !IsFinite(position)) {
        return false;
    }
    // A destination survives the warp: Place asks for a path to it from the new position. The
    // velocity is dropped.
    if (!Place(*surface, *agent, position, nullptr)) {
        return false;
    }
    // Uses the position snapped to the mesh and records it as written, so the next frame does not
    // take the warp for an outside move.
    agent->lastWritten = Position(id);
    agent->body->SetPosition(agent->lastWritten);
    return true;
}

void NavWorld::SetStopped(NavAgentId id, bool isStopped) {
    Agent *agent = FindAgent(id);
    if (agent == nullptr || agent->isStopped == isStopped) {
        return;
    }
    agent->isStopped = isStopped;
    Surface *surface = FindSurface(agent->surface);
    if (surface != nullptr && agent->crowdIndex >= 0) {
        PushParams(*surface, *agent);
    }
}

bool NavWorld::IsStopped(NavAgentId id) const {
    const Agent *agent = FindAgent(id);
    return agent != nullptr && agent->isStopped;
}

bool NavWorld::IsPathPending(NavAgentId id) const {
    const Agent *agent = FindAgent(id);
    if (agent == nullptr || !agent->hasDestination || agent->arrived) {
        return false;
    }
    auto ag = static_cast<const dtCrowdAgent *>(CrowdAgent(*agent));
    return ag != nullptr && IsRequesting(ag->targetState);
}

// Stays true after arrival, since PathStatus then answers from the stored status, until the path
// is reset or a new one is pending.
bool NavWorld::HasPath(NavAgentId id) const {
    const Agent *agent = FindAgent(id);
    return agent != nullptr && agent->hasDestination && !IsPathPending(id) && PathStatus(id) != NavPathStatus::Invalid;
}

NavPathStatus NavWorld::PathStatus(NavAgentId id) const {
    const Agent *agent = FindAgent(id);
    if (agent == nullptr || !agent->hasDestination) {
        return NavPathStatus::Invalid;
    }
    // Arrival clears the crowd's target, so the status saved by CheckArrival is the one left to
    // read.
    if (agent->arrived) {
        return agent->status;
    }
    auto ag = static_cast<const dtCrowdAgent *>(CrowdAgent(*agent));
    if (ag == nullptr || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        return NavPathStatus::Invalid;
    }
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        return ag->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    }
    return NavPathStatus::Complete; // still planning: the request itself was reachable
}

bool NavWorld::HasArrived(NavAgentId id) const {
    const Agent *agent = FindAgent(id);
    return agent != nullptr && agent->hasDestination && agent->arrived;
}

size_t NavWorld::Corners(NavAgentId id, std::span<glm::vec3> out) {
    Agent *agent = FindAgent(id);
    if (agent == nullptr || out.empty()) {
        return 0;
    }
    Surface *surface = FindSurface(agent->surface);
    if (surface == nullptr || !surface->crowd || agent->crowdIndex < 0) {
        return 0;
    }
    dtCrowdAgent *ag = surface->crowd->getEditableAgent(agent->crowdIndex);
    size_t count = 0;
    // The agent's own position comes first, so a result of one entry means there is no path to
    // draw yet or any more.
    out[count++] = FromDt(ag->npos);
    if (!agent->hasDestination || agent->arrived || ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
        return count;
    }
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    // Asks the corridor itself, because the crowd agent keeps only its next few corners, while up
    // to 64 fit here.
    int n = ag->corridor.findCorners(verts, flags, polys, kMaxCorners, surface->query.get(),
                                     surface->crowd->getFilter(ag->params.queryFilterType));
    for (int i = 0; i < n && count < out.size(); ++i) {
        out[count++] = FromDt(&verts[i * 3]);
    }
    return count;
}

float NavWorld::RemainingDistance(NavAgentId id) {
    Agent *agent = FindAgent(id);
    if (agent == nullptr || !agent->hasDestination) {
        return 0.0f;
    }
    if (IsPathPending(id)) {
        // Infinity while planning keeps a test such as "remaining below 1" from passing before the
        // path is known.
        return std::numeric_limits<float>::infinity();
    }
    // The corridor's target is gone after arrival, so the straight distance to the destination
    // stands in for the path.
    if (agent->arrived) {
        return glm::distance(Position(id), agent->destination);
    }
    glm::vec3 corners[kMaxCorners];
    // The buffer holds the agent's position and up to 63 corners; a path with more is measured
    // that far.
    size_t count = Corners(id, corners);
    float length = 0.0f;
    for (size_t i = 1; i < count; ++i) {
        length += glm::distance(corners[i - 1], corners[i]);
    }
    return length;
}

glm::vec3 NavWorld::Velocity(NavAgentId id) const {
    const Agent *agent = FindAgent(id);
    auto ag = agent != nullptr ? static_cast<const dtCrowdAgent *>(CrowdAgent(*agent)) : nullptr;
    return ag != nullptr ? FromDt(ag->vel) : glm::vec3(0.0f);
}

glm::vec3 NavWorld::Position(NavAgentId id) const {
    const Agent *agent = FindAgent(id);
    if (agent == nullptr) {
        return glm::vec3(0.0f);
    }
    auto ag = static_cast<const dtCrowdAgent *>(CrowdAgent(*agent));
    // The crowd's position leads while the agent is on the mesh; otherwise the body's own is the
    // answer.
    return ag != nullptr ? FromDt(ag->npos) : agent->body->GetPosition();
}

// ---- the frame ----

void NavWorld::Update(float dt) {
    // Runs before the check of dt, so finished bakes are taken in even in a paused frame with dt
    // 0.
    PumpCompletions();
    // Written as a negation so that NaN, for which every comparison is false, is refused as well.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        return;
    }
    // Must come before the step and the write-back, which would otherwise overwrite a position set
    // by other code with the crowd's old one.
    SyncOutsideMoves();
    for (auto &surface : _surfaces) {
        if (surface->crowd) {
            surface->crowd->update(dt, nullptr);
        }
    }
    WriteBack(dt);
}

void NavWorld::SyncOutsideMoves() {
    for (auto &[id, agent] : _agents) {
        if (!agent.enabled || agent.body == nullptr) {
            continue;
        }
        glm::vec3 position = agent.body->GetPosition();
        glm::vec3 moved = position - agent.lastWritten;
        // Compares squares to avoid a root. The tolerance lets a body return the written position
        // with small rounding differences without being placed again.
        if (!IsFinite(position) || glm::dot(moved, moved) <= kOutsideMoveDistance * kOutsideMoveDistance) {
            continue;
        }
        if (Surface *surface = FindSurface(agent.surface)) {
            // Placed without a velocity, so a moved agent starts from rest but keeps heading for
            // its destination.
            PlaceAtBody(*surface, agent);
        }
    }
}

void NavWorld::WriteBack(float dt) {
    for (auto &surface : _surfaces) {
        if (!surface->crowd) {
            continue;
        }
        // Goes over the crowd slots rather than all agents, so disabled agents and those off the
        // mesh are not written to.
        for (Agent *agent : surface->members) {
            if (agent != nullptr) {
                WriteBack(*surface, *agent, dt);
            }
        }
    }
}

// Writes only what changed: a standing agent costs a compare, a walker
// keeping its heading no trigonometry beyond the heading it wants.
void NavWorld::WriteBack(Surface &surface, Agent &agent, float dt) {
    const dtCrowdAgent *ag = surface.crowd->getAgent(agent.crowdIndex);
    glm::vec3 position = FromDt(ag->npos);
    if (position != agent.lastWritten) {
        agent.body->SetPosition(position);
        agent.lastWritten = position;
    }
    // The vertical part is dropped, so flat.y holds z and slopes do not affect the heading.
    glm::vec2 flat(ag->vel[0], ag->vel[2]);
    // The square of 0.001 units per second; below that the direction is mostly noise and the body
    // keeps its heading.
    if (glm::dot(flat, flat) > 1e-6f) {
        Turn(agent, std::atan2(flat.x, flat.y), dt);
    }
    CheckArrival(surface, agent);
}

void NavWorld::Turn(Agent &agent, float wantedYaw, float dt) {
    glm::quat rotation = agent.body->GetRotation();
    // A rotation equal to the one last written has a known yaw; only a body turned by other code
    // needs it worked out again.
    float current = rotation == agent.lastRotation ? agent.lastYaw : Yaw(rotation);
    // Wrapping picks the shorter way round: from 170 to -170 degrees the raw difference of -340
    // becomes 20.
    float delta = WrapAngle(wantedYaw - current);
    if (std::abs(delta) <= kFacingTolerance) {
        return;
    }
    // At 120 degrees per second and a frame of 1/60 s, a body turns at most 2 degrees.
    float maxTurn = glm::radians(agent.params.angularSpeed) * dt;
    agent.lastYaw = WrapAngle(current + std::clamp(delta, -maxTurn, maxTurn));
    // A pure turn about y, so any pitch or roll the body had is replaced.
    agent.lastRotation = glm::angleAxis(agent.lastYaw, glm::vec3(0, 1, 0));
    agent.body->SetRotation(agent.lastRotation);
}

void NavWorld::CheckArrival(Surface &surface, Agent &agent) {
    if (!agent.hasDestination || agent.arrived) {
        return;
    }
    const dtCrowdAgent *ag = surface.crowd->getAgent(agent.crowdIndex);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
        return;
    }
    // The crowd lists only the next few corners. Unless the last of them is the path's end, their
    // sum would understate the distance and the agent would stop early.
    bool reachesEnd = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (!reachesEnd) {
        return;
    }
    float remaining = 0.0f;
    glm::vec3 from = FromDt(ag->npos);
    for (int i = 0; i < ag->ncorners; ++i) {
        glm::vec3 corner = FromDt(&ag->cornerVerts[i * 3]);
        remaining += glm::distance(from, corner);
        from = corner;
    }
    // A stopping distance of 0 still arrives within 0.05, as an agent rarely lands exactly on its
    // goal.
    if (remaining <= std::max(agent.params.stoppingDistance, kArriveDistance)) {
        // Saved before the target is reset, because the reset ends what PathStatus could read from
        // the crowd. The end of a partial path counts as arrival too.
        agent.status = ag->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
        agent.arrived = true;
        // Lets the agent brake to a halt instead of steering on to the exact point; hasDestination
        // stays set, so HasArrived keeps answering true.
        surface.crowd->resetMoveTarget(agent.crowdIndex);
    }
}

} // namespace engine
