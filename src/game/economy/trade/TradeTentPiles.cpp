// The display piles of TradeTentAddedReactiveSystem: each currency group's
// fill drawn as pooled items in the group's pile slots.

#include "game/economy/trade/TradeTentAddedReactiveSystem.h"

#include "game/battle/formations/StockFormation.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/core/level/PoolController.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/economy/trade/TradeTentLevelData.h"
#include "game/screens/common/UiBuildingMarketCapacityView.h"
#include "game/screens/common/UiCurrencyView.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr const char *kTriggerShow = "show";
constexpr const char *kTriggerHide = "hide";
constexpr const char *kClipArrive = "Arrive";

const std::string &CurrencyOf(const LootAnimation &item) {
    static const std::string kNone;
    // An item without an amount or currency yields the static empty string, so the returned
    // reference stays valid.
    const CurrencyAmountPtr &amount = item.GetCurrencyAmount();
    return amount != nullptr && amount->Currency() != nullptr ? amount->Currency()->Id() : kNone;
}

// A pooled item comes back with the amount it last showed: one of the same
// currency that nothing else holds is reused instead of made again.
CurrencyAmountPtr PileAmountFor(const LootAnimation &item, const CurrencyData &currency) {
    // Held by reference on purpose: a copy of the shared pointer would raise use_count to 2, and
    // the reuse below would not happen.
    const CurrencyAmountPtr &held = item.GetCurrencyAmount();
    if (held == nullptr || held.use_count() != 1 || held->Currency() != &currency)
        return std::make_shared<CurrencyAmount>(&currency, 1);
    held->SetAmount(1);
    return held;
}

// The model's animator the item keeps; a search of the children (which
// allocates) only for an item whose model root has none.
engine::Animator *AnimatorOf(LootAnimation &item) {
    if (engine::Animator *model = item.Animator())
        return model;
    return item.GameObject().GetComponentInChildren<engine::Animator>(true);
}

// Runs `done` after the item's "Arrive" clip, in unscaled time, tied to the item.
engine::Tween AfterArrive(LootAnimation &item, engine::Animator &animator, std::function<void()> done) {
    // The wait is the length of the "Arrive" clip for both callers, so hiding an item takes as
    // long as showing it.
    const float duration = AnimationHelperStatic::GetAnimationDuration(&animator, kClipArrive);
    engine::Tween tween = engine::TweenRunner::Main().DelayedCall(duration, std::move(done));
    tween.SetIgnoreTimeScale();
    engine::TieTo(tween, item.GameObject());
    return tween;
}

} // namespace

// Redraws the whole pile that the counter's currency belongs to, not just that currency's part.
// Slots are dealt out from index 0 in the order of the level's resource list, one unbroken run per
// currency, and the rest is cleared. With 9 slots and shares 0.25 and 0.5 the runs are 3 and 4
// items: slots 0 to 2, then 3 to 6, and slots 7 and 8 are emptied.
void TradeTentAddedReactiveSystem::SetFullness(GameEntity &entity, UiCurrencyView &currencyView) {
    OcTradeTent *tent = entity.hasTradeTent() ? entity.tradeTent().Data.Get() : nullptr;
    if (tent == nullptr)
        return;
    const OcTradeTent::ResourceList *resources = tent->GetResourceLevelDataAvailableByLevel(tent->BuildingLevel());
    if (resources == nullptr)
        return;
    const int32_t group = GetGroup(*resources, currencyView.CurrencyId);
    StockFormation *pile = PileOf(*tent, group);
    if (pile == nullptr)
        return;
    const std::vector<UiCurrencyView *> &counters = GetUiCurrencyViewsByGroup(entity, *resources, group);
    const auto size = static_cast<int32_t>(pile->items.size());
    GetDisplayPercent(counters);
    int32_t from = 0;
    for (const auto &[currencyId, share] : _displayPercentsCache) {
        const float exact = static_cast<float>(size) * share;
        // Rounding up below half lets a tiny fill still show one item; rounding down from half on
        // keeps the pile from looking full too early. With 9 slots a share of 0.01 gives 1 item,
        // 0.99 gives 8 and 1.0 gives 9.
        int32_t count = static_cast<int32_t>(share < 0.5f ? std::ceil(exact) : std::floor(exact));
        // Equal full shares can ask for more slots than there are: the last ones are cut.
        count = std::clamp(count, 0, size - from);
        if (count > 0)
            ShowFullness(*pile, *currencyId, from, from + count - 1);
        from += count;
    }
    ClearFullness(*pile, from, size - 1);
}

