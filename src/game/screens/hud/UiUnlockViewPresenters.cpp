/*
 * Runs the building banner from a build event to its timed hide, and keeps the map banner hidden
 * from the start. Initialize measures the clip once, and Open uses that length for each showing.
 * The single _tween holds the pending hide, so at most one is waiting at a time.
 */
#include "game/screens/hud/UiUnlockViewPresenters.h"

#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/core/scenes/AnimationHelperStatic.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

UiUnlockBuildingViewPresenter::UiUnlockBuildingViewPresenter(IBuildingsController &buildingsController)
    : _buildingsController(buildingsController) {}

void UiUnlockBuildingViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiUnlockBuildingView *view = View();
    if (view == nullptr)
        return;
    view->GameObject().SetActive(false);
    Disposables.Add(_buildingsController.OnBuildingBuild().Subscribe([this](BuildingView *building) {
        if (building != nullptr)
            Open(*building);
    }));
    _duration = AnimationHelperStatic::GetAnimationDuration(view->animator.Get(), kClipName);
}

void UiUnlockBuildingViewPresenter::Dispose() {
    _tween.Kill();
    UiPresenter::Dispose();
}

// Without a view or a caption nothing changes, and a banner already on screen keeps its own hide
// time.
void UiUnlockBuildingViewPresenter::Open(const BuildingView &building) {
    UiUnlockBuildingView *view = View();
    const std::string caption = building.GetCaptionLocalize();
    if (view == nullptr || caption.empty())
        return;
    if (engine::Text *text = view->textBuildingName.Get())
        text->SetText(caption);
    if (engine::Text *text = view->textDescription.Get())
        text->SetText(building.GetDescriptionLocalize());
    // A new building restarts the full time. With a 2 second clip, a second build at 1.5 seconds
    // hides the banner at 3.5, not at 2.
    _tween.Kill();
    view->Show(true);
    engine::ObjectRef<UiUnlockBuildingView> ref(*view);
    _tween = engine::TweenRunner::Main().DelayedCall(_duration, [ref] {
        if (UiUnlockBuildingView *target = ref.Get())
            target->Hide();
    });
    // Ignoring the time scale lets the banner leave while the game is paused or slowed; the link
    // follows the view, not the presenter.
    _tween.SetIgnoreTimeScale().SetLink([ref] { return static_cast<bool>(ref); });
}

void UiUnlockMapViewPresenter::Initialize() {
    UiPresenter::Initialize();
    if (UiUnlockMapView *view = View())
        view->GameObject().SetActive(false);
}

} // namespace game
