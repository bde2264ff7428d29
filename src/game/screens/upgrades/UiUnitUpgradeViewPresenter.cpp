/*
 * Connects zone events, currency changes and row clicks to the unit-upgrade panel. Initialize
 * hides the panel, fills in the extra gold and subscribes; once the zone's fade-in ends, Open
 * rebuilds the rows, with AddRow tying each to a barracks and Refresh writing its numbers. A click
 * leads to Upgrade, which advances the barracks, spends the price and refreshes that row, while a
 * currency change refreshes the rows of a shown panel. Level and price are read from the linked
 * barracks each time, so the presenter keeps no copy of them.
 */
#include "game/screens/upgrades/UiUnitUpgradeViewPresenter.h"

#include "game/battle/barracks/BarracksRules.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProductionCharacter.h"
#include "game/buildings/components/OcUnitUpgrade.h"
#include "game/buildings/upgrades/IUnitUpgradeAddedReactiveSystem.h"
#include "game/buildings/upgrades/IUpgradeSequenceController.h"
#include "game/characters/CharacterData.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/AdConfig.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/save/SavedRecords.h"
#include "game/monetisation/IRwUiOfferProvider.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/upgrades/ZonePanel.h"
#include "game/ui_framework/ExtensionsUi.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {
namespace {

// A null reference is skipped, as in the helpers below, so an element may be left unassigned in
// the view.
void Switch(const engine::ObjectRef<engine::SceneObject> &object, bool value) {
    if (engine::SceneObject *target = object.Get())
        target->SetActive(value);
}

void Write(const engine::ObjectRef<engine::Text> &text, const std::string &value) {
    if (engine::Text *target = text.Get())
        target->SetText(value);
}

// Toggles the object that carries the text and leaves its string alone.
void ShowText(const engine::ObjectRef<engine::Text> &text, bool value) {
    if (engine::Text *target = text.Get())
        target->GameObject().SetActive(value);
}

void SetInteractable(const engine::ObjectRef<engine::Button> &button, bool value) {
    if (engine::Button *target = button.Get())
        target->interactable = value;
}

// Icon and short amount; no icon and "0" without an amount.
void WriteAmount(UiCurrencyView *view, const CurrencyData *currency, const std::string &amount) {
    if (view == nullptr)
        return;
    // The sprite is assigned even when it is null, so a label written earlier does not keep its
    // old icon.
    if (engine::Image *icon = view->icon.Get())
        icon->sprite = currency != nullptr ? currency->Icon() : nullptr;
    if (engine::Text *text = view->textAmount.Get())
        text->SetText(amount);
}

// Gives 0 both for a barracks without a scene object and for one without a BuildingView, so Open
// treats these like a building at level 0 and makes no row.
int32_t LevelOf(const OcProductionCharacter &barracks) {
    const BuildingView *building =
        barracks.HasGameObject() ? barracks.GameObject().GetComponent<BuildingView>() : nullptr;
    return building != nullptr ? building->Level() : 0;
}

} // namespace

UiUnitUpgradeViewPresenter::UiUnitUpgradeViewPresenter(const AdConfig &adConfig, IUnitUpgradeAddedReactiveSystem &zones,
                                                       IBuildingsProvider &buildingsProvider,
                                                       ICurrencyController &currencyController,
                                                       IRwUiOfferProvider &offerProvider,
                                                       IUpgradeSequenceController &upgradeSequence,
                                                       ILocalizationProvider &localizationProvider)
    : _adConfig(adConfig), _zones(zones), _buildingsProvider(buildingsProvider),
      _currencyController(currencyController), _offerProvider(offerProvider), _upgradeSequence(upgradeSequence),
      _localizationProvider(localizationProvider) {}

void UiUnitUpgradeViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiUnitUpgradeView *view = View();
    if (view == nullptr)
        return;
    // Hidden before the subscriptions are made, so the panel starts closed however the scene was
    // saved.
    view->GameObject().SetActive(false);
    ShowExtraGold();
    // The entity passed by the zone is ignored because Open asks the buildings provider for the
    // building itself. With AfterFade the rows are built only when the panel is fully shown.
    FollowZone(
        *this, *view, Disposables, _zones.OnActivateZone(), _zones.OnDeactivateZone(),
        {&view->buttonClose, &view->buttonCloseBack}, [this](GameEntity *) { Open(); }, ZoneOpen::AfterFade);
    // The currency's name is ignored and all rows are refreshed, since rows may be priced in
    // different currencies. A hidden panel can skip this because Open builds its rows anew.
    Disposables.Add(_currencyController.OnCurrencyChange().Subscribe([this](const std::string &) {
        if (IsShow())
            RefreshAll();
    }));
}

void UiUnitUpgradeViewPresenter::Dispose() {
    // The tween is stopped before the base class is disposed: the callback that FollowZone hands
    // to the fade leads back into this presenter and must not run after it is gone.
    if (UiUnitUpgradeView *view = View())
        view->Tween.Kill();
    UiPresenter::Dispose();
}

void UiUnitUpgradeViewPresenter::ShowExtraGold() {
    // Uses View() without a test, so it may only be called after Initialize has found the view.
    UiCurrencyView *reward = View()->reward.Get();
    const CurrencyAmountPtr &gold = _adConfig.RewardUpgradesUnitAddGold();
    if (gold == nullptr || !gold->IsValid()) {
        WriteAmount(reward, nullptr, "0");
        engine::Log::Error("", "adConfig.RewardUpgradesUnitAddGold is not valid");
        return;
    }
    const int32_t amount =
        _offerProvider.GetSmartRewardAmountByPlayerLevel(static_cast<float>(gold->Amount()), gold->Id());
    WriteAmount(reward, gold->Currency(), ExtensionsUi::FormatNumber(amount));
}

void UiUnitUpgradeViewPresenter::Open() {
    CollectionUnitUpgradeItem *rows = View() != nullptr ? View()->collectionUnitUpgrade.Get() : nullptr;
    if (rows == nullptr)
        return;
    // Clearing comes before the building is looked up, so a failed lookup leaves an empty panel
    // instead of the rows of the previous opening, and a repeated opening does not double them.
    rows->Clear();
    GameEntity *building = _buildingsProvider.GetUnitUpgradeEntity();
    const OcUnitUpgrade *unitUpgrade =
        building != nullptr && building->hasUnitUpgrade() ? building->unitUpgrade().Data.Get() : nullptr;
    if (unitUpgrade == nullptr) {
        engine::Log::Error(kLogOwner, "error UnitUpgrade building not set");
        return;
    }
    for (const engine::ObjectRef<OcProductionCharacter> &barracks : unitUpgrade->ProductionCharacters()) {
        if (OcProductionCharacter *target = barracks.Get(); target != nullptr && LevelOf(*target) > 0)
            AddRow(*target);
    }
}

void UiUnitUpgradeViewPresenter::AddRow(OcProductionCharacter &barracks) {
    UiUnitUpgradeItemView *row = View()->collectionUnitUpgrade->AddItem();
    if (row == nullptr)
        return;
    // This link is the row's only tie to its barracks; Refresh and Upgrade both start from it and
    // do nothing when it is null.
    row->OcProductionCharacter = &barracks;
    // The caption comes from the first type in the list, not the current one, so it stays the same
    // as the unit advances. An empty list leaves the caption unwritten.
    const std::vector<const engine::Template *> &units = barracks.Characters();
    if (const CharacterData *first = units.empty() ? nullptr : barracks::TemplateData(units.front()))
        Write(row->textCaption, _localizationProvider.Get(first->GetCaptionTemplateLocalize(), {}));
    const CharacterData *current = barracks::TemplateData(barracks.Character());
    if (engine::Image *icon = row->icon.Get())
        icon->sprite = current != nullptr ? current->Icon() : nullptr;
    if (engine::Button *button = row->buttonUpgrade.Get()) {
        // The handler holds the row by reference object because Clear can remove the row while the
        // subscription still exists; a click then finds null and is dropped. The button's state is
        // read at the moment of the click.
        engine::ObjectRef<UiUnitUpgradeItemView> ref(*row);
        Disposables.Add(button->OnClick().Subscribe([this, ref] {
            UiUnitUpgradeItemView *target = ref.Get();
            if (target != nullptr && target->buttonUpgrade && target->buttonUpgrade->IsInteractable())
                Upgrade(*target);
        }));
    }
    Refresh(*row);
}

