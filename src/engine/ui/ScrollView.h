#pragma once
// A viewport onto a larger content rectangle, dragged along the enabled
// axes and held so the content never leaves a gap in the viewport (when the
// content is smaller, it rests where its pivot puts it). The normalised
// position is 0 at the bottom (left) end and 1 at the top (right) end. The
// renderer clips everything under the viewport to the viewport's rectangle.
// The content is a child of the viewport.

#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneEvent.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRect.h"

#include <functional>
#include <optional>

namespace engine {

class RectTransform;

class ScrollView : public Selectable, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    using ListenerId = SceneEvent<glm::vec2>::Id;

    static void RegisterFields(TypeRegistry &registry);

    ObjectRef<RectTransform> content;
    ObjectRef<RectTransform> viewport; // none: the scroll view's own rectangle
    bool horizontal = false;
    bool vertical = true;

    RectTransform *ViewRect() const;
    float VerticalNormalizedPosition();
    float HorizontalNormalizedPosition();
    // Clamped to 0..1.
    void SetVerticalNormalizedPosition(float value);
    void SetHorizontalNormalizedPosition(float value);
    // Moves the content back inside the limits.
    void Clamp();

    ListenerId AddListener(std::function<void(glm::vec2)> listener) {
        return _valueChanged.Subscribe(std::move(listener));
    }
    void RemoveAllListeners() { _valueChanged.Clear(); }

    void OnBeginDrag(const PointerEventData &data) override;
    void OnDrag(const PointerEventData &data) override;
    void OnEndDrag(const PointerEventData &data) override;

private:
    struct Bounds {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 Size() const { return max - min; }
    };
    // Both in the viewport's local space; the content's grown to the view
    // size where smaller, about its pivot.
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    float NormalizedPosition(int axis);
    void SetNormalizedPosition(int axis, float value);
    // The shift that brings the content back to the limits.
    glm::vec2 ClampOffset() const;
    void MoveContent(glm::vec2 delta);
    std::optional<glm::vec2> PointerInView(const PointerEventData &data) const;

    std::optional<glm::vec2> _dragStartPointer;
    glm::vec2 _dragStartContent{0.0f};
    SceneEvent<glm::vec2> _valueChanged;
};

} // namespace engine
