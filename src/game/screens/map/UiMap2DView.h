#pragma once
// The islands map: a vertical scroll of backgrounds, each with its castles,
// the templates of a castle slot, its markers and stars, and the defaults
// used when the map table names a piece that does not exist.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"
#include "engine/tween/Ease.h"

#include <array>

namespace engine {
class ScrollView;
class SceneObject;
class Template;
class TypeRegistry;
class VerticalLayout;
} // namespace engine

namespace game {

class UiMap2DView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    const engine::Template *uiMapCastleViewPrefab = nullptr;
    const engine::Template *uiMapAttackViewPrefab = nullptr;
    const engine::Template *uiMapAttackHardViewPrefab = nullptr;
    const engine::Template *uiStarsViewPrefab = nullptr;
    engine::ObjectRef<engine::SceneObject> rootBackgrounds;
    engine::ObjectRef<engine::ScrollView> scrollRect;
    engine::ObjectRef<engine::VerticalLayout> verticalLayoutGroup;
    const engine::Template *defaultConnector = nullptr;
    const engine::Template *defaultBackground = nullptr;
    const engine::Template *defaultCastleVisual = nullptr;
    // The default castle ground of castle slots 0 to 4.
    const engine::Template *defaultCastleBgVisual1 = nullptr;
    const engine::Template *defaultCastleBgVisual2 = nullptr;
    const engine::Template *defaultCastleBgVisual3 = nullptr;
    const engine::Template *defaultCastleBgVisual4 = nullptr;
    const engine::Template *defaultCastleBgVisual5 = nullptr;
    float durationScrollToUnlockCastle = 1.0f;
    engine::Ease typeScroll = engine::Ease::InOutBack;
    float durationFinalDelayWithUnlockCastle = 1.5f;

    // The default ground of a castle slot; none past slot 4.
    const engine::Template *DefaultCastleBgVisual(int slot) const;
};

} // namespace game
