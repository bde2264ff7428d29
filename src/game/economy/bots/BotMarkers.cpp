/*
 * Readies a bot marker for later display: gives it a canvas, records it, hides it and has its
 * texts localized.
 */
#include "game/economy/bots/BotMarkers.h"

#include "game/core/ecs/GameEntity.h"
#include "game/ui_framework/ILocalizationSetter.h"
#include "game/ui_framework/UiViewCanvasParent.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace game {

void PrepareBotMarker(UiViewCanvasParent *marker, std::vector<UiViewCanvasParent *> &prepared,
                      ILocalizationSetter *localizationSetter) {
    if (marker == nullptr)
        return;
    engine::Transform *parent = marker->GetTransform().Parent();
    // Looks for the canvas on the direct parent only; a marker without a parent gets null.
    marker->SetCanvas(parent != nullptr ? parent->GameObject().GetComponent<engine::Canvas>() : nullptr);
    prepared.push_back(marker);
    marker->GameObject().SetActive(false);
    // The setter is optional; without it the marker is still prepared.
    if (localizationSetter != nullptr)
        localizationSetter->InitLocalizable(marker);
}

} // namespace game
