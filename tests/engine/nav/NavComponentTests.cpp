/*
 * Builds small scenes from objects and components and checks that navigation follows them.
 * Colliders and obstacles in the scene are gathered by a surface when it bakes, and the resulting
 * mesh is then queried through the world that the nav system holds. Asynchronous updates stop at a
 * manual runner until the test completes them, and the next nav update applies the result. The
 * last two tests skip the fixture and build their own scenes, one to follow agent settings from
 * content to the crowd and one to have no surface at all.
 */
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavModifiers.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"

#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

#include <gtest/gtest.h>

namespace engine {

// GoogleTest finds this by argument-dependent lookup when an EXPECT_EQ on params fails, so it has
// to stay in the namespace of NavAgentParams and outside the unnamed namespace below, where that
// lookup would miss it.
void PrintTo(const NavAgentParams &p, std::ostream *out) {
    *out << "{speed " << p.speed << ", angularSpeed " << p.angularSpeed << ", acceleration " << p.acceleration
         << ", stoppingDistance " << p.stoppingDistance << ", radius " << p.radius << ", height " << p.height
         << ", avoidance " << static_cast<int>(p.avoidance) << ", priority " << p.priority << ", areaMask "
         << p.areaMask << "}";
}

namespace {

// Thirty ticks make one simulated second, which is how the loop counts below translate to time.
constexpr float kTick = 1.0f / 30.0f;

// A level built from scene objects: a ground box, a wall, an obstacle, a surface over everything.
class NavComponentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto runner = std::make_unique<ManualNavUpdateRunner>();
        // The raw pointer is taken before the move, because the nav system owns the runner from
        // then on. It is valid only as long as nav is.
        twin = runner.get();
        nav = std::make_unique<NavSystem>(*scenes, std::move(runner));
        // The ground is centred at y = -0.1 and 0.2 thick, so its top lies at y = 0 and it spans
        // -15 to 15 on x and z. The wall stands on it from y = 0 to 2 and covers z from -6 to 6.
        Box("ground", {0, -0.1f, 0}, {30, 0.2f, 30});
        Box("wall", {0, 1, 0}, {1, 2, 12});
        SceneObject &obstacleObject = scenes->CreateObject("obstacle");
        obstacleObject.GetTransform().SetPosition({8, 0, 8});
        obstacle = &obstacleObject.AddComponent<NavObstacle>();
        // Centred on (8, 0, 8), this covers 7 to 9 on x and z, well away from the wall and from
        // the routes the tests walk.
        obstacle->size = {2, 2, 2};
        surface = &scenes->CreateObject("surface").AddComponent<NavSurface>();
        // The surface's own object has no collider, so everything it bakes has to come from other
        // objects in the scene.
        surface->collectObjects = NavCollectObjects::All;
    }
    // Destroys the scenes while nav and physics still exist. Left to reverse member order, nav and
    // physics would go first and the components would outlive them.
    void TearDown() override { scenes.reset(); }

    // Sizes are full extents, not half extents. The object is returned so that a test can change
    // its collider or layer before baking.
    SceneObject &Box(const std::string &name, glm::vec3 position, glm::vec3 size) {
        SceneObject &object = scenes->CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().size = size;
        return object;
    }

    // Declaration order matters here: resources refers to files and registry, scenes is built from
    // resources, and physics from scenes.
    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources{files, registry};
    std::unique_ptr<SceneManager> scenes = std::make_unique<SceneManager>(resources);
    PhysicsSystem physics{*scenes};
    ManualNavUpdateRunner *twin = nullptr;
    std::unique_ptr<NavSystem> nav;
    // Both pointers are borrowed from components owned by the scene and dangle once scenes is
    // reset.
    NavObstacle *obstacle = nullptr;
    NavSurface *surface = nullptr;
    NavPath path;
};

TEST_F(NavComponentFixture, BakesTheCollidersItReaches) {
    ASSERT_TRUE(surface->Bake());
    EXPECT_TRUE(surface->HasData());
    ASSERT_TRUE(nav->World().CalculatePath({-5, 0, 0}, {5, 0, 0}, NavAreas::kAllAreas, path));
    // A straight path would keep z at 0, and the wall ends at z = -6 and 6. The largest absolute z
    // therefore shows a detour round either end.
    float maxAbsZ = 0.0f;
    for (const glm::vec3 &corner : path.corners) {
        maxAbsZ = std::max(maxAbsZ, std::abs(corner.z));
    }
    EXPECT_GT(maxAbsZ, 6.0f) << "the wall collider must be baked in";
}

