#pragma once
// The bots of one spawner: those delivered, and the requests still waiting
// in the registry's spawn queue. The level checks count both, so two checks
// that run before the first delivery do not ask twice.

#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace game {

class CharacterView;

class BotList {
public:
    // Delivered bots, destroyed ones included.
    int32_t Count() const { return static_cast<int32_t>(_bots.size()); }
    // Delivered bots and waiting requests.
    int32_t CountWithWaiting() const { return Count() + _waiting; }
    const std::vector<engine::ObjectRef<CharacterView>> &Bots() const { return _bots; }

    void BeginWait() { ++_waiting; }
    // A delivery, or a request the registry answered with no bot.
    void EndWait() {
        if (_waiting > 0)
            --_waiting;
    }
    void Add(engine::ObjectRef<CharacterView> bot) { _bots.push_back(std::move(bot)); }

private:
    std::vector<engine::ObjectRef<CharacterView>> _bots;
    int32_t _waiting = 0;
};

} // namespace game
