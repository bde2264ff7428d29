#pragma once
// The result screen of an island battle, won or lost: shows the stars and
// what the battle pays, pays it once (doubled for a rewarded ad or a
// ticket), then raises the level index after a win, lets the islands map
// present its border and loads the main level.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/core/save/OrderedDictionary.h"
#include "game/screens/battle/UiVictoryView.h"
#include "game/screens/common/EUiOfferAction.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/tween/Tween.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class IPreferences;
} // namespace engine

namespace game {

class CurrencyData;
class GameConfig;
class IAdController;
class IBattleController;
class ICharactersController;
class ICurrencyController;
class IGameDataLoadController;
class IMissionsController;
class IPlayerService;
class IProgressBattleController;
class ISceneController;
class IUiBattleActivateMapViewPresenter;

class UiVictoryViewPresenter : public UiPresenter<UiVictoryView> {
public:
    static constexpr const char *kLogOwner = "UiVictoryViewPresenter";
    static constexpr const char *AdPlacement = "ad_rewarded_reward_screen";
    static constexpr const char *AdCloseInterstitial = "ad_interstitial_rewardscreen_close";
    static constexpr const char *kClickThroughPlace = "none_ad_rewarded_reward_screen";
    static constexpr const char *kResourceMissionType = "Get_X_ResOfType_Y";

    // The map may be missing (then the main level loads at once).
    UiVictoryViewPresenter(IBattleController &battle, IProgressBattleController &progress,
                           ICurrencyController &currency, IPlayerService &player, GameConfig &gameConfig,
                           ICharactersController &characters, IAdController &ads, ISceneController &sceneController,
                           IGameDataLoadController &gameDataLoad, IMissionsController &missions,
                           engine::IPreferences &preferences, IUiBattleActivateMapViewPresenter *map);

    void Initialize() override;
    void Dispose() override;

    virtual void Open();

protected:
    // For doubles that replace Open and wire nothing.
    UiVictoryViewPresenter() = default;

private:
    using Tally = OrderedDictionary<std::string, int32_t>;
    // What the screen reads and pays through.
    struct Services {
        IBattleController &battle;
        IProgressBattleController &progress;
        ICurrencyController &currency;
        IPlayerService &player;
        GameConfig &gameConfig;
        ICharactersController &characters;
        IAdController &ads;
        ISceneController &sceneController;
        IGameDataLoadController &gameDataLoad;
        IMissionsController &missions;
        engine::IPreferences &preferences;
        IUiBattleActivateMapViewPresenter *map;
    };

    void ShowItems();
    void ShowXp();
    void SetButtonsInteractable(bool value);
    // The first press of any of the three buttons; false once one was pressed.
    bool TakePress(const engine::ObjectRef<engine::Button> &button);
    void PressReward();
    void PressTickets();
    void PressClose();
    void PaySingle();
    void PayDoubled();
    void Credit(const CurrencyData &currency, int32_t amount, Tally &tally);
    void TakeBack(const CurrencyAmount &collected);
    void FinishPayment(const Tally &tally);
    void Close();
    void SendClickThrough(EUiOfferAction action);
    void Later(float delay, std::function<void()> call);

    std::optional<Services> _services; // none in doubles
    bool _pressed = false;
    std::vector<engine::Tween> _delays; // the screen's unscaled delayed calls
    engine::Tween _sliderAdd;
    engine::Tween _slider;
};

} // namespace game
