#pragma once
// Placeholder: the building view of a level's exit zone; never saved and
// never reset at a level start. Its owner fills it in.

#include "game/buildings/components/BuildingView.h"

namespace game {

class CompleteLevelTriggerZone : public BuildingView {
public:
    using BuildingView::BuildingView;
};

} // namespace game
