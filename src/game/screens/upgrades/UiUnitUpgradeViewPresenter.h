#pragma once
// The unit-upgrade building's panel: one row per built barracks it names,
// replacing the barracks' unit with the next, stronger type for a price.
// The extra gold it shows is worked out once and never granted here.

#include "game/screens/UiUnitUpgradeView.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class AdConfig;
class IBuildingsProvider;
class ICurrencyController;
class ILocalizationProvider;
class IRwUiOfferProvider;
class IUnitUpgradeAddedReactiveSystem;
class IUpgradeSequenceController;

class UiUnitUpgradeViewPresenter : public UiPresenter<UiUnitUpgradeView> {
public:
    static constexpr const char *kLogOwner = "UiUnitUpgradeViewPresenter";

    UiUnitUpgradeViewPresenter(const AdConfig &adConfig, IUnitUpgradeAddedReactiveSystem &zones,
                               IBuildingsProvider &buildingsProvider, ICurrencyController &currencyController,
                               IRwUiOfferProvider &offerProvider, IUpgradeSequenceController &upgradeSequence,
                               ILocalizationProvider &localizationProvider);

    void Initialize() override;
    void Dispose() override;

    void Open();
    void Upgrade(UiUnitUpgradeItemView &row);

private:
    void ShowExtraGold();
    void AddRow(OcProductionCharacter &barracks);
    void Refresh(UiUnitUpgradeItemView &row);
    void RefreshAll();

    const AdConfig &_adConfig;
    IUnitUpgradeAddedReactiveSystem &_zones;
    IBuildingsProvider &_buildingsProvider;
    ICurrencyController &_currencyController;
    IRwUiOfferProvider &_offerProvider;
    IUpgradeSequenceController &_upgradeSequence;
    ILocalizationProvider &_localizationProvider;
};

} // namespace game
