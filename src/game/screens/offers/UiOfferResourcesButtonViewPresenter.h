#pragma once
// The top bar's rewarded offer button and its timed cycle: after a cooldown
// the offer shows for a while with a draining bar, then cools down again; a
// tap opens the chest popup in offer mode, which says whether the reward was
// taken. The cycle starts once the configured building is built and its
// state is saved with the main level's play time, so a restart goes on.

#include "game/monetisation/UiOfferDataChest.h"
#include "game/screens/common/EUiOfferAction.h"
#include "game/screens/offers/UiOfferResourcesButtonView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/tween/Tween.h"

#include <cstdint>

namespace game {

class GameConfig;
class IBuildingsProvider;
class IGameDataController;
class IRwUiOfferProvider;
class ISceneController;
class ITimerMainLevelController;
class IUiChestRewardPresenter;
struct RwUiOfferVo;

class UiOfferResourcesButtonViewPresenter final : public UiPresenter<UiOfferResourcesButtonView> {
public:
    static constexpr const char *kLogOwner = "UiOfferResourcesButtonViewPresenter";

    UiOfferResourcesButtonViewPresenter(GameConfig &gameConfig, ISceneController &sceneController,
                                        IBuildingsProvider &buildingsProvider,
                                        ITimerMainLevelController &timerMainLevelController,
                                        IGameDataController &gameDataController, IRwUiOfferProvider &rwUiOfferProvider,
                                        IUiChestRewardPresenter &chestRewardPresenter, engine::Scheduler &scheduler);

    void Initialize() override;
    void Dispose() override;

    // Shows and hides the button itself; the cycle calls them.
    void Open(const UiOfferDataChest &offer);
    void Close();

    // The offer is showing (true) or cooling down (false).
    const engine::ReactiveProperty<bool> &IsActive() const { return _isActive; }

private:
    void LevelStart();
    void RestoreOfferState();
    void Activate(int64_t duration, bool skipSaveData);
    void Deactivate(int64_t duration, bool skipSaveData);
    void SaveData();
    void ButtonClick();
    void CloseUiOffer(bool hasApplyReward);
    void SendCustomRwUiOffer(EUiOfferAction action);
    // Switches the root off after `seconds` of unscaled time, unless the
    // button opens again first.
    void HideRootAfter(float seconds);
    engine::Tween UnscaledCall(float seconds, std::function<void()> action);
    RwUiOfferVo *SavedState();
    int32_t CooldownTime() const;
    int32_t DisappearAfterTime() const;

    GameConfig &_gameConfig;
    ISceneController &_sceneController;
    IBuildingsProvider &_buildingsProvider;
    ITimerMainLevelController &_timerMainLevelController;
    IGameDataController &_gameDataController;
    IRwUiOfferProvider &_rwUiOfferProvider;
    IUiChestRewardPresenter &_chestRewardPresenter;
    engine::Scheduler &_scheduler;

    engine::ReactiveProperty<bool> _isActive{false};
    bool _hasActivate = false;
    bool _hasLevelStart = false;
    engine::Tween _disappearAfterTween;
    engine::Tween _cooldownTween;
    engine::Tween _sliderTween;
    engine::Tween _hideRootTween;
    engine::CallHandle _levelStartCall;
    engine::CompositeDisposable _waitForBuilding;
    UiOfferDataChest _lastUiOfferDataChest;
};

} // namespace game