int32_t TradeTentAddedReactiveSystem::GetGroup(const OcTradeTent::ResourceList &resources,
                                               const std::string &currencyId) {
    for (const TradeTentResourceLevelData *resource : resources) {
        if (resource->CurrencyId() == currencyId)
            return resource->CurrencyGroup();
    }
    // No pile has this index, so PileOf answers null for a currency the level does not sell and
    // SetFullness stops.
    return -1;
}

const std::vector<UiCurrencyView *> &
TradeTentAddedReactiveSystem::GetUiCurrencyViewsByGroup(GameEntity &entity, const OcTradeTent::ResourceList &resources,
                                                        int32_t group) {
    // The result is a member reused between calls, so the returned reference holds one group's
    // counters until the next call. They keep the order of the resource list, which decides the
    // order of the runs in the pile.
    _uiCurrencyViewsByGroupCache.clear();
    for (const TradeTentResourceLevelData *resource : resources) {
        if (resource->CurrencyGroup() != group || resource->Currency() == nullptr)
            continue;
        if (UiCurrencyView *counter = GetCurrencyVew(entity, resource->CurrencyId()))
            _uiCurrencyViewsByGroupCache.push_back(counter);
    }
    return _uiCurrencyViewsByGroupCache;
}

// A share is the currency's fill over the summed capacity of its group, not over its own capacity.
// With capacities 20 and 20 and fills 10 and 20 the shares are 0.25 and 0.5. A group with no
// capacity gets zero shares, which empties its pile.
void TradeTentAddedReactiveSystem::GetDisplayPercent(const std::vector<UiCurrencyView *> &counters) {
    _displayPercentsCache.clear();
    int32_t sum = 0;
    for (const UiCurrencyView *counter : counters)
        sum += counter->MaxProgress();
    float total = 0.0f;
    for (const UiCurrencyView *counter : counters) {
        float share = 0.0f;
        if (sum > 0) {
            const float part = static_cast<float>(counter->AccumulatedProgressAmount) / static_cast<float>(sum);
            total += part;
            // The divisor is the running total, so it takes effect once the parts so far exceed 1.
            // Parts 1.0 and 0.5 become 1.0 and 0.33; their sum can still pass 1, which is why
            // SetFullness clamps the item count.
            share = part / std::max(total, 1.0f);
        }
        // The id is stored as a pointer into the counter, without a copy, so an entry must not be
        // used after its counter is gone.
        _displayPercentsCache.emplace_back(&counter->CurrencyId, share);
    }
}

void TradeTentAddedReactiveSystem::ShowFullness(StockFormation &pile, const std::string &currencyId, int32_t from,
                                                int32_t to) {
    // Both bounds are inclusive. A slot that already shows the right currency is left alone, so a
    // redraw does not restart its animation. An item of another currency leaves without its hide
    // clip, because its replacement takes the same slot at once.
    for (int32_t i = from; i <= to; ++i) {
        StockData &slot = pile.items[static_cast<size_t>(i)];
        if (LootAnimation *item = slot.LootAnimation.Get()) {
            if (CurrencyOf(*item) == currencyId)
                continue;
            ReleaseLootAnimation(pile, slot, true);
        }
        SpawnLootAnimation(pile, slot, currencyId);
    }
}

void TradeTentAddedReactiveSystem::ClearFullness(StockFormation &pile, int32_t from, int32_t to) {
    // An empty range, from equal to the slot count, runs no step; that is the case when the shares
    // used up the pile.
    for (int32_t i = std::max(from, 0); i <= to; ++i) {
        StockData &slot = pile.items[static_cast<size_t>(i)];
        if (slot.LootAnimation)
            ReleaseLootAnimation(pile, slot, false);
    }
}

void TradeTentAddedReactiveSystem::SpawnLootAnimation(StockFormation &pile, StockData &slot,
                                                      const std::string &currencyId) {
    const CurrencyData *currency = _currencyController.GetCurrencyDataById(currencyId);
    LootAnimation *item = currency != nullptr ? _poolController.SpawnLootAnimation(*currency) : nullptr;
    // The slot stays empty when the currency is unknown or the pool gives nothing; the next redraw
    // that covers it tries again.
    if (item == nullptr)
        return;
    item->SetCurrencyAmount(PileAmountFor(*item, *currency));
    pile.SetPositionInStock(*item, slot);
    // The slot's own anchor, when set, has the last word on the position. Position and scale are
    // set before the item is activated, so it does not appear in its former place first.
    if (engine::Transform *anchor = slot.Indicator.Get())
        item->GetTransform().SetPosition(anchor->Position());
    item->GetTransform().SetLocalScale(pile.scale);
    item->GameObject().SetActive(true);
    pile.Add(*item, slot);
    ShowLootSpawnAnimation(*item);
}

