#pragma once
// The world-space canvas over a zone: its rectangle, a progress fill and a
// lock mark, with the amount delivered so far towards a maximum.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <cstdint>

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class TypeRegistry;
} // namespace engine

namespace game {

class CanvasTriggerZone : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    float BaseScale() const { return baseScale; }
    float BaseSize() const { return baseSize; }

    // Delivered over the maximum; 0 while no maximum is set.
    float Progress() const;
    // Adds `value` (negative lowers it) and moves the fill to the new share.
    void IncrementProgress(int value);
    // The fill only.
    void SetProgress(float progress);
    void SetMaxProgress(int value) { _maxProgress = value; }
    int32_t MaxProgress() const { return _maxProgress; }
    void Reset();

    float baseScale = 0.004f;
    float baseSize = 250.0f;
    engine::ObjectRef<engine::RectTransform> rectTransform;
    engine::ObjectRef<engine::Image> imageProgress;
    engine::ObjectRef<engine::SceneObject> lockGameObject; // shown while the zone's action is blocked
    int32_t AccumulatedProgressAmount = 0;

protected:
    template <class T> static void AddFields(T &type) {
        type.Field("baseScale", &CanvasTriggerZone::baseScale)
            .Field("baseSize", &CanvasTriggerZone::baseSize)
            .Field("rectTransform", &CanvasTriggerZone::rectTransform)
            .Field("imageProgress", &CanvasTriggerZone::imageProgress)
            .Field("lockGameObject", &CanvasTriggerZone::lockGameObject)
            .Field("_maxProgress", &CanvasTriggerZone::_maxProgress);
    }

private:
    int32_t _maxProgress = 0; // the amount that fills the canvas
};

} // namespace game
