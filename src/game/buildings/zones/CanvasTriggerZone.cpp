/*
 * Counts a delivered amount towards a maximum and mirrors the share in the fill image, if one is
 * set.
 */
#include "game/buildings/zones/CanvasTriggerZone.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

void CanvasTriggerZone::RegisterType(engine::TypeRegistry &registry) {
    auto type = registry.Type<CanvasTriggerZone>("CanvasTriggerZone");
    AddFields(type);
}

float CanvasTriggerZone::Progress() const {
    // No maximum yet: an empty canvas rather than a NaN or infinite share.
    if (_maxProgress <= 0)
        return 0.0f;
    // Converted before dividing, since integer division would drop the fraction: 30 of 120 gives
    // 0.25. The share is not capped, so 150 of 120 gives 1.25.
    return static_cast<float>(AccumulatedProgressAmount) / static_cast<float>(_maxProgress);
}

void CanvasTriggerZone::IncrementProgress(int value) {
    AccumulatedProgressAmount += value;
    SetProgress(Progress());
}

void CanvasTriggerZone::SetProgress(float progress) {
    if (engine::Image *image = imageProgress.Get())
        image->SetFillAmount(progress);
}

void CanvasTriggerZone::Reset() {
    // The maximum is kept, so counting can start again towards the same amount.
    AccumulatedProgressAmount = 0;
    SetProgress(0.0f);
}

} // namespace game
