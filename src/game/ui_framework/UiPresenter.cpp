#include "game/ui_framework/UiPresenter.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace game::detail {

void LockButtons(UiView &view, bool value) {
    // Only buttons active now: those under inactive objects keep their flag.
    for (engine::Button *button : view.GetComponentsInChildren<engine::Button>())
        button->SetEnabled(!value);
}

} // namespace game::detail
