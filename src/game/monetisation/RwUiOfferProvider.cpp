/*
 * Works out the reward, caption and icon of the chest offered in the UI, in one of two modes
 * chosen by the ad config. Smart mode takes a currency from the current mission, or the configured
 * default, and scales that currency's table value by player level. Simple mode reads the row at
 * the index kept in the save, steps past rows it can't use and asks for a save whenever it moves
 * the index. In both modes an answer with a null Reward means there is nothing to offer.
 */
#include "game/monetisation/RwUiOfferProvider.h"

#include "game/config/currencies/IPlayer.h"
#include "game/config/currencies/IPlayerService.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/RwUiOfferData.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/LevelVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/signals/AppSignals.h"
#include "game/guidance/IMissionsController.h"
#include "game/guidance/missions/Mission.h"

#include "engine/kernel/Log.h"
#include "engine/signals/SignalBus.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace game {

namespace {

constexpr const char *kOwner = "RwUiOfferProvider";

} // namespace

RwUiOfferProvider::RwUiOfferProvider(engine::SignalBus &signalBus, GameConfig &gameConfig,
                                     IMissionsController &missionsController, IPlayerService &playerService,
                                     IGameDataController &gameDataController)
    : _signalBus(signalBus), _gameConfig(gameConfig), _missionsController(missionsController),
      _playerService(playerService), _gameDataController(gameDataController) {}

UiOfferDataChest RwUiOfferProvider::GetUiOfferDataChest() {
    // Without an ad config the simple mode is used.
    AdConfig *ads = _gameConfig.GetAdConfigData();
    return ads != nullptr && ads->RwUiOfferSmartModeEnabled() ? GetSmartReward() : GetSimpleReward();
}

