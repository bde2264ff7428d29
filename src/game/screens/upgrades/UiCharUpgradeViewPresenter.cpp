/*
 * Runs the leader's upgrade panel from entering the zone to buying a step. Zone activation leads
 * to Open(false), which builds the rows on first use and then refreshes each from the leader's
 * recorded levels; a balance change leads to Open(true) while the panel is shown. BuildRows gives
 * a row its sequence and leader, RefreshRow its next price, and Upgrade spends exactly that stored
 * price, so a row must be refreshed before it can be bought. The extra gold is worked out anew for
 * display, for the advertisement and for the ticket.
 */
#include "game/screens/upgrades/UiCharUpgradeViewPresenter.h"

#include "game/buildings/upgrades/IBuildingCharacterUpgradeAddedReactiveSystem.h"
#include "game/buildings/upgrades/IUpgradeSequenceController.h"
#include "game/buildings/upgrades/UpgradeSequence.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/save/SavedRecords.h"
#include "game/monetisation/AnalyticsCounters.h"
#include "game/monetisation/IAdController.h"
#include "game/monetisation/IRwUiOfferProvider.h"
#include "game/screens/common/ButtonRewardSmart.h"
#include "game/screens/common/EUiOfferAction.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/upgrades/ZonePanel.h"
#include "game/ui_framework/ExtensionsUi.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {
namespace {

constexpr const char *kPlaceClose = "ad_interstitial_ui_upgrade_close";

void WriteText(const engine::ObjectRef<engine::Text> &text, const std::string &value) {
    if (engine::Text *target = text.Get())
        target->SetText(value);
}

void Switch(engine::SceneObject *object, bool value) {
    if (object != nullptr)
        object->SetActive(value);
}

// A missing currency leaves the icon as it was, but the amount is still written.
void WriteAmount(UiCurrencyView *view, const CurrencyAmount &amount) {
    if (view == nullptr)
        return;
    if (engine::Image *icon = view->icon.Get(); icon != nullptr && amount.Currency() != nullptr)
        icon->sprite = amount.Currency()->Icon();
    if (engine::Text *text = view->textAmount.Get())
        text->SetText(ExtensionsUi::FormatNumber(amount.Amount()));
}

// Only the exact format "#.#" gives one decimal; any other format, an empty one included, gives a
// whole number.
std::string FormatStat(float value, const std::string &format) {
    return format == "#.#" ? ExtensionsUi::FormatOneDecimal(value) : ExtensionsUi::FormatWhole(value);
}

} // namespace

UiCharUpgradeViewPresenter::UiCharUpgradeViewPresenter(
    GameConfig &gameConfig, IAdController &adController, IBuildingCharacterUpgradeAddedReactiveSystem &zoneSystem,
    ICharactersController &charactersController, IUpgradeSequenceController &upgradeSequenceController,
    ICurrencyController &currencyController, IRwUiOfferProvider &rwUiOfferProvider, engine::IPreferences &preferences)
    : _gameConfig(gameConfig), _adController(adController), _zoneSystem(zoneSystem),
      _charactersController(charactersController), _upgradeSequenceController(upgradeSequenceController),
      _currencyController(currencyController), _rwUiOfferProvider(rwUiOfferProvider), _preferences(preferences) {}

void UiCharUpgradeViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiCharUpgradeView *view = View();
    // Without a view nothing is subscribed, which is why the handlers registered below may use
    // View() without checking it.
    if (view == nullptr)
        return;
    // Hidden before OnHide is subscribed further down, so this first hiding cannot ask for a
    // closing interstitial.
    view->GameObject().SetActive(false);
    FollowZone(*this, *view, Disposables, _zoneSystem.OnActivateZone(), _zoneSystem.OnDeactivateZone(),
               {&view->buttonClose, &view->buttonCloseBack}, [this](GameEntity *) { Open(false); });
    // The currency id is ignored because any balance may decide whether a step is affordable.
    // Passing true keeps this refresh from counting as a new offer.
    Disposables.Add(_currencyController.OnCurrencyChange().Subscribe([this](const std::string &) {
        if (View()->IsShow())
            Open(true);
    }));
    if (ButtonRewardSmart *reward = view->buttonReward.Get())
        Disposables.Add(reward->OnRewardClick(AdPlacement, [this] { ShowAdReward(); }));
    if (engine::Button *tickets = view->buttonTickets.Get())
        Disposables.Add(tickets->OnClick().Subscribe([this] { ShowRewardTicket(); }));
    Disposables.Add(
        view->OnHide().Subscribe([this](UiView *) { _signalBus->Fire(SignalShowInterstitial{kPlaceClose}); }));
    // The rewarded offer is reported only to players without tickets, since ticket holders get the
    // ticket button in place of the advertisement.
    Disposables.Add(view->OnShow().Subscribe([this](UiView *) {
        if (_currencyController.GetTicketCurrencyAmount() <= 0)
            _signalBus->Fire(SignalAnalyticsCustomSend{"rewarded_offer", EventData{{"place", AdPlacement}}});
    }));
}

// Makes one row per usable sequence, in the order of the leader's list. Only what stays fixed is
// set here: sequence, leader, icon and click handler. Levels, values and prices are left to
// RefreshRow.
void UiCharUpgradeViewPresenter::BuildRows() {
    _hasInit = true;
    CollectionCharUpgradeItem *rows = View()->collectionCharUpgradeItem.Get();
    if (rows == nullptr)
        return;
    rows->Clear();
    CharacterView *leader = _charactersController.PlayerMain();
    const CharacterData *data = leader != nullptr ? leader->CharacterData() : nullptr;
    if (data == nullptr || data->UpgradeSequenceList().empty())
        return;
    for (const UpgradeSequence *sequence : data->UpgradeSequenceList()) {
        UiCharUpgradeItemView *row = sequence != nullptr ? rows->AddItem() : nullptr;
        if (row == nullptr)
            continue;
        row->upgradeSequence = sequence;
        row->characterView = engine::ObjectRef<CharacterView>(*leader);
        if (engine::Image *icon = row->icon.Get())
            icon->sprite = sequence->Icon();
        if (engine::Button *button = row->buttonUpgrade.Get()) {
            // The handler holds a reference instead of the raw row pointer, so a click arriving
            // after the row is gone does nothing. It also checks that the button is still
            // interactable, because RefreshRow turns that off when the price cannot be paid.
            engine::ObjectRef<UiCharUpgradeItemView> ref(*row);
            Disposables.Add(button->OnClick().Subscribe([this, ref] {
                if (ref && ref->buttonUpgrade && ref->buttonUpgrade->IsInteractable())
                    Upgrade(*ref.Get());
            }));
        }
    }
    // Captions need the rows to exist, so they are written after the loop. The language
    // subscription sits here because this method runs once; from Open it would be added again on
    // each opening.
    WriteCaptions();
    Disposables.Add(_localization->OnChangeLanguage().Subscribe([this](const std::string &) { WriteCaptions(); }));
}

void UiCharUpgradeViewPresenter::WriteCaptions() {
    CollectionCharUpgradeItem *rows = View() != nullptr ? View()->collectionCharUpgradeItem.Get() : nullptr;
    if (rows == nullptr)
        return;
    for (UiCharUpgradeItemView *row : rows->GetItems()) {
        if (row->upgradeSequence != nullptr)
            WriteText(row->textCaption, _localization->Get(row->upgradeSequence->GetCaptionTemplateLocalize(), {}));
    }
}

void UiCharUpgradeViewPresenter::Open(bool updateFromCurrencyChange) {
    UiCharUpgradeView *view = View();
    if (view == nullptr)
        return;
    // Built on the first opening and not in Initialize, because the rows depend on the leader the
    // characters controller returns at that moment.
    if (!_hasInit)
        BuildRows();
    if (CollectionCharUpgradeItem *rows = view->collectionCharUpgradeItem.Get()) {
        for (UiCharUpgradeItemView *row : rows->GetItems())
            RefreshRow(*row);
    }
    ShowExtraGold();
    // Exactly one of the two reward buttons is active: with a ticket in hand the ticket button
    // replaces the advertisement.
    const bool hasTickets = _currencyController.HasTickets();
    if (ButtonRewardSmart *reward = view->buttonReward.Get())
        reward->GameObject().SetActive(!hasTickets);
    if (engine::Button *tickets = view->buttonTickets.Get())
        tickets->GameObject().SetActive(hasTickets);
    // Ticket holders see no advertisement offer, and a balance change is no opening, so neither is
    // counted.
    if (hasTickets || updateFromCurrencyChange)
        return;
    // The counter goes up before the events are sent, because SendClickThrough reads it back: show
    // and click both carry the number of this opening.
    AnalyticsCounters::IncrementAdShowCount(_preferences, AdPlacement);
    SendClickThrough(EUiOfferAction::show);
    SendClickThrough(EUiOfferAction::click);
}

