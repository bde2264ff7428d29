#pragma once
// The leader's upgrade panel, shown while he stands in the character-upgrade
// zone: rows built once from his upgrade sequences and refreshed on every
// opening and balance change, each step bought for its price; extra gold for
// a rewarded advertisement or a ticket, with the offer counted per opening.

#include "game/screens/upgrades/UiCharUpgradeView.h"
#include "game/ui_framework/UiPresenter.h"

namespace engine {
class IPreferences;
}

namespace game {

class GameConfig;
class IAdController;
class IBuildingCharacterUpgradeAddedReactiveSystem;
class ICharactersController;
class ICurrencyController;
class IRwUiOfferProvider;
class IUpgradeSequenceController;
enum class EUiOfferAction : int32_t;

class UiCharUpgradeViewPresenter final : public UiPresenter<UiCharUpgradeView> {
public:
    static constexpr const char *kLogOwner = "UiCharUpgradeViewPresenter";
    static constexpr const char *AdPlacement = "ad_rewarded_upgrades_addgold";

    UiCharUpgradeViewPresenter(GameConfig &gameConfig, IAdController &adController,
                               IBuildingCharacterUpgradeAddedReactiveSystem &zoneSystem,
                               ICharactersController &charactersController,
                               IUpgradeSequenceController &upgradeSequenceController,
                               ICurrencyController &currencyController, IRwUiOfferProvider &rwUiOfferProvider,
                               engine::IPreferences &preferences);

    void Initialize() override;

    // Refreshes every row and the reward buttons; an opening by the player
    // (not a balance change) counts the offer.
    void Open(bool updateFromCurrencyChange);
    void Upgrade(UiCharUpgradeItemView &item);
    void ShowAdReward();
    void ShowRewardTicket();

private:
    void BuildRows();
    void WriteCaptions();
    void RefreshRow(UiCharUpgradeItemView &item);
    void ShowExtraGold();
    // The extra gold for the player's level now; none without a currency.
    CurrencyAmountPtr ExtraGold();
    void SendClickThrough(EUiOfferAction action);
    // The extra gold's setting: its currency and base amount; none without the ads settings.
    const CurrencyAmountPtr *BaseExtraGold() const;

    GameConfig &_gameConfig;
    IAdController &_adController;
    IBuildingCharacterUpgradeAddedReactiveSystem &_zoneSystem;
    ICharactersController &_charactersController;
    IUpgradeSequenceController &_upgradeSequenceController;
    ICurrencyController &_currencyController;
    IRwUiOfferProvider &_rwUiOfferProvider;
    engine::IPreferences &_preferences;

    bool _hasInit = false; // the rows are built once, from the leader of the first opening
};

} // namespace game
