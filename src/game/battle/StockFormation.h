#pragma once
// Placeholder: the slot layout of a stock zone, one slot per anchor, with
// the operations the currency flights use. The battle subsystem replaces it.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <vector>

namespace game {

class LootAnimation;

// One slot of a stock formation.
class StockData {
public:
    engine::ObjectRef<engine::Transform> Indicator;       // the slot's anchor
    engine::ObjectRef<game::LootAnimation> LootAnimation; // the piece in it, none when free
};

class StockFormation : public engine::Component {
public:
    // One slot per child transform: the pile's capacity.
    virtual int32_t SlotCount() const { return HasGameObject() ? GetTransform().ChildCount() : 0; }

    // The first slot holding no piece, or null when all are taken.
    virtual StockData *GetFreeItem() { return nullptr; }
    // Marks the slot as holding the piece.
    virtual void Add(LootAnimation &piece, StockData &slot) { (void)piece, (void)slot; }
    // Parents the piece to the slot's anchor, local placement kept.
    virtual void SetPositionInStock(LootAnimation &piece, StockData &slot) { (void)piece, (void)slot; }
    // Empties the slot holding the piece.
    virtual void FreeItem(LootAnimation &piece) { (void)piece; }
    // Takes the piece off the pile's list.
    virtual void RemoveLootAnimation(LootAnimation &piece) { (void)piece; }
    // The listed pieces into the slots in order, the rest emptied.
    virtual void ReapplyItems() {}

    std::vector<StockData> &Items() { return items; }

    std::vector<StockData> items;                                 // one per child transform, in child order
    std::vector<engine::ObjectRef<LootAnimation>> lootAnimations; // the pieces on the pile, oldest first
};

} // namespace game