// Matches the row's sequence to the leader's record by type, then looks up the step that follows
// the recorded level. A row without a sequence or character data keeps what it shows.
void UiCharUpgradeViewPresenter::RefreshRow(UiCharUpgradeItemView &row) {
    CharacterView *leader = row.characterView.Get();
    const CharacterData *data = leader != nullptr ? leader->CharacterData() : nullptr;
    if (row.upgradeSequence == nullptr || data == nullptr)
        return;
    const EUpgradeSequenceType type = row.upgradeSequence->Type();
    const auto &records = leader->UpgradeSequenceDtoList();
    const UpgradeSequenceDto *record = nullptr;
    if (records != nullptr) {
        // The first record of the type wins; the list itself may be null, in which case no record
        // is found.
        for (const auto &entry : *records) {
            if (entry != nullptr && entry->Type == type) {
                record = entry.get();
                break;
            }
        }
    }
    // The level is unknown without a record, so the row is left as it is and its button state is
    // not touched.
    if (record == nullptr) {
        engine::Log::ErrorF(kLogOwner,
                            "error currentUpgradeSequenceDto is null for type = {0}; char id = {1}; "
                            "character.UpgradeSequenceDtoList count = {2}",
                            UpgradeSequenceTypeName(type), data->Id(), records != nullptr ? records->size() : 0u);
        return;
    }
    // Recorded levels start at zero and shown ones at one: a record at level 0 reads "1".
    WriteText(row.textLevelNumber, std::to_string(record->Level + 1));
    const UpgradeSequenceItem *next =
        _upgradeSequenceController.GetUpgradeSequenceItemByLevel(data->UpgradeSequenceList(), type, record->Level);
    // No item for the recorded level means there is no further step: stats and button give way to
    // the maximum-level marker. Returning here also keeps next from being dereferenced below.
    if (next == nullptr) {
        Switch(row.statsRoot.Get(), false);
        if (engine::Button *button = row.buttonUpgrade.Get())
            button->GameObject().SetActive(false);
        Switch(row.maxLevel.Get(), true);
        return;
    }
    if (next->price != nullptr)
        WriteAmount(row.currencyView.Get(), *next->price);
    // GetValue is called for the format it writes into its second argument; its result is not
    // needed. The same format serves both values, so old and new are shown with equal precision.
    std::string format;
    data->GetValue(type, format);
    WriteText(row.textStatOld, FormatStat(_upgradeSequenceController.GetCurrentApplyValue(*record, *data), format));
    WriteText(row.textStatNew,
              FormatStat(_upgradeSequenceController.GetApplyValue(type, record->Level, *data), format));
    // Stored so that Upgrade charges the price the row was last refreshed with. A step without a
    // price cannot be bought: the null check keeps its button off.
    row.price = next->price;
    if (engine::Button *button = row.buttonUpgrade.Get())
        button->interactable = row.price != nullptr && _currencyController.HasCurrency(*row.price);
}

// Absence has two levels here: the pointer is null without the ads settings, and the amount it
// points to may itself be null. Callers check both.
const CurrencyAmountPtr *UiCharUpgradeViewPresenter::BaseExtraGold() const {
    const AdConfig *ads = _gameConfig.GetAdConfigData();
    return ads != nullptr ? &ads->RewardUpgradesAddGold() : nullptr;
}