// Each extra wall would cover the ground at its sample point if it were baked. The zone keeps the
// same initial layer as the ground, which the mask has to admit for any mesh to exist, so only its
// trigger flag can leave it out; the player wall is left out by its layer.
TEST_F(NavComponentFixture, TriggersAndMaskedLayersAreLeftOut) {
    SceneObject &triggerWall = Box("zone", {0, 1, -10}, {12, 2, 1});
    triggerWall.GetComponent<BoxCollider>()->isTrigger = true;
    SceneObject &playerWall = Box("player", {0, 1, 10}, {12, 2, 1});
    playerWall.SetLayer(Layers::NameToLayer("Player"));
    surface->layerMask = Layers::GetMask({"Default"});
    ASSERT_TRUE(surface->Bake());
    EXPECT_TRUE(nav->World().SamplePosition({0, 0, -10}, 0.3f, NavAreas::kAllAreas).found);
    EXPECT_TRUE(nav->World().SamplePosition({0, 0, 10}, 0.3f, NavAreas::kAllAreas).found);
}

TEST_F(NavComponentFixture, DisabledObstacleOpensAtTheNextUpdate) {
    ASSERT_TRUE(surface->Bake());
    EXPECT_FALSE(nav->World().SamplePosition({8, 0, 8}, 0.3f, NavAreas::kAllAreas).found);
    obstacle->SetEnabled(false);
    // Disabling the component does not touch the baked mesh, so the hole stays until an update has
    // been requested, completed and applied.
    EXPECT_FALSE(nav->World().SamplePosition({8, 0, 8}, 0.3f, NavAreas::kAllAreas).found);
    bool completed = false;
    surface->UpdateAsync().OnCompleted([&] { completed = true; });
    // CompleteAll only finishes the work held by the runner; the nav update after it delivers the
    // result on this thread.
    twin->CompleteAll();
    nav->Update(kTick);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(nav->World().SamplePosition({8, 0, 8}, 0.3f, NavAreas::kAllAreas).found);
}

TEST_F(NavComponentFixture, AgentMovesItsTransformAndFollowsMovesByCode) {
    ASSERT_TRUE(surface->Bake());
    SceneObject &unit = scenes->CreateObject("unit");
    unit.GetTransform().SetPosition({-5, 0, 0});
    NavAgent &agent = unit.AddComponent<NavAgent>();
    agent.params.stoppingDistance = 0.5f;
    // The agent already joined the crowd inside AddComponent, so a later change to params has to
    // be applied explicitly.
    agent.ApplySettings();
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    for (int i = 0; i < 30; ++i) {
        nav->Update(kTick);
    }
    EXPECT_GT(glm::distance(unit.GetTransform().Position(), glm::vec3(-5, 0, 0)), 2.0f);
    glm::vec3 destination = agent.Destination();

    // Moves the transform behind the agent's back. The next update must take over the new place
    // instead of writing the agent's old position back.
    unit.GetTransform().SetPosition({-5, 0, -10});
    nav->Update(kTick);
    glm::vec3 placed = unit.GetTransform().Position();
    // Only x and z are compared, as the height may settle on the mesh. The 0.2 leaves room for the
    // one tick the agent may already have walked.
    EXPECT_LT(glm::distance(glm::vec2(placed.x, placed.z), glm::vec2(-5, -10)), 0.2f);
    EXPECT_EQ(agent.Destination(), destination);

    // The mesh is replaced while the agent is under way, and the first update in the loop applies
    // it. The agent must still arrive without a new SetDestination, within 400 ticks or about 13
    // seconds.
    surface->UpdateAsync();
    twin->CompleteAll();
    for (int i = 0; i < 400 && !nav->World().HasArrived(agent.Id()); ++i) {
        nav->Update(kTick);
    }
    EXPECT_TRUE(nav->World().HasArrived(agent.Id()));
    // The stopping distance of 0.5 plus 0.1 of slack.
    EXPECT_LT(glm::distance(unit.GetTransform().Position(), glm::vec3(5, 0, 0)), 0.6f);
}

