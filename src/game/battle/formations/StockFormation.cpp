/*
 * Keeps two records of one pile: the slots say where an item rests, the list says in what order
 * the items came. Add writes both, while FreeItem clears just the slot and RemoveLootAnimation
 * just the list entry, so the two agree again only after both calls. Init must come first, since
 * without it there are no slots to search.
 */
#include "game/battle/formations/StockFormation.h"

#include "game/config/currencies/LootAnimation.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>

namespace game {

void StockFormation::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<StockFormation>("StockFormation").Base<StockFormationBase>();
}

void StockFormation::Init() {
    BuildSlots(items);
}

StockData *StockFormation::GetFreeItem() {
    for (StockData &slot : items) {
        if (slot.LootAnimation.IsNone())
            return &slot;
    }
    return nullptr;
}

void StockFormation::Add(LootAnimation &lootAnimation, StockData &freeItem) {
    freeItem.LootAnimation = &lootAnimation;
    lootAnimations.emplace_back(&lootAnimation);
}

void StockFormation::SetPositionInStock(LootAnimation &lootAnimation, StockData &freeItem) {
    if (engine::Transform *slot = freeItem.Indicator.Get())
        lootAnimation.GetTransform().SetParent(slot, false);
}

void StockFormation::FreeItem(LootAnimation &lootAnimation) {
    for (StockData &slot : items) {
        if (slot.LootAnimation.Get() == &lootAnimation) {
            slot.LootAnimation.Reset();
            return;
        }
    }
}

void StockFormation::RemoveLootAnimation(LootAnimation &lootAnimation) {
    auto found = std::find_if(lootAnimations.begin(), lootAnimations.end(),
                              [&lootAnimation](const auto &item) { return item.Get() == &lootAnimation; });
    if (found != lootAnimations.end())
        lootAnimations.erase(found);
}

// With the second of three items gone from the list, slot 0 takes the first, slot 1 the former
// third, and slot 2 is emptied. Items beyond the number of slots stay listed without a slot.
void StockFormation::ReapplyItems() {
    for (size_t i = 0; i < items.size(); ++i) {
        StockData &slot = items[i];
        if (i >= lootAnimations.size()) {
            slot.LootAnimation.Reset();
            continue;
        }
        slot.LootAnimation = lootAnimations[i];
        if (LootAnimation *item = slot.LootAnimation.Get())
            SetPositionInStock(*item, slot);
    }
}

StockData *StockFormation::GetItemByIndex(int32_t index) {
    const auto count = static_cast<int32_t>(items.size());
    if (index < 0 || index >= count) {
        engine::Log::ErrorF("StockFormation", "GetItemByIndex index {0} is out of range, slot count {1}", index, count);
        return nullptr;
    }
    return &items[static_cast<size_t>(index)];
}

// Counts from the list and not from the slots: 5 slots and 3 listed items give 2, and FreeItem
// alone does not change that.
int32_t StockFormation::GetFreeItemsCount() const {
    return static_cast<int32_t>(items.size()) - static_cast<int32_t>(lootAnimations.size());
}

} // namespace game
