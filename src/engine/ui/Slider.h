#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along
// the slider's track (the parent of the fill or handle rectangle, else the
// slider's own rectangle). The fill rectangle's anchors span from the start
// to the value; the handle's anchors sit at the value.

#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneEvent.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

#include <functional>

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    using ListenerId = SceneEvent<float>::Id;

    static void RegisterFields(TypeRegistry &registry);

    ObjectRef<RectTransform> fillRect;
    ObjectRef<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool wholeNumbers = false;

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetRange(float min, float max);
    float Value() const;
    // Clamped to the range (and rounded with whole numbers); listeners hear a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float value);

    ListenerId AddListener(std::function<void(float)> listener) { return _valueChanged.Subscribe(std::move(listener)); }
    void RemoveListener(ListenerId id) { _valueChanged.Unsubscribe(id); }
    void RemoveAllListeners() { _valueChanged.Clear(); }

    void OnPointerDown(const PointerEventData &data) override { FollowPointer(data); }
    bool UsesDragThreshold() const override { return false; }
    void OnDrag(const PointerEventData &data) override { FollowPointer(data); }

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    float Clamp(float value) const;
    void Set(float value, bool notify);
    void FollowPointer(const PointerEventData &data);
    RectTransform *Track() const;
    void UpdateVisuals();

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 0.0f;
    SceneEvent<float> _valueChanged;
};

} // namespace engine
