#pragma once
// The parts of the zone canvases in the world: plain records whose fields
// the templates set and the zone canvas components hold as their view.

#include "engine/scene/ObjectRef.h"

namespace engine {
class Image;
class SceneObject;
class Text;
class TypeRegistry;
} // namespace engine

namespace game {

// The collect zone: its caption and the produced currency's icon.
struct UiCanvasCollectView {
    engine::ObjectRef<engine::Text> textTriggerZone;
    engine::ObjectRef<engine::Image> imageIcon;
};

// The ballista's machine zone: free or paid shot, its icons, cooldown and
// activation progress.
struct UiCanvasMachineView {
    engine::ObjectRef<engine::SceneObject> rewardedRoot;
    engine::ObjectRef<engine::SceneObject> freeRoot;
    engine::ObjectRef<engine::SceneObject> rootIconCurrencyVideo;
    engine::ObjectRef<engine::SceneObject> rootIconCurrencyTicket;
    engine::ObjectRef<engine::SceneObject> rootLoaderAd;
    engine::ObjectRef<engine::Text> textCooldown;
    engine::ObjectRef<engine::Image> imageProgressBarZone;
};

// The upgrade zone's price and rank, set on templates only.
struct UiCanvasUpgradeView {
    engine::ObjectRef<engine::Text> textCurrencyAmount;
    engine::ObjectRef<engine::Image> iconCurrency;
    engine::ObjectRef<engine::Image> iconRank;
    engine::ObjectRef<engine::Text> textRank;
};

// A build count and icon; no canvas holds it.
struct UiCanvasBuildView {
    engine::ObjectRef<engine::Text> textCount;
    engine::ObjectRef<engine::Image> imageIcon;
};

void RegisterCanvasViewRows(engine::TypeRegistry &registry);

} // namespace game
