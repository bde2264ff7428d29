/*
 * Collects the views below the canvas and passes them one by one to the localisation setter.
 * Without a canvas it logs an error and localises nothing.
 */
#include "game/core/composition/UiDevelopSceneController.h"

#include "game/screens/console/UiDebugResourcesView.h"
#include "game/ui_framework/ILocalizationSetter.h"
#include "game/ui_framework/UiView.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace game {

void UiDevelopSceneController::Initialize() {
    engine::Canvas *canvas = _canvas.Get();
    if (canvas == nullptr) {
        engine::Log::Error("UiDevelopSceneController", "no canvas to show");
        return;
    }
    for (UiView *view : canvas->GameObject().GetComponentsInChildren<UiView>(true)) {
        // The cast also matches classes derived from the resources panel, so those are skipped
        // too.
        if (dynamic_cast<UiDebugResourcesView *>(view) != nullptr)
            continue;
        _localizationSetter.InitLocalizable(view);
    }
}

} // namespace game
