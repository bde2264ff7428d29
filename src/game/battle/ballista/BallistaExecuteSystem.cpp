/*
 * Each frame this refreshes the canvas of every built ballista and turns its level view with the
 * camera. Execute walks the group and hands each entity to UpdateCanvas, which asks the reactive
 * system for the cooldown and the currency and ad controllers for the way to pay. Initialize ties
 * canvas visibility to the salvo: the start event hides the canvases, the completion event shows
 * them again. A hidden canvas also stops its own refresh, since UpdateCanvas skips whatever is not
 * active in the hierarchy.
 */
#include "game/battle/ballista/BallistaExecuteSystem.h"

#include "game/battle/ballista/BallistaCooldown.h"
#include "game/battle/ballista/IBallistaAddedReactiveSystem.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcBallista.h"
#include "game/characters/tasks/TaskSupport.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/providers/ICameraProvider.h"
#include "game/core/providers/LiveGroups.h"
#include "game/monetisation/IAdController.h"

#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

namespace {

// Built once: the ad service takes the placement as a string every frame.
const std::string &Placement() {
    static const std::string placement = BallistaExecuteSystem::AdPlacement;
    return placement;
}

// Compares the object's own flag, not its state in the hierarchy, so a hidden parent does not
// cause a new SetActive call every frame. A null object is ignored, which lets callers pass
// optional view parts directly.
void SetActiveIfChanged(engine::SceneObject *object, bool isOn) {
    if (object != nullptr && object->ActiveSelf() != isOn)
        object->SetActive(isOn);
}

} // namespace

// UpdateCanvas reads both components without checking that they exist, so the group has to be
// built from both matchers.
BallistaExecuteSystem::BallistaExecuteSystem(GameContext &context,
                                             IBallistaAddedReactiveSystem &ballistaAddedReactiveSystem,
                                             ICameraProvider &cameraProvider, ICurrencyController &currencyController,
                                             IAdController &adController)
    : _group(LiveGroups::Of(context, GameMatcher::BuildingView(), GameMatcher::Ballista())),
      _ballistaAddedReactiveSystem(ballistaAddedReactiveSystem), _cameraProvider(cameraProvider),
      _currencyController(currencyController), _adController(adController) {}

// The callbacks capture a raw `this`; collecting them in _disposable lets Dispose end both
// together.
void BallistaExecuteSystem::Initialize() {
    _ballistaAddedReactiveSystem.OnAttackStart().Subscribe([this] { ShowCanvases(false); }).AddTo(_disposable);
    _ballistaAddedReactiveSystem.OnAttackComplete()
        .Subscribe([this] {
            // Cleared once per completed salvo, so the next paid cooldown can report the offer
            // again.
            _hasSendCustomCtr = false;
            ShowCanvases(true);
        })
        .AddTo(_disposable);
}

void BallistaExecuteSystem::Dispose() {
    _disposable.Dispose();
}

void BallistaExecuteSystem::Execute() {
    // ShowCanvases refills the same _buffer, so it must not be called from inside this loop.
    for (GameEntity *entity : LiveGroups::Fill(_group, _buffer))
        UpdateCanvas(*entity);
}

void BallistaExecuteSystem::UpdateCanvas(GameEntity &entity) {
    const BuildingView *building = entity.buildingView().BuildingView.Get();
    OcBallista *ballista = entity.ballista().Data.Get();
    // Level 0 is a ballista not built yet: neither its canvas nor its level view is touched.
    if (building == nullptr || ballista == nullptr || building->Level() == 0)
        return;
    CanvasMachine *canvas = ballista->CanvasInfo();
    if (canvas != nullptr && canvas->GameObject().ActiveInHierarchy()) {
        UiCanvasMachineView &view = canvas->View;
        int64_t leftTicks = 0;
        const bool hasTickets = _currencyController.HasTickets();
        if (!_ballistaAddedReactiveSystem.CheckCooldown(entity, leftTicks)) {
            // The rewarded root's own flag tells whether the switch to the paid part has already
            // happened, so both roots change in the same frame and are then left alone.
            if (view.rewardedRoot && !view.rewardedRoot->ActiveSelf()) {
                SetActiveIfChanged(view.freeRoot.Get(), false);
                view.rewardedRoot->SetActive(true);
            }
            // The flag is shared by all ballistas: the first one found cooling down without
            // tickets reports the offer, and the others stay silent until a salvo completes.
            if (!hasTickets && !_hasSendCustomCtr) {
                _ballistaAddedReactiveSystem.CheckShowSendCustomCtr(entity);
                _hasSendCustomCtr = true;
            }
            if (view.textCooldown) {
                FormatBallistaCooldown(leftTicks, _cooldownText);
                // The text changes once a second at most, so comparing first spares the label a
                // write on the other frames. 125 seconds left gives "02:05", and so does 3725,
                // because the hour is dropped.
                if (view.textCooldown->GetText() != _cooldownText)
                    view.textCooldown->SetText(_cooldownText);
            }
        } else if (view.freeRoot && !view.freeRoot->ActiveSelf()) {
            view.freeRoot->SetActive(true);
            SetActiveIfChanged(view.rewardedRoot.Get(), false);
        }
        SetActiveIfChanged(view.rootIconCurrencyTicket.Get(), hasTickets);
        if (hasTickets) {
            SetActiveIfChanged(view.rootIconCurrencyVideo.Get(), false);
        } else {
            // The ad service is asked only when there are no tickets; the video icon and the
            // loader then show opposite states.
            const bool canReward = _adController.CanActivateReward(Placement());
            SetActiveIfChanged(view.rootIconCurrencyVideo.Get(), canReward);
            SetActiveIfChanged(view.rootLoaderAd.Get(), !canReward);
        }
    }
    UiBallistaLevelView *levelView = ballista->UiBallistaLevelView();
    engine::Camera *camera = _cameraProvider.MainCamera();
    // Stands outside the canvas check, so the level view keeps turning while the canvas is hidden.
    if (levelView != nullptr && camera != nullptr && levelView->GameObject().ActiveSelf()) {
        engine::Transform &transform = levelView->GetTransform();
        // Uses the camera's forward direction rather than the line to its position, so the place
        // of the ballista does not affect the angle.
        transform.SetRotation(task_support::LookRotation(camera->GetTransform().Forward(), transform.Rotation()));
    }
}

// Applies to every ballista in the group, not just the one that fired, and without looking at the
// building level.
void BallistaExecuteSystem::ShowCanvases(bool isOn) {
    for (GameEntity *entity : LiveGroups::Fill(_group, _buffer)) {
        const OcBallista *ballista = entity->ballista().Data.Get();
        CanvasMachine *canvas = ballista != nullptr ? ballista->CanvasInfo() : nullptr;
        if (canvas != nullptr)
            canvas->GameObject().SetActive(isOn);
    }
}

} // namespace game
