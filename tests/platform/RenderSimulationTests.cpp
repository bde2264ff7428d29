// The renderer's headless parts: primitive shapes, particle simulation and
// procedural motion.
#include "platform/ParticleSimulator.h"
#include "platform/PrimitiveGeometry.h"
#include "platform/ProceduralMotion.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

using namespace engine;
using platform::ParticleSimulator;

namespace {

// Headless checks on geometry, particles and procedural motion, where results are numbers and no
// window is opened. The shape table runs each primitive's vertices against an expected box and an
// interior point. The particle and motion tests build a real scene through a shared fixture, then
// drive time by hand: particles move when the simulator is stepped with the scene, while animators
// move when the scene manager is updated. Motion is then read from the returned matrix, whose
// column 3 holds the translation and column 1 the image of the model's up axis. Expected values
// therefore follow from the summed time steps.
struct ShapeCase {
    const char *name;
    PrimitiveType type;
    glm::vec3 min;
    glm::vec3 max;
    glm::vec3 inside; // a point inside the solid, for the outward test
};

TEST(PrimitiveGeometry, ShapesHaveTheirSizeAndOutwardNormals) {
    const ShapeCase cases[] = {
        {"box", PrimitiveType::Box, glm::vec3(-0.5f), glm::vec3(0.5f), glm::vec3(0.0f)},
        {"sphere", PrimitiveType::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f), glm::vec3(0.0f)},
        {"cylinder", PrimitiveType::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, glm::vec3(0.0f)},
        {"cone", PrimitiveType::Cone, {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, {0.0f, 0.25f, 0.0f}},
        {"plane", PrimitiveType::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, {0.0f, -1.0f, 0.0f}},
    };
    for (const ShapeCase &c : cases) {
        const std::vector<platform::MeshVertex> mesh = platform::BuildPrimitive(c.type);
        ASSERT_FALSE(mesh.empty()) << c.name;
        EXPECT_EQ(mesh.size() % 3, 0u) << c.name << ": whole triangles";
        // The bounds start inverted, so the first vertex replaces both of them.
        glm::vec3 min(1e9f), max(-1e9f);
        int inward = 0;
        for (const platform::MeshVertex &v : mesh) {
            min = glm::min(min, v.position);
            max = glm::max(max, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
            // A normal counts as inward when it points against the direction from the inside point
            // to its vertex. The flat plane has no interior, so its point sits one unit below: an
            // upward normal gives a dot product of 1 and a downward one gives -1. The small margin
            // forgives rounding on faces seen edge-on.
            inward += glm::dot(v.normal, v.position - c.inside) < -1e-4f ? 1 : 0;
        }
        EXPECT_EQ(inward, 0) << c.name << ": normals point out of the solid";
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(min[axis], c.min[axis], 1e-4f) << c.name << " axis " << axis;
            EXPECT_NEAR(max[axis], c.max[axis], 1e-4f) << c.name << " axis " << axis;
        }
    }
}

class SceneFixture : public ::testing::Test {
protected:
    // The scene goes before any fixture member is destroyed, so its components never outlive what
    // a derived fixture lends them, such as an AnimatorController.
    void TearDown() override { scenes.reset(); }

    TypeRegistry registry;
    MemoryContentFiles files;
    // Built from references to the two members above, and in turn passed to the scene manager
    // below, so the declaration order matters.
    Resources resources{files, registry};
    std::unique_ptr<SceneManager> scenes = std::make_unique<SceneManager>(resources);
};

class ParticleSimulatorTest : public SceneFixture {
protected:
    // Emission is silenced completely, so each test sees only the particles it asks for.
    void SetUp() override {
        emitter = &scenes->CreateObject("Sparks").AddComponent<ParticleEmitter>();
        emitter->rate = 0.0f;
        emitter->burst = 0;
        emitter->Stop();
    }
    size_t Count() const { return simulator.ParticlesOf(*emitter).size(); }

