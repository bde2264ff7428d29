#pragma once
// Placeholder: one running mission of the chain. Its owner replaces it.

#include <string>

namespace game {

class Mission {
public:
    virtual ~Mission() = default;

    // The mission's row as one analytics text.
    std::string GetAnalyticsParams() const { return {}; }
};

} // namespace game
