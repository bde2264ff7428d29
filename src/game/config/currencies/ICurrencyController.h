#pragma once
// The level's currency service: the balances of every currency, the changes
// that every collection, payment and reward ends in, the queries on them,
// and the loot flights that turn amounts into flying pieces.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/core/save/OrderedDictionary.h"
#include "game/core/save/SavedCollections.h"

#include "engine/reactive/Observable.h"
#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Transform;
} // namespace engine

namespace game {

class CharacterView;
class CurrencyData;
class GameEntity;
class LootAnimation;
class StockZone;
class TriggerZone;
class UiCurrencyView;

// currency id -> definition, in load order
using CurrencyDataTable = OrderedDictionary<std::string, const game::CurrencyData *>;
// currency id -> balance; the saved game shares this very table
using CurrencyBalanceTable = SavedTable<std::string, int32_t>;
using LootPieces = std::vector<engine::ObjectRef<LootAnimation>>;

class ICurrencyController {
public:
    virtual ~ICurrencyController() = default;

    // --- Streams, delivered synchronously in subscription order ---
    // One id per definition when the save is applied.
    virtual engine::Observable<std::string> OnCurrencyInit() const = 0;
    // The id of every currency whose balance was added to, spent or set.
    virtual engine::Observable<std::string> OnCurrencyChange() const = 0;
    virtual engine::Observable<CurrencyAmountPtr> OnCurrencySpend() const = 0;
    // Credited amounts, after conversion.
    virtual engine::Observable<CurrencyAmountPtr> OnCurrencyAdd() const = 0;
    virtual const CurrencyBalanceTable &Currencies() const = 0;

    // --- Balance changes ---
    // A credit of 0 units is ignored; the amount converts on pickup unless skipped.
    virtual void AddCurrency(const CurrencyAmountPtr &amount, bool playSound = true, bool skipConverted = false,
                             bool skipSendAnalytics = false) = 0;
    // Unchecked: the balance may go negative. Callers cover payments first.
    virtual void SpendCurrency(const CurrencyAmountPtr &amount, bool playSound = true) = 0;
    virtual void SpendCurrencies(const std::vector<CurrencyAmountPtr> &amounts, bool playSound = true) = 0;
    // The balance becomes the amount's units: change stream and save only.
    virtual void SetCurrency(const CurrencyAmountPtr &amount) = 0;

    // --- Definitions ---
    virtual const game::CurrencyData *GetCurrencyDataById(const std::string &id) const = 0;
    virtual const game::CurrencyData *GetBallistaXpCurrencyData() const = 0;
    virtual const game::CurrencyData *GetTicketCurrencyData() const = 0;
    virtual int32_t GetTicketCurrencyAmount() const = 0;
    // False with no amount for an unknown id or negative units.
    virtual bool TryParseCurrency(const std::string &id, int32_t units, CurrencyAmountPtr &amount) const = 0;
    virtual const CurrencyDataTable &CurrencyData() const = 0;

    // --- Balance queries ---
    virtual bool HasCurrency(const CurrencyAmount &amount) const = 0;
    virtual bool HasCurrency(const std::string &id) const = 0;
    // Every valid amount covered; invalid entries are skipped.
    virtual bool HasCurrency(const std::vector<CurrencyAmountPtr> &amounts) const = 0;
    virtual bool HasTickets() const = 0;
    virtual int32_t GetAmount(const game::CurrencyData &currency) const = 0;
    virtual int32_t GetAmount(const std::string &id) const = 0;

    // --- Loot flights; each returns its timeline, which the caller may keep, kill or wait for ---
    virtual engine::Sequence SpendGradualResources(UiCurrencyView &currencyView, const CurrencyAmountPtr &amount,
                                                   const glm::vec3 &position, engine::Transform *target,
                                                   std::function<void(UiCurrencyView &, LootAnimation &)> onFlyComplete,
                                                   std::function<void(UiCurrencyView &)> complete) = 0;
    virtual engine::Sequence SpendToResourcePanel(const CurrencyAmountPtr &amount, engine::Transform *root) = 0;
    virtual engine::Sequence SpendGradualToResourcePanel(const CurrencyAmountPtr &amount, engine::Transform *root,
                                                         std::function<void(LootAnimation &)> flyComplete = {}) = 0;
    virtual engine::Sequence PlayerMainAddCurrency(const CurrencyAmountPtr &amount, const glm::vec3 &position,
                                                   engine::Transform *target, std::function<void()> complete,
                                                   std::function<void(int32_t)> iteration = {}) = 0;
    virtual engine::Sequence DropCurrencyByLootList(const LootPieces &pieces, engine::Transform *target, bool playSound,
                                                    std::function<void(LootAnimation &)> iterationFlyComplete = {}) = 0;
    virtual engine::Sequence
    DropCurrencyByLootListInCurrencyView(UiCurrencyView &currencyView, const LootPieces &pieces,
                                         engine::Transform *target, bool playSound,
                                         std::function<void(UiCurrencyView &, LootAnimation &)> onFlyComplete,
                                         std::function<void(UiCurrencyView &)> complete) = 0;
    virtual engine::Sequence DropCurrencyLoot(LootAnimation &piece, engine::Transform *target, bool playSound,
                                              std::function<void(LootAnimation &)> iterationFlyComplete = {}) = 0;
    virtual engine::Sequence AddToDropZone(TriggerZone &zone, StockZone *stockZone, engine::Transform *target,
                                           engine::Transform *source, const CurrencyAmountPtr &amount,
                                           std::function<void()> complete,
                                           std::function<void(LootAnimation &)> flyComplete, int32_t amountInLoot = 1,
                                           int32_t additionalLast = 0) = 0;
    virtual engine::Sequence
    GetSetCurrencyLootListByZone(TriggerZone &zone, const LootPieces &pieces, engine::Transform *target, bool playSound,
                                 std::function<void()> complete, std::function<void(LootAnimation &)> iterationAdd = {},
                                 std::function<void(LootAnimation &)> iterationFlyComplete = {}, bool drop = true) = 0;
    virtual LootAnimation *DropOnTheGround(const CurrencyAmountPtr &amount, const glm::vec3 &position,
                                           bool shouldStack = false) = 0;
    virtual void DropInCharacterStack(const CurrencyAmountPtr &amount, const glm::vec3 &position,
                                      CharacterView &character) = 0;
    virtual void DropLootInGround(const CurrencyAmountPtr &amount, const glm::vec3 &position, bool shouldStack = true,
                                  int32_t maxInDrop = 10) = 0;

    // --- Upgrades, conversion, stock piles, tickets, captions ---
    // The building's next upgrade price list itself (not a copy), when its
    // level is above 0 and every price is valid.
    virtual bool HasUpgradePrice(GameEntity &entity, const std::vector<CurrencyAmountPtr> *&price) const = 0;
    // The amount itself, or a new amount of the target currency when it converts on pickup.
    virtual CurrencyAmountPtr GetConverted(const CurrencyAmountPtr &amount) const = 0;
    virtual void ClearDataDropZoneStockData(const std::string &buildingGuid, const CurrencyAmount &amount) = 0;
    virtual void SaveAddToDropZoneStockData(const StockZone &stockZone, const CurrencyAmountPtr &amount) = 0;
    virtual void ClearAllDataDropZoneStockData(const std::string &buildingGuid) = 0;
    // Spends one ticket, with sound.
    virtual void SpendTicketReward() = 0;
    virtual std::string GetCaptionLocalize(const game::CurrencyData &currency) = 0;
};

} // namespace game