    ParticleSimulator simulator;
    // Borrowed from the scene, so it is invalid once its object is destroyed.
    ParticleEmitter *emitter = nullptr;
};

TEST_F(ParticleSimulatorTest, BurstFiresOncePerPlay) {
    emitter->burst = 12;
    simulator.Step(*scenes, 0.0f);
    EXPECT_EQ(Count(), 0u) << "not playing yet";
    emitter->Play();
    simulator.Step(*scenes, 0.01f);
    EXPECT_EQ(Count(), 12u);
    simulator.Step(*scenes, 0.01f);
    EXPECT_EQ(Count(), 12u) << "the burst is not repeated while playing";
    // A second Play arms the burst again without a Stop in between, and the first 12 particles are
    // still alive, which makes 24.
    emitter->Play();
    simulator.Step(*scenes, 0.01f);
    EXPECT_EQ(Count(), 24u);
}

// A hundred steps of 0.1 particle add up to 10. Rounding each step down would emit nothing at all,
// so the remainder has to carry over. The long lifetime keeps deaths out of the count.
TEST_F(ParticleSimulatorTest, RateEmitsOverTimeCarryingFractions) {
    emitter->rate = 10.0f;
    emitter->lifetime = 100.0f;
    emitter->Play();
    for (int i = 0; i < 100; ++i)
        simulator.Step(*scenes, 0.01f); // 0.1 particle a step
    EXPECT_NEAR(static_cast<double>(Count()), 10.0, 1.0);
    emitter->Stop();
    // Had emission continued, this one-second step would have added 10 more.
    simulator.Step(*scenes, 1.0f);
    EXPECT_NEAR(static_cast<double>(Count()), 10.0, 1.0) << "stopping keeps the live ones";
}

TEST_F(ParticleSimulatorTest, ParticlesAgeFallAndFade) {
    emitter->burst = 1;
    emitter->speed = 0.0f;
    emitter->gravity = 10.0f;
    emitter->lifetime = 1.0f;
    emitter->startColor = {1, 0, 0, 1};
    emitter->endColor = {0, 0, 1, 0};
    emitter->Play();
    // A zero-length step releases the burst without ageing it, so the five steps that follow put
    // the particle at exactly half its life.
    simulator.Step(*scenes, 0.0f);
    for (int i = 0; i < 5; ++i)
        simulator.Step(*scenes, 0.1f);
    ASSERT_EQ(Count(), 1u);
    const platform::Particle &p = simulator.ParticlesOf(*emitter)[0];
    // Gravity of 10 over 0.5 s gives -5. The position bound is loose on purpose: updating velocity
    // before position gives a fall of 1.5 and the reverse order gives 1.0, and both pass.
    EXPECT_NEAR(p.velocity.y, -5.0f, 1e-4f);
    EXPECT_LT(p.position.y, -0.5f);
    const Color mid = p.CurrentColor();
    EXPECT_NEAR(mid.r, 0.5f, 1e-4f);
    EXPECT_NEAR(mid.b, 0.5f, 1e-4f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-4f);
    // Six more steps reach 1.1 s, clear of any rounding around the 1 s lifetime.
    for (int i = 0; i < 6; ++i)
        simulator.Step(*scenes, 0.1f);
    EXPECT_EQ(Count(), 0u) << "past its lifetime";
}

// Directions may spread around the up axis but must stay within 26 degrees of it, and 200
// particles sample that spread. The zero-length step leaves gravity no time to change the launch
// speed.
TEST_F(ParticleSimulatorTest, ParticlesLeaveAlongTheEmittersUpAxis) {
    emitter->GetTransform().SetEulerAngles({0, 0, 90}); // up now points along -X
    emitter->burst = 200;
    emitter->speed = 2.0f;
    emitter->Play();
    simulator.Step(*scenes, 0.0f);
    const glm::vec3 up = emitter->GetTransform().Up();
    for (const platform::Particle &p : simulator.ParticlesOf(*emitter)) {
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
        EXPECT_GT(glm::dot(glm::normalize(p.velocity), up), std::cos(glm::radians(26.0f)));
    }
}

TEST_F(ParticleSimulatorTest, DisabledEmittersStopAndGoneOnesTakeTheirParticles) {
    emitter->rate = 100.0f;
    emitter->lifetime = 10.0f;
    emitter->Play();
    simulator.Step(*scenes, 0.1f);
    const size_t before = Count();
    ASSERT_GT(before, 0u);
    emitter->SetEnabled(false);
    simulator.Step(*scenes, 0.1f);
    EXPECT_EQ(Count(), before) << "a disabled emitter emits nothing";

    // The object is fetched through the emitter while that pointer is still valid. After the
    // destruction Count can't be used, so the particles of all emitters are counted instead, once
    // a step has let the simulator notice the loss.
    SceneObject &object = emitter->GameObject();
    int seen = 0;
    scenes->DestroyImmediate(object);
    simulator.Step(*scenes, 0.1f);
    simulator.ForEach([&](const platform::Particle &, int) { ++seen; });
    EXPECT_EQ(seen, 0);
}

class ProceduralMotionTest : public SceneFixture {
protected:
    void SetUp() override {
        controller.AddClip({"Walk", 1.0f, true, {}});
        controller.AddClip({"Attack", 1.0f, false, {}});
        controller.AddParameter({"attack", AnimatorParameterType::Trigger, 0.0f});
        AnimatorState walk;
        walk.name = "Walk";
        walk.clip = "Walk";
        AnimatorState attack;
        attack.name = "Attack";
        attack.clip = "Attack";
        controller.AddState(walk);
        controller.AddState(attack);
        controller.AddTransition({"", "Attack", "attack"});
        // The controller is not attached here, because the test first checks an animator without
        // one.
        animator = &scenes->CreateObject("Hero").AddComponent<Animator>();
    }

