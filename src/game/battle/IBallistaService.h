#pragma once
// Placeholder: the ballista level and attacks. Its owner replaces it.

namespace game {

class IBallistaService {
public:
    virtual ~IBallistaService() = default;
};

} // namespace game
