#pragma once
// Placeholder: character stat upgrades by sequence. Its owner replaces it.

#include "engine/di/Hooks.h"
#include "game/buildings/IUpgradeSequenceController.h"
#include "game/core/scenes/ISetLoadedData.h"

#include <memory>

namespace game {

struct GameDataVo;

class UpgradeSequenceController final : public IUpgradeSequenceController,
                                        public ISetLoadedData,
                                        public engine::IInitializable {
public:
    void SetLoadedData(const std::shared_ptr<GameDataVo> &, bool) override {}
    void Initialize() override {}
};

} // namespace game
