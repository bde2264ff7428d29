#pragma once
// A slot layout placed in a level: each child transform of the object is one
// slot. The base keeps what the level author uses to see the slots while
// building the level; nothing of it runs in play.

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Template;
class TypeRegistry;
} // namespace engine

namespace game {

class StockFormationBase : public engine::Component {
public:
    // Reads "templateGameObject" and "scale" (the fields of every slot layout).
    static void RegisterFields(engine::TypeRegistry &registry);

    // Authoring tools, run by hand on a level being built.
    // Renames the slots "root_1", "root_2", ... and destroys each slot's first child at once.
    void ClearTemplates();
    // Puts a copy of the template into every slot that holds no child yet.
    void ShowTemplate();

    const engine::Template *templateGameObject = nullptr; // shown in empty slots while authoring
    glm::vec3 scale{1.0f, 1.0f, 1.0f};                    // the local scale of that copy

protected:
    // One empty slot per child, in child order, each child's placeholder switched off.
    template <class Slot> void BuildSlots(std::vector<Slot> &slots) {
        slots.clear();
        engine::Transform &root = GetTransform();
        for (int i = 0; i < root.ChildCount(); ++i) {
            engine::Transform &slot = root.GetChild(i);
            HidePlaceholder(slot);
            slots.push_back(Slot{&slot, nullptr});
        }
    }

private:
    // Switches off the slot's first child (the authoring placeholder), when it has one.
    static void HidePlaceholder(engine::Transform &slot);
};

} // namespace game
