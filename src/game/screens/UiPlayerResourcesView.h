#pragma once
// Placeholder: the top bar's resource list, with the point that flying loot
// aims at. The screens subsystem replaces it.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

namespace game {

class UiPlayerResourcesView : public UiView {
public:
    // On the overlay canvas: its position is in screen pixels.
    engine::ObjectRef<engine::Transform> CollectPoint;
};

} // namespace game
