#pragma once
// The collectable registry as its users see it: regrowth as one stream, the
// restore of rewarded-chest spots and the nearest-collectable queries.
// Slots in their fixed order.

#include "engine/reactive/Observable.h"

#include <glm/vec3.hpp>

#include <string_view>
#include <vector>

namespace game {

class CollectedResource;
class RwChestPlacement;

class ICollectedResourceController {
public:
    // The list the two list queries share: valid until the next of either.
    using ResourceList = std::vector<CollectedResource *>;

    virtual ~ICollectedResourceController() = default;

    // Every registered collectable that has just grown back.
    virtual engine::Observable<CollectedResource *> OnRepair() const = 0;
    // Hands the spot its saved state, when the level record holds one.
    virtual void CheckRwChest(RwChestPlacement &rwChestPlacement) = 0;
    // The nearest registered collectable with health left, or null; ties go
    // to the earlier registered.
    virtual CollectedResource *GetNearestMiningResource(const glm::vec3 &position) = 0;
    // The nearest active one of that currency (the variant's while shown) with health left, or null.
    virtual CollectedResource *GetNearestMiningResourceByType(const glm::vec3 &position,
                                                              std::string_view currencyId) = 0;
    // Every registered collectable within `range` and less than `angleRange` / 2
    // degrees off `forward`, whatever its health and activity.
    virtual const ResourceList &GetNearestMiningResourcesByAngleRange(const glm::vec3 &position,
                                                                      const glm::vec3 &forward, float range,
                                                                      float angleRange) = 0;
};

} // namespace game
