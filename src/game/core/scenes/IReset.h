#pragma once
// A service that can reset the player's profile.

namespace game {

class IReset {
public:
    virtual ~IReset() = default;
    virtual void Reset() = 0;
};

} // namespace game
