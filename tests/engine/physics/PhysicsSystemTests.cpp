/*
 * Drives trigger contacts and spatial queries through scene objects, so components, transforms and
 * the physics step are exercised together. The fixture builds a trigger box called zone and a
 * sphere called ball, and gives each a receiver that appends to one shared journal. A test changes
 * a transform or a component, runs a fixed step and compares the journal, where the order of lines
 * counts as much as their text. The last test leaves the physics system out and expects a collider
 * to log and get no valid id.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ITriggerReceiver.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace engine {
namespace {

// Writes "<object> enter <other object>" lines into a shared journal.
class ContactJournal final : public Component, public ITriggerReceiver {
public:
    std::vector<std::string> *journal = nullptr;
    std::string label;
    bool destroysOther = false;
    bool destroysSelf = false;

    void OnTriggerEnter(Collider &other) override {
        // The line is written before either destruction, because both names are read from objects
        // that may be gone afterwards. If both flags are set, only the other object is destroyed.
        journal->push_back(Name() + label + " enter " + other.Name());
        if (destroysOther) {
            other.GameObject().Manager()->DestroyImmediate(other.GameObject());
        } else if (destroysSelf) {
            GameObject().Manager()->DestroyImmediate(GameObject());
        }
    }
    void OnTriggerExit(Collider &other) override { journal->push_back(Name() + label + " exit " + other.Name()); }
};

class PhysicsSystemFixture : public ::testing::Test {
protected:
    void SetUp() override {
        zone = &scenes->CreateObject("zone");
        zone->AddComponent<BoxCollider>().isTrigger = true;
        zone->GetComponent<BoxCollider>()->size = {2, 2, 2};
        Journal(*zone);
        ball = &scenes->CreateObject("ball");
        ball->AddComponent<SphereCollider>();
        ball->GetTransform().SetPosition({-5, 0, 0});
        Journal(*ball);
    }
    // Members are destroyed in reverse order, so the physics system would go before the scenes.
    // Resetting here takes the objects and their colliders down while it still exists.
    void TearDown() override { scenes.reset(); }

    ContactJournal &Journal(SceneObject &object, std::string label = "") {
        auto &receiver = object.AddComponent<ContactJournal>();
        receiver.journal = &journal;
        receiver.label = std::move(label);
        return receiver;
    }
    void MoveBall(float x) {
        ball->GetTransform().SetPosition({x, 0, 0});
        physics.FixedStep();
    }

    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources{files, registry};
    std::unique_ptr<SceneManager> scenes = std::make_unique<SceneManager>(resources);
    PhysicsSystem physics{*scenes};
    SceneObject *zone = nullptr;
    SceneObject *ball = nullptr;
    std::vector<std::string> journal;
};

TEST_F(PhysicsSystemFixture, MovedSphereEntersAndExitsTheTriggerOnceOnBothObjects) {
    Journal(*zone, "#2");
    // Steps of 0.25 are exact in floating point, so this is 41 positions ending at 5. The steps
    // spent inside the zone must add no further lines.
    for (float x = -5.0f; x <= 5.0f; x += 0.25f) {
        MoveBall(x);
    }
    // Both receivers on the zone hear of a change before the ball's does: the side created first
    // is served completely, its receivers in the order they were added.
    std::vector<std::string> expected = {"zone enter ball", "zone#2 enter ball", "ball enter zone",
                                         "zone exit ball",  "zone#2 exit ball",  "ball exit zone"};
    EXPECT_EQ(journal, expected);
}

TEST_F(PhysicsSystemFixture, DeactivatedInsideEndsSilentlyAndReactivatingEntersAgain) {
    MoveBall(0.0f);
    journal.clear();
    ball->SetActive(false);
    MoveBall(0.1f);
    EXPECT_TRUE(journal.empty());
    ball->SetActive(true);
    MoveBall(0.2f);
    EXPECT_EQ(journal, (std::vector<std::string>{"zone enter ball", "ball enter zone"}));

    journal.clear();
    // Now only the component is switched off while the object stays active. The journal was
    // cleared before, so the exact two lines below also show that no exit was written.
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    MoveBall(0.1f);
    ball->GetComponent<SphereCollider>()->SetEnabled(true);
    MoveBall(0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"zone enter ball", "ball enter zone"}));
}

TEST_F(PhysicsSystemFixture, AnObjectsOwnCollidersNeverTriggerEachOther) {
    auto &outer = zone->AddComponent<SphereCollider>();
    outer.radius = 2.0f;
    outer.isTrigger = true;
    physics.FixedStep();
    EXPECT_TRUE(journal.empty());
    MoveBall(0.0f);
    // Two triggers on the zone times two sides per pair make four lines.
    EXPECT_EQ(journal.size(), 4u) << "the ball touches both of the zone's triggers";
}

TEST_F(PhysicsSystemFixture, DestroyedObjectGetsNoCallbacks) {
    zone->GetComponent<ContactJournal>()->destroysOther = true;
    MoveBall(0.0f);
    // The ball's own line was still due when the zone's receiver destroyed it, and it must be
    // dropped.
    EXPECT_EQ(journal, std::vector<std::string>{"zone enter ball"});
    journal.clear();
    physics.FixedStep();
    EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsSystemFixture, AReceiverThatDestroysItsOwnObjectEndsTheDelivery) {
    zone->GetComponent<ContactJournal>()->destroysSelf = true;
    Journal(*zone, "#2");
    MoveBall(0.0f);
    EXPECT_EQ(journal, std::vector<std::string>{"zone enter ball"}) << "nothing reaches the gone zone or from it";
    journal.clear();
    MoveBall(5.0f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsSystemFixture, QueriesAnswerWithComponentsByLayerName) {
    SceneObject &wall = scenes->CreateObject("wall");
    wall.AddComponent<BoxCollider>().size = {1, 4, 10};
    wall.GetTransform().SetPosition({8, 0, 0});
    SceneObject &player = scenes->CreateObject("player");
    player.AddComponent<CapsuleCollider>();
    player.SetLayer(Layers::NameToLayer("Player"));
    player.GetTransform().SetPosition({-2, 0, 0});
    ball->GetTransform().SetPosition({-20, 0, 0});
    physics.FixedStep();

    // The wall is 1 thick around x = 8, so the ray meets it at 7.5. The player stands in the way
    // at x = -2 but is left out by the mask, and the zone, starting at x = -1, by the trigger
    // setting.
    auto hit = physics.Raycast({-4, 0, 0}, {1, 0, 0}, 20.0f, Layers::GetMask({"Default"}), QueryTriggers::Ignore);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, wall.GetComponent<BoxCollider>());
    auto withTriggers =
        physics.Raycast({-4, 0, 0}, {1, 0, 0}, 20.0f, Layers::GetMask({"Default"}), QueryTriggers::Collide);
    ASSERT_TRUE(withTriggers.has_value());
    EXPECT_EQ(withTriggers->collider, zone->GetComponent<BoxCollider>());

    std::array<Collider *, 4> found{};
    size_t count = physics.OverlapSphere({0, 0, 0}, 3.0f, LayerMask::Everything(), QueryTriggers::Collide, found);
    ASSERT_EQ(count, 2u);
    // The zone was created before the player, so it fills the first slot; the wall and the ball
    // lie beyond the radius of 3.
    EXPECT_EQ(found[0], zone->GetComponent<BoxCollider>());
    EXPECT_EQ(found[1], player.GetComponent<CapsuleCollider>());
}

TEST(PhysicsSystem, ColliderWithoutASystemLogsAndStaysOut) {
    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources{files, registry};
    SceneManager scenes(resources);
    LogCapture capture;
    SceneObject &object = scenes.CreateObject("lonely");
    object.AddComponent<SphereCollider>();
    EXPECT_TRUE(capture.Contains("[Collider] lonely: no physics system serves this scene"));
    EXPECT_FALSE(object.GetComponent<SphereCollider>()->Id().IsValid());
}

} // namespace
} // namespace engine