// Scales the configured base amount for the player and returns a new object, so the setting stays
// unchanged. Nothing is cached: a later call may give a different amount than the one last
// displayed.
CurrencyAmountPtr UiCharUpgradeViewPresenter::ExtraGold() {
    const CurrencyAmountPtr *setting = BaseExtraGold();
    const CurrencyAmountPtr base = setting != nullptr ? *setting : nullptr;
    if (base == nullptr || base->Currency() == nullptr)
        return nullptr;
    const int32_t amount = _rwUiOfferProvider.GetSmartRewardAmountByPlayerLevel(static_cast<float>(base->Amount()),
                                                                                base->Currency()->Id());
    return std::make_shared<CurrencyAmount>(base->Currency(), amount);
}

void UiCharUpgradeViewPresenter::ShowExtraGold() {
    UiCharUpgradeView &view = *View();
    if (CurrencyAmountPtr gold = ExtraGold()) {
        WriteAmount(view.currencyView.Get(), *gold);
        WriteAmount(view.currencyViewTickets.Get(), *gold);
        return;
    }
    // With no valid setting the counter loses its icon and reads 0, so an earlier offer does not
    // stay on screen.
    if (UiCurrencyView *counter = view.currencyView.Get()) {
        if (engine::Image *icon = counter->icon.Get())
            icon->sprite = nullptr;
        if (engine::Text *amount = counter->textAmount.Get())
            amount->SetText("0");
    }
    engine::Log::Error(kLogOwner, "adConfig.RewardUpgradesAddGold is not valid");
}

// Pays first and levels up second. The payment must also come before the refresh, which replaces
// row.price with the price of the following step.
void UiCharUpgradeViewPresenter::Upgrade(UiCharUpgradeItemView &row) {
    CharacterView *leader = row.characterView.Get();
    if (leader == nullptr || row.upgradeSequence == nullptr || row.price == nullptr)
        return;
    _currencyController.SpendCurrency(row.price, true);
    _upgradeSequenceController.UpgradeCharacter(*leader, row.upgradeSequence->Type());
    // Every row is refreshed, not just the bought one, because the lower balance may have made the
    // other steps unaffordable.
    if (CollectionCharUpgradeItem *rows = View()->collectionCharUpgradeItem.Get()) {
        for (UiCharUpgradeItemView *each : rows->GetItems())
            RefreshRow(*each);
    }
}

// The claim is reported for each click, even when no advertisement is available and the method
// stops there. Income is reported only from the callback, after a successful showing.
void UiCharUpgradeViewPresenter::ShowAdReward() {
    SendClickThrough(EUiOfferAction::claim);
    if (!_adController.IsRewardedAvailable(AdPlacement))
        return;
    _adController.ShowRewarded(AdPlacement, [this](bool success) {
        if (success) {
            if (CurrencyAmountPtr gold = ExtraGold())
                _currencyController.AddCurrency(gold, true, false, false);
            SendClickThrough(EUiOfferAction::income);
        }
        // Runs after a failed showing too, so rows and reward buttons match the balance and
        // tickets at that time.
        Open(false);
    });
}

// Adds no currency itself: the signal carries the placement and the amount, which is null when the
// setting is invalid.
void UiCharUpgradeViewPresenter::ShowRewardTicket() {
    _signalBus->Fire(SignalShowRewarded{AdPlacement, ExtraGold()});
    Open(false);
}

void UiCharUpgradeViewPresenter::SendClickThrough(EUiOfferAction action) {
    // The place joins the currency id and the placement, so an id of "gold" gives
    // "gold_ad_rewarded_upgrades_addgold". The setting is read directly because only its currency
    // is needed, not the scaled amount.
    const CurrencyAmountPtr *setting = BaseExtraGold();
    const CurrencyAmountPtr base = setting != nullptr ? *setting : nullptr;
    const std::string currency = base != nullptr && base->Currency() != nullptr ? base->Currency()->Id() : "";
    _signalBus->Fire(SignalAnalyticsCustomSend{
        "custom_ctr", EventData{{"count", AnalyticsCounters::GetAdShowCount(_preferences, AdPlacement)},
                                {"place", currency + "_" + AdPlacement},
                                {"action_type", ToString(action)}}});
}

} // namespace game
