#pragma once
// Placeholder: a spot where a rewarded chest can stand. The rewarded chests'
// owner replaces it.

#include "game/core/save/SavedRecords.h"

#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace game {

class RwChestPlacement : public engine::Component {
public:
    virtual std::string Guid() const { return {}; }
    virtual std::shared_ptr<RwChestVo> GetData() const { return std::make_shared<RwChestVo>(); }
    virtual void SetData(const RwChestVo &data) { (void)data; }
};

} // namespace game