TEST_F(NavComponentFixture, DisabledOrDestroyedAgentLeavesTheCrowd) {
    ASSERT_TRUE(surface->Bake());
    SceneObject &unit = scenes->CreateObject("unit");
    NavAgent &agent = unit.AddComponent<NavAgent>();
    NavAgentId id = agent.Id();
    ASSERT_TRUE(nav->World().IsAlive(id));
    unit.SetActive(false);
    EXPECT_FALSE(nav->World().IsAlive(id));
    // While inactive the component has no live agent, so the request is refused rather than
    // remembered.
    EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
    unit.SetActive(true);
    EXPECT_TRUE(agent.SetDestination({5, 0, 5}));
    // The id is read again because the first one died with the deactivation. It is also copied,
    // since the agent reference must not be used once the object is destroyed.
    NavAgentId again = agent.Id();
    scenes->DestroyImmediate(unit);
    EXPECT_FALSE(nav->World().IsAlive(again));
    // An update after the removal must no longer reach for the destroyed object's transform.
    nav->Update(kTick);
}

TEST(NavComponents, ContentFieldsAreReadClonedAndHandedToTheCrowd) {
    TypeRegistry registry;
    Collider::RegisterTypes(registry);
    // This one call has to cover the agent, obstacle and modifier volume as well, since the
    // content below uses them and no other navigation registration is made.
    NavSurface::RegisterTypes(registry);
    MemoryContentFiles files;
    Resources resources{files, registry};
    SceneManager scenes(resources);
    NavSystem nav(scenes, std::make_unique<ManualNavUpdateRunner>());
    files.Add("Prefabs/Unit.json", R"({"root": {"components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8, "isTrigger": true}},
        {"type": "NavSurface", "fields": {"collectObjects": "All", "layerMask": ["Default"], "agentRadius": 0.4}},
        {"type": "NavAgent", "fields": {"speed": 10, "angularSpeed": 300, "acceleration": 500,
            "stoppingDistance": 0.2, "radius": 0.3, "height": 1.5, "avoidance": "None", "avoidancePriority": 70,
            "areaMask": 4}},
        {"type": "NavObstacle", "fields": {"size": [2, 2, 2]}},
        {"type": "NavModifierVolume", "fields": {"size": [4, 1, 4], "area": 2}}]}})");
    auto *unit = resources.Load<Template>("Prefabs/Unit");
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();
    const SceneObject &root = unit->Root();
    EXPECT_FLOAT_EQ(root.GetComponent<CapsuleCollider>()->height, 1.8f);
    EXPECT_TRUE(root.GetComponent<CapsuleCollider>()->isTrigger);
    EXPECT_EQ(root.GetComponent<NavSurface>()->collectObjects, NavCollectObjects::All);
    EXPECT_EQ(root.GetComponent<NavSurface>()->layerMask, Layers::GetMask({"Default"}));
    EXPECT_EQ(root.GetComponent<NavModifierVolume>()->area, NavAreas::kWalkableFormation);

    // The content key avoidancePriority ends up in the field priority; the other keys share their
    // field's name. The same expected value is checked at three stages: loaded template,
    // instantiated copy and crowd.
    const NavAgentParams expected{.speed = 10.0f,
                                  .angularSpeed = 300.0f,
                                  .acceleration = 500.0f,
                                  .stoppingDistance = 0.2f,
                                  .radius = 0.3f,
                                  .height = 1.5f,
                                  .avoidance = NavAvoidance::None,
                                  .priority = 70,
                                  .areaMask = 4};
    EXPECT_EQ(root.GetComponent<NavAgent>()->params, expected) << "read from content";
    SceneObject *copy = scenes.Instantiate(*unit);
    ASSERT_NE(copy, nullptr);
    const NavAgent &placed = *copy->GetComponent<NavAgent>();
    EXPECT_EQ(placed.params, expected) << "copied by instantiation";
    // Params returns a pointer, so it is checked before the next line dereferences it.
    ASSERT_NE(nav.World().Params(placed.Id()), nullptr);
    EXPECT_EQ(*nav.World().Params(placed.Id()), expected) << "handed to the crowd";
}

TEST(NavComponents, AgentWithoutASurfaceLogs) {
    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources{files, registry};
    SceneManager scenes(resources);
    NavSystem nav(scenes, std::make_unique<ManualNavUpdateRunner>());
    // The capture has to start before AddComponent, because the message is logged while the agent
    // is being added.
    LogCapture capture;
    NavAgent &agent = scenes.CreateObject("lost").AddComponent<NavAgent>();
    EXPECT_TRUE(capture.Contains("[NavAgent] lost: no navigation surface in this scene"));
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
}

} // namespace
} // namespace engine
