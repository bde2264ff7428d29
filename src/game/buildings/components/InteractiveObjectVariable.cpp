/*
 * Shows or hides a variant look by switching its object's active flag, and starts with it hidden.
 */
#include "game/buildings/components/InteractiveObjectVariable.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

void InteractiveObjectVariable::Activate() {
    SetLookActive(true);
}

void InteractiveObjectVariable::Deactivate() {
    SetLookActive(false);
}

bool InteractiveObjectVariable::IsActive() const {
    const game::LevelView *look = levelView.Get();
    // Parents count too: after Activate this is still false while an ancestor is inactive.
    return look != nullptr && look->GameObject().ActiveInHierarchy();
}

void InteractiveObjectVariable::OnCreate() {
    if (levelView.Get() == nullptr) {
        engine::Log::Error({}, "OcVariableLevelView error not set levelView for " + Name());
        return;
    }
    // A virtual call, so a derived class's override runs here too.
    Deactivate();
}

void InteractiveObjectVariable::SetLookActive(bool active) {
    if (game::LevelView *look = levelView.Get())
        look->GameObject().SetActive(active);
}

} // namespace game
