// The progress view of the hold-to-collect process, declared with the
// entity world's component records.
#include "game/core/ecs/ObjectComponents.h"

#include "game/core/ecs/GameEntity.h"

#include "game/screens/common/UiInteractView.h"

namespace game {

void InteractiveObjectExtendProcess::StartProcess() {
    UiInteractView *view = uiInteractView.Get();
    if (view == nullptr)
        return;
    view->GameObject().SetActive(true);
    SetProgress(0.0f);
}

void InteractiveObjectExtendProcess::SetProgress(float progress) {
    UiInteractView *view = uiInteractView.Get();
    if (view != nullptr && view->imageProgress)
        view->imageProgress->SetFillAmount(progress);
}

void InteractiveObjectExtendProcess::EndProcess() {
    if (UiInteractView *view = uiInteractView.Get())
        view->GameObject().SetActive(false);
}

} // namespace game
