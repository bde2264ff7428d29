/*
 * Registers the overlay component under the name "VexoltUI" and creates the scene object that
 * carries it.
 */
#include "sdk/vexolt/VexoltUI.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

namespace sdk {

void VexoltUI::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<VexoltUI>("VexoltUI");
}

VexoltUI &VexoltUI::Create(engine::SceneManager &scenes) {
    return scenes.CreateObject("VexoltUI").AddComponent<VexoltUI>();
}

} // namespace sdk