// Values above MinRoundValue go to the nearest multiple of RoundValue, smaller ones up to the next
// whole number. If the step were 10, 25 would become 20 and 35 would become 40, as halves go to
// the even multiple; a small 3.2 becomes 4. NaN and infinity give 0.
int32_t RwUiOfferProvider::RoundAmount(float value) {
    if (!std::isfinite(value))
        return 0;
    const float step = static_cast<float>(RoundValue);
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    const float rounded =
        value > static_cast<float>(MinRoundValue) ? std::nearbyint(value / step) * step : std::ceil(value);
    // A float can't hold 2147483647 and stores this literal as 2147483648, the first value too big
    // for the cast. Converting a float outside the integer's range is undefined, so both ends are
    // capped first.
    if (rounded >= 2147483647.0f)
        return std::numeric_limits<int32_t>::max();
    if (rounded <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

// The currency's row names which multiplier applies and the level's row supplies its number. A
// value of 50 with "LevelRewardMultCoins" and 1.5 in the level row gives 75 before rounding. A
// missing table or row, or a name not listed here, leaves the multiplier at 1.
int32_t RwUiOfferProvider::GetSmartRewardAmountByPlayerLevel(float value, const std::string &currencyId) {
    float multiplier = 1.0f;
    if (RwUiOfferData *table = _gameConfig.GetRwUiOfferData()) {
        const RwUiOfferScheme *levelRow = table->GetDataByLevel(PlayerLevel());
        const RwUiOfferScheme *currencyRow = table->GetDataBySrCurrency(currencyId);
        if (levelRow != nullptr && currencyRow != nullptr) {
            if (currencyRow->SRMult == "LevelRewardMultCoins")
                multiplier = levelRow->LevelRewardMultCoins;
            else if (currencyRow->SRMult == "LevelRewardMultRes")
                multiplier = levelRow->LevelRewardMultRes;
            else if (currencyRow->SRMult == "LevelRewardMultStatic")
                multiplier = levelRow->LevelRewardMultStatic;
        }
    }
    return RoundAmount(value * multiplier);
}

// The mission's reward, or the default one, only decides the currency: its amount is discarded,
// and the amount offered comes from the currency's SRValue scaled by level.
UiOfferDataChest RwUiOfferProvider::GetSmartReward() {
    CurrencyAmountPtr reward;
    if (Mission *mission = _missionsController.CurrentMission())
        reward = mission->GetRewardForUiOffer();
    if (reward == nullptr)
        reward = GetDefaultUiOfferReward();
    UiOfferDataChest answer;
    RwUiOfferData *table = _gameConfig.GetRwUiOfferData();
    if (reward == nullptr || table == nullptr)
        return answer;
    const std::string currencyId = reward->Id();
    // Without its row there is no amount, caption or icon to give.
    const RwUiOfferScheme *row = table->GetDataBySrCurrency(currencyId);
    if (row == nullptr)
        return answer;
    // Taken as a copy because the amount calculation looks rows up in the same table again before
    // the caption and icon are read.
    const RwUiOfferScheme found = *row;
    answer.Reward =
        _gameConfig.DeserializeCurrencyAmount(currencyId, GetSmartRewardAmountByPlayerLevel(found.SRValue, currencyId));
    // Caption and icon are filled in only once there is a reward, so an answer without one carries
    // neither.
    if (answer.Reward == nullptr)
        return answer;
    answer.Caption = found.SRCaption;
    answer.IconChest = _gameConfig.GetIcon(found.SRIcon);
    return answer;
}

CurrencyAmountPtr RwUiOfferProvider::GetDefaultUiOfferReward() {
    RwUiOfferData *table = _gameConfig.GetRwUiOfferData();
    const int32_t level = PlayerLevel();
    // The level's row is only checked for existence; the amount below is looked up by currency,
    // and the level scaling happens later in GetSmartReward.
    if (table == nullptr || table->GetDataByLevel(level) == nullptr) {
        engine::Log::ErrorF(kOwner, "GetDefaultUiOfferReward data not found playerLevel = {0}", level);
        return nullptr;
    }
    AdConfig *ads = _gameConfig.GetAdConfigData();
    const std::string currencyId = ads != nullptr ? ads->RwUiOfferSmartModeDefaultCurrency() : std::string();
    const int32_t amount = RoundAmount(table->GetDefaultCurrencyAmountForSmartMode(currencyId));
    CurrencyAmountPtr reward = _gameConfig.DeserializeCurrencyAmount(currencyId, amount);
    if (reward == nullptr)
        engine::Log::ErrorF(kOwner, "GetDefaultUiOfferReward defaultReward parse error currencyId = {0}; amount = {1}",
                            currencyId, amount);
    return reward;
}

// Amounts come straight from the row here, with no level multiplier or rounding.
UiOfferDataChest RwUiOfferProvider::GetSimpleReward() {
    UiOfferDataChest answer;
    RwUiOfferData *table = _gameConfig.GetRwUiOfferData();
    const int32_t count = table != nullptr ? table->DataItemsCount() : 0;
    if (count == 0) {
        engine::Log::Error(kOwner, "GetSimpleReward error the offer table has no rows");
        return answer;
    }
    RwUiOfferVo *record = OfferRecord(_gameDataController);
    RwUiOfferVo scratch;
    // A reference, so moving the index below changes the saved record itself. Without a loaded
    // save the scratch record takes the changes and they are lost on return.
    RwUiOfferVo &offer = record != nullptr ? *record : scratch;
    if (offer.Index < 0) {
        engine::Log::ErrorF(kOwner, "GetSimpleReward error negative RwUiOffer index = {0}, read as 0", offer.Index);
        offer.Index = 0;
    }
    // Each row is tried once: stepping back and forth between broken rows ends with no reward.
    std::vector<bool> tried(static_cast<size_t>(count), false);
    while (true) {
        // Handles a saved index beyond the table: 5 with three rows becomes 2. If row 2 can't be
        // used the index steps back to 1, and if row 1 is good it is offered and the saved index
        // stays at 1.
        if (offer.Index >= count) {
            offer.Index = count - 1;
            _signalBus.Fire(SignalSaveGame{});
        }
        const int32_t index = offer.Index;
        if (tried[static_cast<size_t>(index)])
            return answer;
        tried[static_cast<size_t>(index)] = true;
        const RwUiOfferScheme row = *table->GetDataByIndex(index);
        if (CurrencyAmountPtr reward = _gameConfig.DeserializeCurrencyAmount(row.Currency, row.Amount)) {
            answer.Reward = reward;
            answer.Caption = row.Caption;
            answer.IconChest = _gameConfig.GetIcon(row.Icon);
            return answer;
        }
        engine::Log::ErrorF(kOwner,
                            "GetSimpleReward error data for RwUiOfferScheme index = {0}; Currency = {1}; Amount = {2}",
                            index, row.Currency, row.Amount);
        // The next row is tried first and the previous one only from the end of the table; a
        // single-row table has neither, so the search stops.
        if (index < count - 1)
            offer.Index = index + 1;
        else if (index == 0)
            return answer;
        else
            offer.Index = index - 1;
        _signalBus.Fire(SignalSaveGame{});
    }
}

int32_t RwUiOfferProvider::PlayerLevel() const {
    return _playerService.Player().Level().Value();
}

// Creates the record on first use, so null means only that no game data or no main level is
// loaded. The pointer is owned by the level data: use it at once and don't keep it, since it lasts
// no longer than that data does.
RwUiOfferVo *RwUiOfferProvider::OfferRecord(IGameDataController &gameDataController) {
    std::shared_ptr<GameDataVo> data = gameDataController.CurrentGameData();
    if (data == nullptr || data->LevelMainVo == nullptr)
        return nullptr;
    if (data->LevelMainVo->RwUiOffer == nullptr)
        data->LevelMainVo->RwUiOffer = std::make_shared<RwUiOfferVo>();
    return data->LevelMainVo->RwUiOffer.get();
}

} // namespace game