void UiUnitUpgradeViewPresenter::Refresh(UiUnitUpgradeItemView &row) {
    const OcProductionCharacter *barracks = row.OcProductionCharacter.Get();
    if (barracks == nullptr)
        return;
    // The level is a zero-based index into Characters(). With three types, levels 0 and 1 can be
    // upgraded and level 2 is the top. An empty list gives a count of 0 and also lands at the top,
    // so the lookup of level + 1 further down stays within the list.
    const int32_t level = barracks->UpgradeUnitsLevel();
    const auto count = static_cast<int32_t>(barracks->Characters().size());
    const bool atTop = level >= count - 1;
    Switch(row.maxLevel, atTop);
    for (const auto *text : {&row.textStatCaption, &row.textStatOld, &row.textStatNew, &row.textStatCaptionSecond,
                             &row.textStatOldSecond, &row.textStatNewSecond})
        ShowText(*text, !atTop);
    Switch(row.arrow, !atTop);
    Switch(row.arrowSecond, !atTop);
    if (atTop) {
        Write(row.textLevelNumber, std::to_string(level));
        SetInteractable(row.buttonUpgrade, false);
        return;
    }
    Write(row.textLevelNumber, std::to_string(level + 1));
    const CharacterData *current = barracks::TemplateData(barracks->Character());
    const CharacterData *next = barracks::TemplateData(barracks->Characters()[static_cast<size_t>(level) + 1]);
    // A type without character data gives an empty string, which blanks the stat instead of
    // leaving an old number.
    const auto stat = [](const CharacterData *data, EUpgradeSequenceType type) {
        return data != nullptr ? data->GetValueFormat(type) : std::string();
    };
    Write(row.textStatCaption, UpgradeSequenceTypeName(EUpgradeSequenceType::Health));
    Write(row.textStatOld, stat(current, EUpgradeSequenceType::Health));
    Write(row.textStatNew, stat(next, EUpgradeSequenceType::Health));
    Write(row.textStatCaptionSecond, UpgradeSequenceTypeName(EUpgradeSequenceType::Damage));
    Write(row.textStatOldSecond, stat(current, EUpgradeSequenceType::Damage));
    Write(row.textStatNewSecond, stat(next, EUpgradeSequenceType::Damage));

    // The price belongs to the current type: it is what leaving that type costs, not what the next
    // one lists.
    const CurrencyAmountPtr price = current != nullptr ? current->PriceUpgrade() : nullptr;
    if (price == nullptr || !price->IsValid()) {
        engine::Log::Error("", "price upgrade in not valid " + (current != nullptr ? current->Id() : std::string()));
        SetInteractable(row.buttonUpgrade, false);
        return;
    }
    WriteAmount(row.currencyView.Get(), price->Currency(), ExtensionsUi::FormatNumber(price->Amount()));
    // Whether the button works depends on the balance at this moment, which is why a currency
    // change has to run Refresh again.
    SetInteractable(row.buttonUpgrade, _currencyController.HasCurrency(*price));
}

void UiUnitUpgradeViewPresenter::RefreshAll() {
    if (CollectionUnitUpgradeItem *rows = View()->collectionUnitUpgrade.Get())
        for (UiUnitUpgradeItemView *row : rows->GetItems())
            Refresh(*row);
}

void UiUnitUpgradeViewPresenter::Upgrade(UiUnitUpgradeItemView &row) {
    OcProductionCharacter *barracks = row.OcProductionCharacter.Get();
    const CharacterData *current = barracks != nullptr ? barracks::TemplateData(barracks->Character()) : nullptr;
    // The price is fetched before UpgradeUnits because that call moves the barracks to its next
    // type, whose own price is the one for the following step.
    const CurrencyAmountPtr price = current != nullptr ? current->PriceUpgrade() : nullptr;
    if (price == nullptr || !price->IsValid())
        return;
    _upgradeSequence.UpgradeUnits(*barracks);
    _currencyController.SpendCurrency(price, true);
    // Refreshes the row directly, so its new level and price do not depend on a currency event
    // arriving.
    Refresh(row);
}

} // namespace game
