#pragma once
// Trigger zones on a hand-ticked frame loop: the level services' fixture
// (real scene manager, trigger physics, tweens, signal bus) with zones over
// real box triggers and tagged colliders walked through them. Frames run the
// physics step first, as the kernel does. Zone streams go into the journal.

#include "game/core/level/LevelFixture.h"

#include "game/buildings/zones/CanvasTriggerZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/buildings/zones/ZoneTypes.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace zones_test {

using level_test::Journal;

class ZoneFixture : public level_test::LevelFixture, public ::testing::Test {
protected:
    ZoneFixture() {
        engine::Collider::RegisterTypes(registry);
        game::RegisterZoneTypes(registry);
    }

    // One frame: the physics step (enter and exit), then the frame's updates.
    void Step() {
        physics.FixedStep();
        Frame();
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            Step();
    }

    // A zone at the origin over a 4 x 2 x 4 box on its own object, with
    // one child (a floor marking), its streams written into the journal.
    game::TriggerZone &MakeZone(const std::string &name = "Zone", bool hasBox = true) {
        engine::SceneObject &object = scenes->CreateObject(name);
        object.SetActive(false); // fields first, as content sets them, then the zone starts
        auto &zone = object.AddComponent<game::TriggerZone>();
        if (hasBox) {
            auto &box = object.AddComponent<engine::BoxCollider>();
            box.isTrigger = true;
            box.size = {4.0f, 2.0f, 4.0f};
            zone.boxCollider = &box;
        }
        engine::SceneObject &marking = scenes->CreateObject(name + " marking");
        marking.GetTransform().SetParent(&object.GetTransform(), false);
        zone.OnActivate()
            .Subscribe([this, name](engine::Collider *other) { journal.push_back(name + " on " + Of(other)); })
            .AddTo(taps);
        zone.OnDeactivate()
            .Subscribe([this, name](engine::Collider *other) { journal.push_back(name + " off " + Of(other)); })
            .AddTo(taps);
        zone.OnShow()
            .Subscribe([this, name](bool shown) { journal.push_back(name + (shown ? " shown" : " hidden")); })
            .AddTo(taps);
        return zone;
    }
    void Start(game::TriggerZone &zone) { zone.GameObject().SetActive(true); }

    // A walker with a small sphere, tagged as the leader unless told otherwise.
    engine::SceneObject &MakeWalker(const std::string &name, glm::vec3 position,
                                    const std::string &tag = game::TriggerZone::kDefaultActivateTag) {
        engine::SceneObject &object = scenes->CreateObject(name);
        object.SetTag(tag);
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::SphereCollider>().radius = 0.25f;
        return object;
    }
    static void Move(engine::SceneObject &walker, glm::vec3 position) { walker.GetTransform().SetPosition(position); }

    static std::string Of(const engine::Collider *collider) {
        return collider != nullptr ? collider->GameObject().Name() : "none";
    }
    Journal Take() {
        Journal taken;
        taken.swap(journal);
        return taken;
    }

public:
    static constexpr glm::vec3 kOutside{10.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 kInside{0.5f, 0.0f, 0.5f};
};

} // namespace zones_test
