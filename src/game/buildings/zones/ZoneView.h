#pragma once
// Base of every zone in a level: a box-shaped trigger area with an optional
// world-space canvas over it.

#include "game/buildings/zones/CanvasTriggerZone.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

namespace game {

class ZoneView : public engine::Component {
public:
    // `isBoxRequired`: the content report names a zone node without its box.
    template <class T> static void AddFields(T &type, bool isBoxRequired) {
        type.Field("canvasTriggerZone", &ZoneView::canvasTriggerZone).Field("boxCollider", &ZoneView::boxCollider);
        if (isBoxRequired)
            type.Required();
    }

    game::CanvasTriggerZone *CanvasTriggerZone() const { return canvasTriggerZone.Get(); }
    engine::BoxCollider *BoxCollider() const { return boxCollider.Get(); }

    engine::ObjectRef<game::CanvasTriggerZone> canvasTriggerZone; // may be none
    engine::ObjectRef<engine::BoxCollider> boxCollider;           // the area, a trigger
};

} // namespace game