void TradeTentAddedReactiveSystem::ReleaseLootAnimation(StockFormation &pile, StockData &slot, bool immediately) {
    LootAnimation *item = slot.LootAnimation.Get();
    if (item == nullptr)
        return;
    // The slot is freed before the hide clip starts, so a new item can take it while the old one
    // is still fading out. From then on the hide tween alone leads the old item back to the pool.
    pile.RemoveLootAnimation(*item);
    slot.LootAnimation.Reset();
    if (immediately) {
        // A show tween left running could switch off the animator after the pool has handed the
        // item out again.
        item->TweenShow.Kill();
        item->TweenShow = {};
        _poolController.ReleaseLootAnimation(*item);
    } else {
        ShowLootReleaseAnimation(*item);
    }
}

void TradeTentAddedReactiveSystem::ShowLootSpawnAnimation(LootAnimation &item) {
    // A show already in progress is left to finish. Without an animator the item simply stands
    // there, with no tween to wait for.
    if (item.TweenShow.IsActive())
        return;
    engine::Animator *animator = AnimatorOf(item);
    if (animator == nullptr)
        return;
    animator->SetEnabled(true);
    animator->SetTrigger(kTriggerShow);
    // The item or its animator may be destroyed before the clip ends, so the callback holds
    // references that it checks first. The animator is switched off afterwards, as a resting item
    // needs no animation.
    engine::ObjectRef<LootAnimation> itemRef(item);
    engine::ObjectRef<engine::Animator> animatorRef(animator);
    item.TweenShow = AfterArrive(item, *animator, [itemRef, animatorRef] {
        if (animatorRef)
            animatorRef->SetEnabled(false);
        if (LootAnimation *alive = itemRef.Get())
            alive->TweenShow = {};
    });
}

void TradeTentAddedReactiveSystem::ShowLootReleaseAnimation(LootAnimation &item) {
    // A second release during the hide clip ends it at once. The tween is killed first, otherwise
    // its callback would hand the same item to the pool twice.
    if (item.TweenHide.IsActive()) {
        item.TweenHide.Kill();
        item.TweenHide = {};
        _poolController.ReleaseLootAnimation(item);
        return;
    }
    // The end of the show tween disables the animator, which would freeze the hide clip halfway.
    item.TweenShow.Kill();
    item.TweenShow = {};
    engine::Animator *animator = AnimatorOf(item);
    if (animator == nullptr) {
        _poolController.ReleaseLootAnimation(item);
        return;
    }
    animator->SetEnabled(true);
    animator->SetTrigger(kTriggerHide);
    // Two words of capture stay in the callback's own storage; the animator is found again at the end.
    engine::ObjectRef<LootAnimation> itemRef(item);
    item.TweenHide = AfterArrive(item, *animator, [this, itemRef] {
        LootAnimation *alive = itemRef.Get();
        if (alive == nullptr)
            return;
        if (engine::Animator *ended = AnimatorOf(*alive))
            ended->SetEnabled(false);
        // Cleared before the item goes back, so that its next user does not take it for one that
        // is still hiding.
        alive->TweenHide = {};
        _poolController.ReleaseLootAnimation(*alive);
    });
}

StockFormation *TradeTentAddedReactiveSystem::PileOf(OcTradeTent &tent, int32_t group) {
    const auto &piles = tent.StockFormations();
    // The sign is tested before the cast, since -1 as size_t would become a huge index. A null
    // reference in the list counts as a missing pile too.
    StockFormation *pile =
        group >= 0 && static_cast<size_t>(group) < piles.size() ? piles[static_cast<size_t>(group)].Get() : nullptr;
    // The insert runs just for a missing pile, and its second is true the first time for this tent
    // and group, so repeated redraws do not flood the log.
    if (pile == nullptr && _reportedPiles.emplace(&tent, group).second) {
        engine::Log::ErrorF("TradeTentAddedReactiveSystem",
                            "{0} has no display pile for currency group {1} ({2} piles); its fill is not drawn",
                            tent.ObjectName(), group, piles.size());
    }
    return pile;
}

} // namespace game
