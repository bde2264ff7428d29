/*
 * Converts between a pointer on the track, a fraction from 0 to 1 and a value in the range.
 * Pointer presses and drags become a fraction, then a value, and end in Set, as the other setters
 * do; Set stores the value, moves the anchors and then tells listeners. Reversed directions are
 * handled only at the two ends, when reading the pointer and when placing the anchors, so the
 * fraction itself runs from minimum to maximum throughout.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool IsReversed(SliderDirection direction) {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

int AxisOf(SliderDirection direction) {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

} // namespace

void Slider::RegisterFields(TypeRegistry &registry) {
    registry.Enum<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                                       {"RightToLeft", SliderDirection::RightToLeft},
                                                       {"BottomToTop", SliderDirection::BottomToTop},
                                                       {"TopToBottom", SliderDirection::TopToBottom}});
    registry.Type<Slider>("Slider")
        .Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("minValue", &Slider::_minValue)
        .Field("maxValue", &Slider::_maxValue)
        .Field("value", &Slider::_value);
}

void Slider::SetRange(float min, float max) {
    _minValue = min;
    _maxValue = max;
    // Fits the stored value to the new range and notifies if that changes it: 8 under a new range
    // of 0..5 becomes 5.
    Set(_value, true);
}

float Slider::Clamp(float value) const {
    // A range may be given backwards; std::clamp needs its low bound not above its high one.
    float low = std::min(_minValue, _maxValue);
    float high = std::max(_minValue, _maxValue);
    float clamped = std::clamp(value, low, high);
    return wholeNumbers ? std::round(clamped) : clamped;
}

float Slider::Value() const {
    // Clamped on reading too, since `wholeNumbers` is public and can change without passing
    // through Set.
    return Clamp(_value);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Set(float value, bool notify) {
    float clamped = Clamp(value);
    bool changed = clamped != _value;
    // Stored and shown before listeners run, so they see the new state; one that sets the same
    // value again raises no further event.
    _value = clamped;
    UpdateVisuals();
    if (changed && notify)
        _valueChanged.Invoke(clamped);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero.
    if (_maxValue == _minValue)
        return 0.0f;
    // Also holds for a backwards range: 7.5 between 10 and 0 is -2.5 / -10 = 0.25.
    return std::clamp((Value() - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(_minValue + (_maxValue - _minValue) * value);
}

RectTransform *Slider::Track() const {
    // Anchors are fractions of the parent's rectangle, so measuring the pointer in that same
    // rectangle puts the handle under it.
    for (RectTransform *part : {fillRect.Get(), handleRect.Get()}) {
        if (part != nullptr) {
            if (RectTransform *parent = part->ParentRect())
                return parent;
        }
    }
    return Rect();
}

void Slider::FollowPointer(const PointerEventData &data) {
    if (!IsInteractable() || data.IsEmpty())
        return;
    RectTransform *track = Track();
    if (track == nullptr)
        return;
    std::optional<glm::vec2> local = ui_space::ScreenToLocal(*track, data.position);
    if (!local)
        return;
    int axis = AxisOf(direction);
    UiRect rect = track->Rect();
    float size = rect.Size()[axis];
    if (size <= 0.0f)
        return;
    // On a track starting at -100 and 200 long, a pointer at 50 gives 0.75, or 0.25 when the
    // direction is reversed.
    float t = std::clamp(((*local)[axis] - rect.Min()[axis]) / size, 0.0f, 1.0f);
    SetNormalizedValue(IsReversed(direction) ? 1.0f - t : t);
}

void Slider::UpdateVisuals() {
    int axis = AxisOf(direction);
    float t = NormalizedValue();
    if (RectTransform *fill = fillRect.Get()) {
        // Only the sliding axis is rewritten; the other keeps its anchors. At 0.25 reversed, the
        // fill spans 0.75..1 and the handle sits at 0.75.
        glm::vec2 min = fill->AnchorMin();
        glm::vec2 max = fill->AnchorMax();
        if (IsReversed(direction)) {
            min[axis] = 1.0f - t;
            max[axis] = 1.0f;
        } else {
            min[axis] = 0.0f;
            max[axis] = t;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform *handle = handleRect.Get()) {
        glm::vec2 min = handle->AnchorMin();
        glm::vec2 max = handle->AnchorMax();
        min[axis] = max[axis] = IsReversed(direction) ? 1.0f - t : t;
        handle->SetAnchors(min, max);
    }
}

} // namespace engine
