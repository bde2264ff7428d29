#pragma once
// Placeholder: one flying or dropped resource item. Loot items and their
// motion replace it.

#include "engine/scene/Component.h"

#include <string>

namespace game {

class LootAnimation : public engine::Component {
public:
    void SetPoolCurrencyDataId(const std::string& id) { _poolCurrencyDataId = id; }
    const std::string& PoolCurrencyDataId() const { return _poolCurrencyDataId; }
    virtual void Init() {}
    virtual void ClearLayer() {}

private:
    std::string _poolCurrencyDataId;
};

} // namespace game
