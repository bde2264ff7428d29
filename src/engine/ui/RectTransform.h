#pragma once
// The rectangle of a UI object inside its parent's rectangle: anchors (as
// fractions of the parent's rectangle), a pivot (as a fraction of its own),
// the pivot's offset from the anchors' reference point and the size beyond
// the anchors' span. It drives the object's `Transform`: the transform's
// local x and y are derived from these values (z, rotation and scale stay
// the transform's own), so world matrices, tweens of scale and hierarchy
// queries all work as for any scene object. Moving the transform's local x
// or y directly shifts the anchored position by the same amount (the x and
// y a transform brings from content are replaced at the first refresh).
//
// Sibling order of the objects is the draw order: later siblings draw over
// earlier ones and are hit first.
//
// A change re-places the rectangles below at once, and a layout on the
// parent hears of it (it rebuilds in the next UI frame). A direct move of
// the transform is taken into the anchored position at the next refresh;
// `AnchoredPosition()` counts it before that.

#include "engine/scene/Component.h"
#include "engine/scene/SceneEvent.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>

namespace engine {

class TypeRegistry;

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
public:
    static void RegisterFields(TypeRegistry &registry);

    // Placement values; each setter re-places this object and its children.
    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    glm::vec2 Pivot() const { return _pivot; }
    glm::vec2 AnchoredPosition() const;
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(glm::vec2 value);
    void SetAnchorMax(glm::vec2 value);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 value);
    void SetAnchoredPosition(glm::vec2 value);
    void SetSizeDelta(glm::vec2 value);
    // Sets the size along one axis, keeping anchors and pivot.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Local position as the transform reads it (x, y through the anchored position).
    void SetLocalPosition(glm::vec3 position);

    // The rectangle in its own local space, relative to the pivot.
    UiRect Rect() const;
    glm::vec2 Size() const { return Rect().Size(); }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners();
    // Local placement of the pivot in the parent's space (what the transform gets).
    glm::vec2 ComputedLocalPosition() const;

    // The parent object's RectTransform; nullptr at a rectangle root, whose
    // transform is left as it is (only its size comes from the size delta).
    RectTransform *ParentRect() const;

    // Writes the derived placement into the transforms of this object and,
    // with `children`, of every rectangle below it; fires size changes.
    void Refresh(bool children = true);

    // Fires after a refresh in which the rectangle's size changed.
    SceneEvent<RectTransform &> &DimensionsChanged() { return _dimensionsChanged; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

private:
    friend class Canvas; // drives a screen-space root
    // Refreshes the ancestors first so this object's world matrix is current.
    void RefreshChain();
    void RefreshSelf();
    void RefreshChildren(SceneObject &object);
    // A setter's change: the parent's layout hears of it, then everything is re-placed.
    void Changed();
    // Marks the layout that places this rectangle (the parent's) for a rebuild.
    void MarkParentLayout() const;

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};
    std::optional<glm::vec2> _written; // the local x, y this component last gave the transform
    std::optional<glm::vec2> _lastSize;
    SceneEvent<RectTransform &> _dimensionsChanged;
};

} // namespace engine
