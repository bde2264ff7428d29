/*
 * Keeps the player's balance of each defined currency and passes every change on to observers,
 * analytics and the saved game. A change resolves the amount's definition by id, alters the live
 * balance table, notifies, then links that table into the saved game and asks for a save. Until
 * SetLoadedData supplies a saved game, balances still change but are not saved. The same saved
 * game also holds stock piles per building and pending credits, which Tick pays out once they are
 * older than the timeout. Analytics are gathered per currency and sent when the kind of movement
 * changes, or on pause and quit.
 */
#include "game/config/currencies/CurrencyController.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/StockZone.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/Placeholders.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/SavedCounter.h"
#include "game/core/services/IApplicationState.h"
#include "game/core/services/ITimeProvider.h"
#include "game/core/signals/AppSignals.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/kernel/Log.h"
#include "engine/signals/SignalBus.h"

#include <cmath>
#include <limits>

namespace game {
namespace {

constexpr const char *kOwner = "CurrencyController";

// Balances wrap as 32-bit on overflow rather than being undefined; a credit
// stops at the largest balance instead (see AddCurrency).
int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
// Shares the wrapping rule of WrapAdd; subtracting negative units raises the balance.
int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// floor(units × rate) in single precision; the float product decides the
// result (10 × 0.7f is exactly 7.0f, where a double product gives 6.99...).
int32_t ConvertedUnits(int32_t units, float rate) {
    // 15 units at 0.5f give 7.5 and so 7, while -15 units give -7.5 and so -8, because floor
    // rounds towards minus infinity.
    const float product = static_cast<float>(units) * rate;
    const float floored = std::floor(product);
    // NaN must be caught before the range tests: it fails both comparisons and would reach the
    // cast, which is undefined for it.
    if (std::isnan(floored))
        return 0;
    // The bound is 2^31 because the largest int32_t, 2147483647, has no exact float. The lower
    // bound does have one, so the test below is strict and lets -2147483648 through to the cast.
    if (floored >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (floored < -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(floored);
}

// Price and reward lists may hold null entries, or amounts that carry only an id; neither can be
// booked.
bool IsUsable(const CurrencyAmountPtr &amount) {
    return amount != nullptr && amount->IsValid();
}

// The price list of the upgrade step stored for `level`, or null.
const std::vector<CurrencyAmountPtr> *FindUpgradePrices(const UpgradeBuildingData &data, int32_t level) {
    // HasDataForLevel fills `step`, which is read only when it returns true. The result points
    // into `data` and is not a copy.
    const UpgradeBuilding *step = nullptr;
    return data.HasDataForLevel(level, step) ? &step->UpgradePrices() : nullptr;
}

} // namespace

CurrencyController::CurrencyController(engine::SignalBus &signalBus, ITimeProvider &timeProvider,
                                       PoolController &poolController, ILootAnimationFactory &lootAnimationFactory,
                                       IApplicationState &applicationState, ILocalizationProvider &localizationProvider,
                                       GameConfig &gameConfig)
    : _signalBus(signalBus), _timeProvider(timeProvider), _poolController(poolController),
      _lootAnimationFactory(lootAnimationFactory), _applicationState(applicationState),
      _localizationProvider(localizationProvider), _currencies(NewTable<std::string, int32_t>()) {
    // Each definition gets a balance together with its entry, so an id found in _definitions can
    // be looked up in _currencies without a null check. The start values stand until a saved game
    // replaces them.
    for (const game::CurrencyData *currency : gameConfig.CurrencyDataInLoadOrder()) {
        _definitions.Set(currency->Id(), currency);
        _currencies->Set(currency->Id(), currency->StartValue());
    }
    // An open analytics group is otherwise sent only when a different movement follows it, so the
    // last one would be lost when the application stops.
    _applicationState.OnApplicationQuit().Subscribe([this] { FlushAnalytics(); }).AddTo(_disposables);
    _applicationState.OnApplicationPause()
        .Subscribe([this](bool paused) {
            // The signal also comes with false on resuming, when there is nothing to flush.
            if (paused)
                FlushAnalytics();
        })
        .AddTo(_disposables);
}

CurrencyController::~CurrencyController() {
    DisposeFlights();
}

// --- Balance changes ---

void CurrencyController::AddCurrency(const CurrencyAmountPtr &amount, bool playSound, bool skipConverted,
                                     bool skipSendAnalytics) {
    // Zero units end here, before any conversion, with no signal and no save.
    if (!IsUsable(amount) || amount->Amount() == 0)
        return;
    // From here on `credit` is what counts: after a conversion its currency, units and guid differ
    // from those of `amount`.
    CurrencyAmountPtr credit = skipConverted ? amount : GetConverted(amount);
    const game::CurrencyData *currency = ResolveKnown(*credit, "AddCurrency");
    if (currency == nullptr)
        return;
    int32_t *balance = FindBalance(currency->Id());
    const int32_t units = credit->Amount();
    if (units > 0 && !skipSendAnalytics)
        RecordMovement(currency->Id(), EResourceMovementType::income, units, *balance);
    // A full purse must not wrap round to a debt: a credit stops at the top.
    if (units > 0)
        RaiseSavedCounter(*balance, units, currency->Id());
    else
        *balance = WrapAdd(*balance, units);
    // Observers run after the balance has changed, so they read the new value. The add signal
    // carries the converted credit, not the amount that was passed in.
    _onCurrencyChange.OnNext(currency->Id());
    _onCurrencyAdd.OnNext(credit);
    if (playSound)
        PlaySound(*currency);
    LinkBalancesAndSave("AddCurrency");
}

// Takes the units without asking whether the balance covers them, so the balance can fall below
// zero; HasCurrency is the test to make first. No conversion is applied. Unlike a credit, a spend
// of zero units still notifies and saves, though it leaves no analytics.
void CurrencyController::SpendCurrency(const CurrencyAmountPtr &amount, bool playSound) {
    if (!IsUsable(amount))
        return;
    const game::CurrencyData *currency = ResolveKnown(*amount, "SpendCurrency");
    if (currency == nullptr)
        return;
    int32_t *balance = FindBalance(currency->Id());
    const int32_t units = amount->Amount();
    if (units > 0)
        RecordMovement(currency->Id(), EResourceMovementType::outcome, units, *balance);
    *balance = WrapSub(*balance, units);
    _onCurrencyChange.OnNext(currency->Id());
    _onCurrencySpend.OnNext(amount);
    if (playSound)
        PlaySound(*currency);
    LinkBalancesAndSave("SpendCurrency");
}

void CurrencyController::SpendCurrencies(const std::vector<CurrencyAmountPtr> &amounts, bool playSound) {
    // A copy: an observer may refill the caller's list while it is spent.
    const std::vector<CurrencyAmountPtr> list = amounts;
    // Each amount is spent on its own, with its own signals and save request.
    for (const CurrencyAmountPtr &amount : list) {
        if (IsUsable(amount))
            SpendCurrency(amount, playSound);
    }
}

// Overwrites the balance instead of moving it: there is no conversion, sound, analytics record or
// add or spend signal, only the change signal.
void CurrencyController::SetCurrency(const CurrencyAmountPtr &amount) {
    if (!IsUsable(amount))
        return;
    const game::CurrencyData *currency = ResolveKnown(*amount, "SetCurrency");
    if (currency == nullptr)
        return;
    *FindBalance(currency->Id()) = amount->Amount();
    // The table is linked before observers are told, so one that reads the saved game already
    // finds the new balance.
    if (_gameData != nullptr)
        _gameData->Currencies = _currencies;
    _onCurrencyChange.OnNext(currency->Id());
    if (_gameData == nullptr) {
        engine::Log::Warning(kOwner, "SetCurrency before the saved game is applied; not saved");
        return;
    }
    RequestSave();
}

void CurrencyController::PlaySound(const game::CurrencyData &currency) {
    _signalBus.Fire(SignalPlaySoundFx{currency.SoundGetCurrency()});
}

// `operation` only names the caller in the warning.
void CurrencyController::LinkBalancesAndSave(const char *operation) {
    if (_gameData == nullptr) {
        engine::Log::Warning(kOwner, std::string(operation) + " before the saved game is applied; not saved");
        return;
    }
    // The saved game is given the live table itself, so later balance changes show up in it as
    // well. Linking again on each change covers a saved game that still holds the table it was
    // loaded with.
    _gameData->Currencies = _currencies;
    RequestSave();
}

void CurrencyController::RequestSave() {
    if (_gameData != nullptr)
        _signalBus.Fire(SignalSaveGame{});
}

// Returns the same object when nothing is to be converted, otherwise a new amount with a guid of
// its own; the input stays untouched. Only one step is made: if the target currency converts too,
// that is not followed.
CurrencyAmountPtr CurrencyController::GetConverted(const CurrencyAmountPtr &amount) const {
    if (amount == nullptr)
        return amount;
    const game::CurrencyData *currency = amount->Currency();
    if (currency == nullptr || !currency->ConvertOnPickup() || currency->ConvertToCurrency() == nullptr)
        return amount;
    return std::make_shared<CurrencyAmount>(currency->ConvertToCurrency(),
                                            ConvertedUnits(amount->Amount(), currency->ConversionRate()));
}

// --- Definitions ---

const game::CurrencyData *CurrencyController::GetCurrencyDataById(const std::string &id) const {
    const game::CurrencyData *const *found = _definitions.Find(id);
    return found != nullptr ? *found : nullptr;
}

// The first match in table order wins; null when no definition is marked.
const game::CurrencyData *CurrencyController::GetBallistaXpCurrencyData() const {
    for (const auto &[id, currency] : _definitions) {
        if (currency->IsBallistaXp())
            return currency;
    }
    return nullptr;
}

const game::CurrencyData *CurrencyController::GetTicketCurrencyData() const {
    for (const auto &[id, currency] : _definitions) {
        if (currency->IsTicket())
            return currency;
    }
    return nullptr;
}

int32_t CurrencyController::GetTicketCurrencyAmount() const {
    const game::CurrencyData *ticket = GetTicketCurrencyData();
    if (ticket == nullptr) {
        engine::Log::Error(kOwner, "no ticket currency among the definitions");
        return 0;
    }
    return GetAmount(*ticket);
}

// `amount` is cleared first, so it is null whenever the result is false. Zero units are accepted,
// negative ones are not.
bool CurrencyController::TryParseCurrency(const std::string &id, int32_t units, CurrencyAmountPtr &amount) const {
    amount = nullptr;
    const game::CurrencyData *currency = GetCurrencyDataById(id);
    if (currency == nullptr || units < 0)
        return false;
    amount = std::make_shared<CurrencyAmount>(currency, units);
    return true;
}

// --- Balance queries ---

int32_t *CurrencyController::FindBalance(const std::string &id) const {
    return _currencies->Find(id);
}

// Goes by id, not by pointer, and returns the registered definition, so the callers work with the
// one that has a balance. An amount without a definition gives null silently; an unknown id is
// also logged.
const game::CurrencyData *CurrencyController::ResolveKnown(const CurrencyAmount &amount, const char *operation) const {
    if (!amount.IsValid())
        return nullptr;
    const game::CurrencyData *known = GetCurrencyDataById(amount.Currency()->Id());
    if (known == nullptr) {
        engine::Log::Error(kOwner, std::string(operation) + ": unknown currency id " + amount.Currency()->Id());
    }
    return known;
}

// An unknown id gives 0 like an empty purse, and only the log tells the two apart.
int32_t CurrencyController::GetAmount(const std::string &id) const {
    const int32_t *balance = FindBalance(id);
    if (balance == nullptr) {
        engine::Log::Error(kOwner, "GetAmount: unknown currency id " + id);
        return 0;
    }
    return *balance;
}

int32_t CurrencyController::GetAmount(const game::CurrencyData &currency) const {
    return GetAmount(currency.Id());
}

bool CurrencyController::HasCurrency(const CurrencyAmount &amount) const {
    const int32_t *balance = amount.IsValid() ? FindBalance(amount.Currency()->Id()) : nullptr;
    if (balance == nullptr) {
        engine::Log::Error(kOwner, "HasCurrency: unknown currency id " + amount.Id());
        return false;
    }
    // The 64-bit difference keeps a deep debt from wrapping: -2147483648 - 1 stays negative and
    // gives false, where 32 bits would give 2147483647 and true.
    return int64_t{*balance} - amount.Amount() >= 0;
}

// Asks only for a balance above zero and, unlike the overloads taking amounts, does not log an
// unknown id.
bool CurrencyController::HasCurrency(const std::string &id) const {
    const int32_t *balance = FindBalance(id);
    return balance != nullptr && *balance > 0;
}

// Entries that are null or without a definition count as paid, matching SpendCurrencies, which
// skips them. An empty list is affordable.
bool CurrencyController::HasCurrency(const std::vector<CurrencyAmountPtr> &amounts) const {
    for (const CurrencyAmountPtr &amount : amounts) {
        if (IsUsable(amount) && !HasCurrency(*amount))
            return false;
    }
    return true;
}

bool CurrencyController::HasTickets() const {
    return GetTicketCurrencyAmount() > 0;
}

// --- Upgrades, tickets, captions ---

bool CurrencyController::HasUpgradePrice(GameEntity &entity, const std::vector<CurrencyAmountPtr> *&price) const {
    // Cleared first, so that the caller never keeps a stale list after a false result.
    price = nullptr;
    const BuildingView *view = entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
    // A building at level 0 has no upgrade price, whatever its data says.
    if (view == nullptr || view->level == 0 || view->upgradeData == nullptr)
        return false;
    const std::vector<CurrencyAmountPtr> *prices = FindUpgradePrices(*view->upgradeData, view->level);
    if (prices == nullptr)
        return false;
    // One unusable entry rejects the whole list; showing or charging the rest would make the
    // upgrade too cheap.
    for (const CurrencyAmountPtr &amount : *prices) {
        if (!IsUsable(amount))
            return false;
    }
    // Points at the list inside the upgrade data, which must outlive the caller's use of it.
    price = prices;
    return true;
}

void CurrencyController::SpendTicketReward() {
    const game::CurrencyData *ticket = GetTicketCurrencyData();
    if (ticket == nullptr) {
        engine::Log::Error(kOwner, "SpendTicketReward: no ticket currency among the definitions");
        return;
    }
    // The price is always one ticket, taken without a balance check; HasTickets answers that
    // question.
    SpendCurrency(std::make_shared<CurrencyAmount>(ticket, 1), true);
}

std::string CurrencyController::GetCaptionLocalize(const game::CurrencyData &currency) {
    return _localizationProvider.Get(currency.GetCaptionForLocalize(), {});
}

// --- Stock piles ---

SavedList<std::shared_ptr<CurrencyAmount>> *CurrencyController::StockList(const std::string &buildingGuid, bool create,
                                                                          const char *operation) {
    // Finds the saved list of one building. A non-null result always points at an existing list,
    // so callers dereference twice without a check. With `create` false a missing list gives null
    // and the saved game is left as it was.
    if (_gameData == nullptr || _gameData->LevelVo == nullptr) {
        engine::Log::Error(kOwner, std::string(operation) + " without a current level record; ignored");
        return nullptr;
    }
    if (buildingGuid.empty()) {
        engine::Log::Error(kOwner, std::string(operation) + " for a building without guid; ignored");
        return nullptr;
    }
    auto &zones = _gameData->LevelVo->CollectionStockZone;
    if (zones == nullptr) {
        if (!create)
            return nullptr;
        zones = NewTable<std::string, SavedList<std::shared_ptr<CurrencyAmount>>>();
    }
    SavedList<std::shared_ptr<CurrencyAmount>> *list = zones->Find(buildingGuid);
    if (list == nullptr) {
        if (!create)
            return nullptr;
        // The entry starts out null and is filled just below, by the same step that repairs an
        // entry that was already stored as null.
        list = &zones->Set(buildingGuid, nullptr);
    }
    if (*list == nullptr && create)
        *list = NewList<std::shared_ptr<CurrencyAmount>>();
    return *list != nullptr ? list : nullptr;
}

void CurrencyController::SaveAddToDropZoneStockData(const StockZone &stockZone, const CurrencyAmountPtr &amount) {
    if (amount == nullptr)
        return;
    // The list keeps the shared amount itself, so later unit changes show in the saved pile, and
    // its guid is what ClearDataDropZoneStockData searches for.
    auto *list = StockList(stockZone.GuidBuildingOwner, true, "SaveAddToDropZoneStockData");
    if (list == nullptr)
        return;
    (*list)->push_back(amount);
    RequestSave();
}

void CurrencyController::ClearDataDropZoneStockData(const std::string &buildingGuid, const CurrencyAmount &amount) {
    auto *list = StockList(buildingGuid, false, "ClearDataDropZoneStockData");
    if (list == nullptr)
        return;
    auto &piles = **list;
    for (auto it = piles.begin(); it != piles.end(); ++it) {
        // Piles are matched by guid because two piles may hold the same currency and units.
        if (*it != nullptr && (*it)->Guid() == amount.Guid()) {
            // Erasing invalidates the iterator, so the loop must end here; at most one pile goes
            // per call, and a save is requested only if one did.
            piles.erase(it);
            RequestSave();
            return;
        }
    }
}

void CurrencyController::ClearAllDataDropZoneStockData(const std::string &buildingGuid) {
    // Passing true means the building ends up with an empty list even if it had none.
    auto *list = StockList(buildingGuid, true, "ClearAllDataDropZoneStockData");
    if (list == nullptr)
        return;
    (*list)->clear();
    RequestSave();
}

// --- Pending credits ---

void CurrencyController::AddCurrencyTransaction(const CurrencyAmount &amount) {
    // Notes a credit that is still on its way. If RemoveCurrencyTransaction takes it out in time
    // nothing more happens; otherwise Tick pays it. No save is requested here, and without a saved
    // game nothing is noted.
    if (_gameData == nullptr)
        return;
    auto &pending = _gameData->CurrenciesAddTransaction;
    if (pending == nullptr)
        pending = NewTable<std::string, std::shared_ptr<CurrencyTransaction>>();
    // Id, units and guid are copied, so later changes to `amount` do not alter the pending credit.
    // Using the guid as key means that noting the same amount again replaces the earlier entry and
    // restarts its time.
    auto transaction = std::make_shared<CurrencyTransaction>(amount.Id(), amount.Amount(), amount.Guid());
    transaction->CreatedDateTime = _timeProvider.GetUtcTime();
    pending->Set(amount.Guid(), std::move(transaction));
}

bool CurrencyController::HasCurrencyTransaction(const CurrencyAmount &amount) const {
    return _gameData != nullptr && _gameData->CurrenciesAddTransaction != nullptr &&
           _gameData->CurrenciesAddTransaction->Contains(amount.Guid());
}

void CurrencyController::RemoveCurrencyTransaction(const CurrencyAmount &amount) {
    if (_gameData != nullptr && _gameData->CurrenciesAddTransaction != nullptr) {
        _gameData->CurrenciesAddTransaction->Remove(amount.Guid());
    }
}

void CurrencyController::Tick() {
    if (_gameData == nullptr || _gameData->CurrenciesAddTransaction == nullptr)
        return;
    // The table is held here: a credit's observers may replace the saved game's.
    const auto pending = _gameData->CurrenciesAddTransaction;
    if (pending->Empty())
        return;
    const int64_t now = _timeProvider.GetUtcTime().Ticks();
    // Noted first and credited after the scan: a credit's observers may add pending credits.
    _expiredTransactions.clear();
    for (const auto &[guid, transaction] : *pending) {
        // An empty entry can never be paid; listing it gets it removed with the others.
        if (transaction == nullptr) {
            _expiredTransactions.emplace_back(guid, nullptr);
            continue;
        }
        // Ages are compared in UTC ticks. A local time two hours ahead of UTC would look two hours
        // too new and hold the credit back that long.
        DateTime created = transaction->CreatedDateTime;
        if (created.Kind() == DateTimeKind::Local)
            created = created.ToUniversalTime();
        // Strictly greater: a credit exactly as old as the timeout waits for a later tick.
        if (now - created.Ticks() > kPendingCreditTimeoutTicks)
            _expiredTransactions.emplace_back(guid, transaction);
    }
    for (const auto &[guid, transaction] : _expiredTransactions) {
        // Entries skipped in this loop are still removed below, so one that cannot be paid is not
        // tried again on each tick.
        if (transaction == nullptr || !transaction->Id)
            continue;
        const game::CurrencyData *currency = GetCurrencyDataById(*transaction->Id);
        if (currency == nullptr) {
            engine::Log::Error(kOwner, "pending credit of unknown currency id " + *transaction->Id + " dropped");
            continue;
        }
        auto amount = std::make_shared<CurrencyAmount>(currency, transaction->Amount);
        // The new amount came with a random guid; the stored one is put back so that observers can
        // recognise the original credit.
        if (transaction->Guid)
            amount->SetNewGuid(*transaction->Guid);
        // Silent and without conversion, so the stored currency is credited as it was noted, but
        // the income is recorded for analytics.
        AddCurrency(amount, false, true, false);
    }
    // Removes from the table that was scanned, even if an observer has since given the saved game
    // another one.
    for (const auto &[guid, transaction] : _expiredTransactions)
        pending->Remove(guid);
    _expiredTransactions.clear();
}

// --- Analytics ---

void CurrencyController::RecordMovement(const std::string &id, EResourceMovementType movement, int32_t units,
                                        int32_t total) {
    // Movements here carry no source, so groups differ only by currency and direction.
    static const std::string kSource;
    CurrencySendAnalyticsEventData &record = _analytics[id];
    // With no change of group the units just add up: incomes of 5 and 3 become one record of 8.
    // `total` is then unused, so the record keeps the balance from before its first movement, as
    // both callers record before they change the balance.
    if (!record.HasChangeData(movement, id, kSource)) {
        record.AddAmount(units);
        return;
    }
    // The open group is sent from a copy: observers of the signal may move money.
    const CurrencySendAnalyticsEventData open = record;
    // The new group is stored before the old one is sent, because a movement made by an observer
    // must find it already open, and `record` is not touched after the signal.
    record.SetData(movement, id, units, total, kSource);
    if (open.HasData())
        SendAnalytics(open);
}

void CurrencyController::SendAnalytics(const CurrencySendAnalyticsEventData &record) {
    SignalAnalyticsCustomSend signal;
    signal.EventName = kAnalyticsEventName;
    // Resource and source are optional in the record; a missing one is sent as an empty string.
    signal.EventData = EventData{{"movement", ToString(record.Movement)},
                                 {"resource", record.Resource.value_or(std::string())},
                                 {"amount", record.Amount},
                                 {"amount_total", record.Total},
                                 {"source", record.Source.value_or(std::string())}};
    _signalBus.Fire(signal);
}

void CurrencyController::FlushAnalytics() {
    // By index and from copies, since observers of the signal may move money.
    for (size_t i = 0; i < _analytics.Count(); ++i) {
        auto &record = (_analytics.begin() + static_cast<std::ptrdiff_t>(i))->second;
        const CurrencySendAnalyticsEventData open = record;
        // Reset before sending, so that a movement made by an observer opens a new group instead
        // of being wiped afterwards.
        record.Reset();
        if (open.HasData())
            SendAnalytics(open);
    }
}

// --- Hooks ---

void CurrencyController::SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool /*useDefaultData*/) {
    // A null saved game is accepted: the balances stay as they are and later changes are no longer
    // saved.
    _gameData = gameData;
    const CurrencyBalanceTable saved = gameData != nullptr ? gameData->Currencies : nullptr;
    // Copies values into the live table and does not adopt the loaded one. Saved ids without a
    // definition are passed over, and a currency the save lacks keeps its present balance, which
    // on a first load is its start value. The loaded table is replaced by the live one at the next
    // balance change.
    for (const auto &[id, currency] : _definitions) {
        if (saved != nullptr) {
            if (const int32_t *balance = saved->Find(id))
                _currencies->Set(id, *balance);
        }
        // Sent for each definition, whether or not the save held a balance for it.
        _onCurrencyInit.OnNext(id);
    }
}

void CurrencyController::Dispose() {
    // Ends the pause and quit subscriptions, whose callbacks use this object.
    _disposables.Dispose();
    DisposeFlights();
}

} // namespace game
