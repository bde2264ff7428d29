#pragma once
// The slots where loot items come to rest and pile up: a collection zone's
// stock, a trade tent's stock, a drop zone. The formation only keeps which
// slot holds which item; the zones and the currency service move the items.
// Taking one item out is FreeItem then RemoveLootAnimation, and ReapplyItems
// when the rest of the pile should close up.

#include "game/battle/formations/StockFormationBase.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace game {

class LootAnimation;

// One loot slot. An item whose object was destroyed reads as none.
class StockData {
public:
    engine::ObjectRef<engine::Transform> Indicator;       // the slot's transform
    engine::ObjectRef<game::LootAnimation> LootAnimation; // the item resting there, none when free
};

class StockFormation : public StockFormationBase {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // One empty slot per child, in child order; a child's own first child
    // (the authoring placeholder) is switched off. The owning zone calls it.
    void Init();

    // The number of slot transforms (children) of the layout.
    int32_t SlotCount() const { return HasGameObject() ? GetTransform().ChildCount() : 0; }

    // Searches walk the slots in child order and take the first match.
    // The first slot holding no item, or null when every slot is taken.
    virtual StockData *GetFreeItem();
    // The slot takes the item and the item joins the list; the slot is not checked.
    virtual void Add(LootAnimation &lootAnimation, StockData &freeItem);
    // Parents the item under the slot, its local placement values kept.
    virtual void SetPositionInStock(LootAnimation &lootAnimation, StockData &freeItem);
    // Empties the first slot holding the item; the list is left as it is.
    virtual void FreeItem(LootAnimation &lootAnimation);
    // Takes the item's first entry off the list.
    virtual void RemoveLootAnimation(LootAnimation &lootAnimation);
    // Slot i takes the list's i-th item (moved there), the rest are emptied.
    virtual void ReapplyItems();
    // Slot `index`; null, logged, outside 0 .. count - 1.
    StockData *GetItemByIndex(int32_t index);
    // Slots minus listed items.
    int32_t GetFreeItemsCount() const;

    std::vector<StockData> &Items() { return items; }
    const std::vector<engine::ObjectRef<game::LootAnimation>> &LootAnimations() const { return lootAnimations; }

    std::vector<StockData> items;                                       // one per child, in child order
    std::vector<engine::ObjectRef<game::LootAnimation>> lootAnimations; // the stocked items, oldest first
};

} // namespace game