    AnimatorController controller;
    Animator *animator = nullptr;
};

TEST_F(ProceduralMotionTest, LoopsBobAndOneShotsSquash) {
    EXPECT_EQ(platform::ProceduralMotion(*animator), glm::mat4(1.0f)) << "no controller";

    animator->SetController(&controller);
    scenes->Update(0.25f);
    glm::mat4 motion = platform::ProceduralMotion(*animator);
    EXPECT_NEAR(motion[3].y, 0.06f, 1e-3f) << "a quarter into the walk loop is the top of a bob";
    // A bob only translates, so the vertical scale stays at 1.
    EXPECT_FLOAT_EQ(motion[1].y, 1.0f);

    animator->SetTrigger("attack");
    scenes->Update(0.5f);
    ASSERT_EQ(animator->CurrentStateName(), "Attack");
    motion = platform::ProceduralMotion(*animator);
    EXPECT_LT(motion[1].y, 0.99f) << "squashed mid attack";
    EXPECT_GT(motion[0].x, 1.0f);
    // The squash shortens and widens the model without moving its origin, which keeps the feet in
    // place.
    EXPECT_FLOAT_EQ(motion[3].y, 0.0f);

    animator->SetEnabled(false);
    EXPECT_EQ(platform::ProceduralMotion(*animator), glm::mat4(1.0f)) << "a stopped animator does not move";
}

// A unit's controller: a walk blend, a death that stays down, a victory.
class UnitMotionTest : public SceneFixture {
protected:
    void SetUp() override {
        controller.AddClip({"Walk", 1.0f, true, {}});
        controller.AddClip({"Stickman Death", 1.0f, false, {}});
        controller.AddClip({"Stickman Victory", 1.0f, false, {}});
        controller.AddParameter({"CurrentNormalizedSpeed", AnimatorParameterType::Float, 0.0f});
        controller.AddParameter({"death", AnimatorParameterType::Trigger, 0.0f});
        controller.AddParameter({"victory", AnimatorParameterType::Trigger, 0.0f});
        for (const char *name : {"Walk", "Stickman Death", "Stickman Victory"}) {
            AnimatorState state;
            state.name = name;
            state.clip = name;
            if (std::string_view(name) == "Stickman Death")
                state.next = name; // holds its last frame
            controller.AddState(state);
        }
        controller.AddTransition({"", "Stickman Death", "death"});
        controller.AddTransition({"", "Stickman Victory", "victory"});
        animator = &scenes->CreateObject("Unit").AddComponent<Animator>();
        animator->SetController(&controller);
    }

    AnimatorController controller;
    Animator *animator = nullptr;
};

// The speed is changed without another Update, so the clip stays at 0.25 s and only the blend
// differs between the three readings: 0, then 0.5 × 0.06 = 0.03, then the full 0.06.
TEST_F(UnitMotionTest, TheWalkBobFollowsTheBlend) {
    for (int frame = 0; frame < 5; ++frame)
        scenes->Update(0.05f); // to the top of a bob
    EXPECT_FLOAT_EQ(platform::ProceduralMotion(*animator)[3].y, 0.0f) << "standing still does not bob";
    animator->SetFloat("CurrentNormalizedSpeed", 0.5f);
    EXPECT_NEAR(platform::ProceduralMotion(*animator)[3].y, 0.03f, 1e-3f) << "half speed, half the bob";
    animator->SetFloat("CurrentNormalizedSpeed", 1.0f);
    EXPECT_NEAR(platform::ProceduralMotion(*animator)[3].y, 0.06f, 1e-3f);
}

TEST_F(UnitMotionTest, ADeathToppleEndsLyingAndAVictoryHopsBackDown) {
    animator->SetTrigger("death");
    scenes->Update(0.01f);
    ASSERT_EQ(animator->CurrentStateName(), "Stickman Death");
    const float uprightAtStart = platform::ProceduralMotion(*animator)[1].y;
    EXPECT_GT(uprightAtStart, 0.99f) << "the fall starts upright";
    // Sixty frames make 2 s, twice the clip's length, so this also proves that the body stays down
    // after the clip has ended.
    for (int frame = 0; frame < 60; ++frame)
        scenes->Update(1.0f / 30.0f);
    const glm::mat4 lying = platform::ProceduralMotion(*animator);
    EXPECT_NEAR(lying[1].y, 0.0f, 1e-4f) << "the model's up axis lies flat";
    // The absolute value accepts a fall either forwards or backwards.
    EXPECT_NEAR(std::abs(lying[1].z), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(lying[3].y, 0.0f) << "it falls about its feet";

    animator->SetTrigger("victory");
    // Fifteen frames make 0.5 s, the middle of the one-second clip. The trigger also has to pull
    // the unit out of the death state it was holding.
    for (int frame = 0; frame < 15; ++frame)
        scenes->Update(1.0f / 30.0f);
    ASSERT_EQ(animator->CurrentStateName(), "Stickman Victory");
    EXPECT_NEAR(platform::ProceduralMotion(*animator)[3].y, 0.5f, 1e-3f) << "the top of the hop";
    EXPECT_FLOAT_EQ(platform::ProceduralMotion(*animator)[1].y, 1.0f) << "hopping stays upright";
}

} // namespace
