#pragma once
// A zone where loot lies piled up in the slots of its formation, owned by
// one building whose guid keys the saved piles.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <string>

namespace game {

class StockFormation;

class StockZone : public engine::Component {
public:
    void SetGuidBuildingOwner(std::string guid) { GuidBuildingOwner = std::move(guid); }
    // Slots of the formation; 0 without one.
    int32_t GetMaxFormationCapacity() const;

    engine::ObjectRef<StockFormation> stockFormation; // none for a zone without slots
    std::string GuidBuildingOwner;
};

} // namespace game
