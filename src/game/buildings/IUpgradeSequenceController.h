#pragma once
// Placeholder: character stat upgrades by sequence. Its owner replaces it.

namespace game {

class IUpgradeSequenceController {
public:
    virtual ~IUpgradeSequenceController() = default;
};

} // namespace game
