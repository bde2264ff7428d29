#pragma once
// Decides the reward of the rewarded UI offer and chests: in smart mode the
// current mission's currency, scaled with the player's level; in simple mode
// the rows of the offer table in order.

#include "game/monetisation/IRwUiOfferProvider.h"

namespace engine {
class SignalBus;
}

namespace game {

class GameConfig;
class IGameDataController;
class IMissionsController;
class IPlayerService;
struct RwUiOfferVo;

class RwUiOfferProvider final : public IRwUiOfferProvider {
public:
    static constexpr int32_t RoundValue = 5;
    static constexpr int32_t MinRoundValue = 10;

    RwUiOfferProvider(engine::SignalBus &signalBus, GameConfig &gameConfig, IMissionsController &missionsController,
                      IPlayerService &playerService, IGameDataController &gameDataController);

    UiOfferDataChest GetUiOfferDataChest() override;
    int32_t GetSmartRewardAmountByPlayerLevel(float value, const std::string &currencyId) override;

    // Above MinRoundValue to the nearest RoundValue, halves to even; else up.
    // Clamped to the 32-bit range; a non-finite value gives 0.
    static int32_t RoundAmount(float value);
    // The main level's offer record, made when missing; none without a main level.
    static RwUiOfferVo *OfferRecord(IGameDataController &gameDataController);

private:
    UiOfferDataChest GetSmartReward();
    CurrencyAmountPtr GetDefaultUiOfferReward();
    UiOfferDataChest GetSimpleReward();
    int32_t PlayerLevel() const;

    engine::SignalBus &_signalBus;
    GameConfig &_gameConfig;
    IMissionsController &_missionsController;
    IPlayerService &_playerService;
    IGameDataController &_gameDataController;
};

} // namespace game
