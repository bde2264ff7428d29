#pragma once
// Base of every component record. Records are plain data owned by their
// context and reused through its per-index pools.

namespace engine {

class IComponent {
public:
    virtual ~IComponent() = default;
};

} // namespace engine
