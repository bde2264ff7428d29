#include "engine/scene/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object *object = nullptr;
    uint32_t generation = 1;
};

// Main thread only, like everything that touches scene objects.
struct HandleTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty so a zero handle is none
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

HandleTable &Table() {
    static HandleTable table;
    return table;
}

} // namespace

Object::Object() {
    HandleTable &table = Table();
    uint32_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(table.slots.size());
        table.slots.push_back(Slot{});
    }
    table.slots[index].object = this;
    _handle = ObjectHandle{index, table.slots[index].generation};
    ++table.live;
}

Object::~Object() {
    HandleTable &table = Table();
    Slot &slot = table.slots[_handle.index];
    slot.object = nullptr;
    // Skipping 0 on wrap keeps "generation 0 is never live" true.
    if (++slot.generation == 0)
        slot.generation = 1;
    table.freeSlots.push_back(_handle.index);
    --table.live;
}

Object *Object::Resolve(ObjectHandle handle) {
    if (handle.generation == 0)
        return nullptr;
    const HandleTable &table = Table();
    if (handle.index >= table.slots.size())
        return nullptr;
    const Slot &slot = table.slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() {
    return Table().live;
}

} // namespace engine
