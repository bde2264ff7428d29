/*
 * Hides the placeholders of a slot layout and gives the level author two tools to clear and refill
 * its slots. ClearTemplates followed by ShowTemplate swaps old placeholders for fresh copies of
 * the template, because ShowTemplate fills just the slots that have no child left.
 */
#include "game/battle/formations/StockFormationBase.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

#include <string>

namespace game {

void StockFormationBase::RegisterFields(engine::TypeRegistry &registry) {
    registry.Type<StockFormationBase>("StockFormationBase")
        .Field("templateGameObject", &StockFormationBase::templateGameObject)
        .Field("scale", &StockFormationBase::scale);
}

void StockFormationBase::HidePlaceholder(engine::Transform &slot) {
    if (slot.ChildCount() > 0)
        slot.GetChild(0).GameObject().SetActive(false);
}

void StockFormationBase::ClearTemplates() {
    engine::Transform &root = GetTransform();
    for (int i = 0; i < root.ChildCount(); ++i) {
        engine::Transform &slot = root.GetChild(i);
        slot.GameObject().SetName("root_" + std::to_string(i + 1));
        if (slot.ChildCount() == 0)
            continue;
        // Goes at once, so the child count has already dropped when ShowTemplate tests it. A slot
        // with two children keeps its second one, and ShowTemplate then passes it over.
        engine::SceneObject &placeholder = slot.GetChild(0).GameObject();
        if (engine::SceneManager *scenes = placeholder.Manager())
            scenes->DestroyImmediate(placeholder);
        else
            engine::Destroy(placeholder); // a detached object goes at once
    }
}

void StockFormationBase::ShowTemplate() {
    if (templateGameObject == nullptr) {
        engine::Log::Error("StockFormation", "ShowTemplate error templateGameObject is NULL");
        return;
    }
    engine::SceneManager *scenes = GameObject().Manager();
    if (scenes == nullptr)
        return;
    engine::Transform &root = GetTransform();
    for (int i = 0; i < root.ChildCount(); ++i) {
        engine::Transform &slot = root.GetChild(i);
        if (slot.ChildCount() > 0)
            continue;
        engine::SceneObject *copy = scenes->Instantiate(*templateGameObject, &slot);
        if (copy == nullptr)
            continue;
        engine::Transform &placed = copy->GetTransform();
        // Set outright, so the copy sits on the slot's origin without a turn (the quaternion's w
        // comes first), whatever placement the template itself carries.
        placed.SetLocalPosition(glm::vec3(0.0f));
        placed.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        placed.SetLocalScale(scale);
    }
}

} // namespace game
