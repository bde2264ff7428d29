#pragma once
// The zone canvases that only carry their screen part: the collect zone of a
// production building, the ballista's machine zone and the upgrade zone.

#include "game/buildings/zones/CanvasTriggerZone.h"
#include "game/screens/common/UiCanvasViews.h"

namespace game {

class CanvasCollect : public CanvasTriggerZone {
public:
    UiCanvasCollectView View;
};

class CanvasMachine : public CanvasTriggerZone {
public:
    UiCanvasMachineView View;
};

class CanvasUpgrade : public CanvasTriggerZone {
public:
    UiCanvasUpgradeView View;
};

} // namespace game
