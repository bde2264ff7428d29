#pragma once
// Placeholder: the ballista level and attacks. Its owner replaces it.

namespace game {

class IBallistaService {
public:
    virtual ~IBallistaService() = default;

    // Back to level 0 and no experience.
    virtual void Reset() {}
};

} // namespace game
