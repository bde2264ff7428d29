#pragma once
// The chest reward popup. Chest mode grants a spot's chest, offer mode the
// rewarded UI offer's currency, flown from the leader to the top bar; either
// for a rewarded ad or a ticket. Closing without the reward asks for the
// close interstitial.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/screens/IUiChestRewardPresenter.h"
#include "game/screens/offers/UiChestReward.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/reactive/Subject.h"
#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>

namespace engine {
class Sprite;
} // namespace engine

namespace game {

class GameConfig;
class IAdController;
class ICharactersController;
class ICurrencyController;
class IGameDataController;
class ILocalizationProvider;
class PoolController;
class RwChestPlacement;

class UiChestRewardPresenter final : public UiPresenter<UiChestReward>, public IUiChestRewardPresenter {
public:
    // The bus is the one the base gets too.
    UiChestRewardPresenter(engine::SignalBus &signalBus, GameConfig &gameConfig, PoolController &poolController,
                           IAdController &adController, ILocalizationProvider &localization,
                           IGameDataController &gameDataController, ICurrencyController &currencyController,
                           ICharactersController &charactersController);
    ~UiChestRewardPresenter() override;

    void Initialize() override;
    void Dispose() override;

    void Open(RwChestPlacement *spot) override;
    void OpenUiOffer(const UiOfferDataChest &offer) override;
    void Close() override;
    engine::Observable<bool> OnCloseUiOffer() const override { return _onCloseUiOffer.AsObservable(); }
    engine::Observable<engine::Unit> OnClaimUiOffer() const override { return _onClaimUiOffer.AsObservable(); }
    engine::Observable<engine::Unit> OnIncomeUiOffer() const override { return _onIncomeUiOffer.AsObservable(); }

    // The ad placement of the current opening; "" when closed.
    std::string GetRewardPlace() const;

private:
    void ShowReward(const std::string &caption, const engine::Sprite *icon, const CurrencyAmount &reward);
    void SetRewardsButtonsState();
    void ButtonRewardPressed();
    void Reward(bool spendTicket);
    // The offer's copy, 0.5 s of game time after the grant.
    void CreditOffer(const CurrencyAmountPtr &copy);
    void SendAnalyticsEventRewardedOffer();

    GameConfig &_gameConfig;
    PoolController &_poolController;
    IAdController &_adController;
    ILocalizationProvider &_texts;
    IGameDataController &_gameDataController;
    ICurrencyController &_currencyController;
    ICharactersController &_charactersController;

    engine::ObjectRef<RwChestPlacement> _lastRwChestPlacement;
    CurrencyAmountPtr _lastRwUiOfferReward;
    bool _hasCallReward = false;
    engine::Subject<bool> _onCloseUiOffer;
    engine::Subject<engine::Unit> _onClaimUiOffer;
    engine::Subject<engine::Unit> _onIncomeUiOffer;
    engine::Tween _creditDelay;
    // Read by the ad's close callback, which may outlive the presenter.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace game
