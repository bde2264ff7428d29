#pragma once
// Shows the hints screen for each transient message and hides it after;
// any other screen that opens closes an open hint on the next frame. One
// fade or delayed hide runs at a time: a new hint stops the previous one.
// Callers use the class itself.

#include "game/screens/hud/UiHintsView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/kernel/Scheduler.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Sprite;
}

namespace game {

class UiSettings;

class UiHintsViewPresenter : public UiPresenter<UiHintsView> {
public:
    // Without a scheduler nothing closes by itself; without settings the
    // caption's default stay is 2 s.
    explicit UiHintsViewPresenter(const UiSettings *settings = nullptr, engine::Scheduler *scheduler = nullptr);

    void Initialize() override;
    void Dispose() override;

    // The caption hint, until hidden; the caller keeps the view to know it is shown.
    virtual UiHintSimpleNotificationView *ShowSimpleHint(const std::string &caption);
    // The caption hint, faded out after `delay` (0: the configured stay) of scaled time.
    UiHintSimpleNotificationView *ShowSimpleHint(const std::string &caption, float delay,
                                                 std::function<void()> complete);
    virtual void HideSimpleHint();
    // The reward effect for 3 s.
    virtual void ShowRewardFx();
    // The building-upgraded hint for its clip's length.
    virtual void ShowUpgradeBuilding(const std::string &caption);
    // "+amount" with the icon for its clip's length, then `complete`.
    virtual void ShowPurchaseShopItem(int32_t amount, const engine::Sprite *icon, std::function<void()> complete);
    void CloseHint(UiView &hint);
    // A direct child of the root is visible.
    bool HasActive() const;

private:
    void OnShowView(const SignalShowView &signal);
    void FullHide();
    void CancelAutomaticHide() { _closeDisposable.Cancel(); }
    UiHintSimpleNotificationView *StartCaption(const std::string &caption, std::function<void()> faded);
    void FadeOutCaption(std::function<void()> complete);

    const UiSettings *_settings;
    engine::Scheduler *_scheduler;
    engine::Tween _hintTween;
    engine::CallHandle _closeDisposable;
    engine::CallHandle _closeNextFrame;
};

} // namespace game
