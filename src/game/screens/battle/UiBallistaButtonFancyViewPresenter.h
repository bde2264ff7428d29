#pragma once
// The ballista promo button: once a ballista stands on the map it hides
// for a delay, then shows for a while with a draining bar and a free shot
// for a rewarded ad, and loops so for the presenter's life. Other views
// opening over it push it out, except those of the skip group; a ballista
// attack hides it and holds its timers.
//
// Nothing feeds its operations in this design: they are called directly.

#include "game/screens/UiBallistaButtonFancyView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/tween/Tween.h"

#include <vector>

namespace game {

class GameConfig;
class GameEntity;
class IAdController;
class IBallistaAddedReactiveSystem;
class ICharactersController;
class ICurrencyController;
class UiSchemeBallistaFancySkipped;

class UiBallistaButtonFancyViewPresenter : public UiPresenter<UiBallistaButtonFancyView> {
public:
    static constexpr const char *AdPlacement = "ad_rewarded_ballista_promo_button";

    UiBallistaButtonFancyViewPresenter(GameConfig &gameConfig, IAdController &adController,
                                       IBallistaAddedReactiveSystem &ballista, ICharactersController &characters,
                                       ICurrencyController &currencyController,
                                       const UiSchemeBallistaFancySkipped &skipped);

    void Initialize() override;
    void Dispose() override;

    // The remote switch under remote configuration, else the local one.
    bool IsBallistaPromoButtonEnable() const;
    void BallistaActivateOnMap(GameEntity *entity);
    void ShowOtherView(UiView *view);
    void HideOtherView(UiView *view);
    void BallistaAttackStart(GameEntity *entity);
    void BallistaAttackComplete(GameEntity *entity);
    void ButtonFree();

private:
    void StartDelay();
    void StartDuration();
    bool IsDurationPlaying() const;
    bool IsSkipped(const UiView *view) const;
    void SetLeaderAttackable(bool value);
    void SlideIn();
    void SlideOut();

    GameConfig &_gameConfig;
    IAdController &_adController;
    IBallistaAddedReactiveSystem &_ballista;
    ICharactersController &_characters;
    ICurrencyController &_currencyController;
    const UiSchemeBallistaFancySkipped &_skipped;
    std::vector<UiView *> _viewsOpened; // open views that count against the button
    bool _isBallistaActivateOnMap = false;
    engine::Tween _delayTween;    // inactive when not running
    engine::Tween _durationTween; // inactive when not running
};

} // namespace game
