#pragma once
// Placeholder: the top bar's resource list, with the point that flying loot
// aims at. The screens subsystem replaces it.

#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

namespace game {

class UiPlayerResourcesView {
public:
    virtual ~UiPlayerResourcesView() = default;

    // On the overlay canvas: its position is in screen pixels.
    engine::ObjectRef<engine::Transform> CollectPoint;
};

} // namespace game
