#pragma once
// One castle of the three-dimensional travel map: its enemy and player looks,
// a selection marker, a border drawn by a spline morph and a row of stars.
// Any of them may be missing.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneObject.h"

namespace game {

class UiStarsView;

class CastleMapView final : public engine::Component {
public:
    engine::ObjectRef<engine::SceneObject> enemyView;
    engine::ObjectRef<engine::SceneObject> playerView;
    engine::ObjectRef<engine::SceneObject> canvasSelectRoot;
    engine::ObjectRef<engine::SceneObject> borderRoot; // carries the border's spline morph
    engine::ObjectRef<UiStarsView> stars;
};

} // namespace game
