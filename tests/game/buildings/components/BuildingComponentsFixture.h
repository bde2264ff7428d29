#pragma once
// Small buildings for the structural, army and combat components: the
// building view's fixture with the trigger physics stepped before each
// frame, an object factory that sets a component's fields before the
// component starts (as content does), and a log capture.

#include "BuildingViewFixture.h"

#include "game/buildings/components/BuildingComponents.h"
#include "game/buildings/zones/CanvasTriggerZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/kernel/Log.h"
#include "engine/physics/Collider.h"

#include <functional>
#include <string>

namespace components_test {

class BuildingComponentsFixture : public building_view_test::BuildingViewFixture {
protected:
    // A building whose object is off while `setUp` adds and fills its
    // components, then switched on and injected.
    Building Made(const std::string &name, const std::function<void(engine::SceneObject &)> &setUp, int32_t level = 0) {
        Building building = MakeBuilding(name);
        building.object->SetActive(false);
        building.view->level = level;
        setUp(*building.object);
        building.object->SetActive(true);
        Inject(*building.view);
        return building;
    }
    static game::GameEntity &EntityOf(const Building &building) { return *building.view->Entity(); }

    // A child object, switched on unless told otherwise.
    engine::SceneObject &Part(engine::SceneObject &parent, const std::string &name, bool active = true) {
        engine::SceneObject &child = Child(parent, name);
        child.SetActive(active);
        return child;
    }

    // A zone under `parent` over a 4 x 2 x 4 box that activates at once, with
    // a canvas child of its own.
    game::TriggerZone &Zone(engine::SceneObject &parent, const std::string &name) {
        engine::SceneObject &object = Part(parent, name, false);
        auto &zone = object.AddComponent<game::TriggerZone>();
        auto &box = object.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {4.0f, 2.0f, 4.0f};
        zone.boxCollider = &box;
        zone.stopToActivate = false;
        zone.canvasTriggerZone = &Part(object, name + " canvas").AddComponent<game::CanvasTriggerZone>();
        object.SetActive(true);
        return zone;
    }
    engine::SceneObject &Leader(glm::vec3 position) {
        engine::SceneObject &object = scenes->CreateObject("Leader");
        object.SetTag(game::TriggerZone::kDefaultActivateTag);
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::SphereCollider>().radius = 0.25f;
        return object;
    }
    // One frame with the physics step first, as the kernel runs it.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            physics.FixedStep();
            Frame();
        }
    }

    // Error lines that contain `text`.
    int Errors(const std::string &text) const {
        int count = 0;
        for (const engine::LogLine &line : log.Lines())
            count += line.level == engine::LogLevel::Error && line.text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    engine::LogCapture log;
};

} // namespace components_test
