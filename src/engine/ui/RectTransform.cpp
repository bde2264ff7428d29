/*
 * Derives a transform's local x and y from anchors, pivot, anchored position and size delta, and
 * carries each change to the rectangles below. The setters store their value and end in Changed(),
 * which marks the parent's layout and refreshes this object with its subtree. `_written` holds the
 * x and y last given to the transform, so a difference found later is a direct move and is added
 * to the anchored position. Sizes are worked out through the parents on each call and not cached
 * for reading; `_lastSize` only serves to detect a change.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/LayoutGroups.h"

#include <vector>

namespace engine {

void RectTransform::RegisterFields(TypeRegistry &registry) {
    registry.Type<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::_anchorMin)
        .Field("anchorMax", &RectTransform::_anchorMax)
        .Field("pivot", &RectTransform::_pivot)
        .Field("anchoredPosition", &RectTransform::_anchoredPosition)
        .Field("sizeDelta", &RectTransform::_sizeDelta);
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    _anchorMin = value;
    Changed();
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    _anchorMax = value;
    Changed();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    _anchorMin = min;
    _anchorMax = max;
    Changed();
}

void RectTransform::SetPivot(glm::vec2 value) {
    _pivot = value;
    Changed();
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    RefreshSelf(); // take in any direct move of the transform first, so it is not counted twice
    _anchoredPosition = value;
    Changed();
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    _sizeDelta = value;
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int i = axis == RectAxis::Horizontal ? 0 : 1;
    RectTransform *parent = ParentRect();
    float parentSize = parent != nullptr ? parent->Size()[i] : 0.0f;
    _sizeDelta[i] = size - parentSize * (_anchorMax[i] - _anchorMin[i]);
    Changed();
}

void RectTransform::SetLocalPosition(glm::vec3 position) {
    if (ParentRect() == nullptr) {
        GetTransform().SetLocalPosition(position);
        return;
    }
    // Takes in a pending direct move, so that the difference below is measured from the current
    // placement.
    RefreshSelf();
    glm::vec2 computed = ComputedLocalPosition();
    _anchoredPosition += glm::vec2(position) - computed;
    // Only z is written here. Writing the new x and y too would make the refresh in Changed() see
    // a direct move and add the shift a second time.
    GetTransform().SetLocalPosition(
        glm::vec3(GetTransform().LocalPosition().x, GetTransform().LocalPosition().y, position.z));
    Changed();
}

glm::vec2 RectTransform::AnchoredPosition() const {
    if (!_written)
        return _anchoredPosition;
    glm::vec3 local = GetTransform().LocalPosition();
    return _anchoredPosition + (glm::vec2(local) - *_written);
}

void RectTransform::OnEnable() {
    Refresh();
    MarkParentLayout();
}

void RectTransform::OnDisable() {
    MarkParentLayout();
}

void RectTransform::OnParentChanged() {
    Refresh();
    MarkParentLayout();
}

void RectTransform::Changed() {
    MarkParentLayout();
    Refresh();
}

void RectTransform::MarkParentLayout() const {
    if (const Transform *parent = GetTransform().Parent()) {
        if (auto *layout = parent->GameObject().GetComponent<LayoutGroup>())
            layout->MarkDirty();
    }
}

RectTransform *RectTransform::ParentRect() const {
    Transform *parent = GetTransform().Parent();
    return parent != nullptr ? parent->GameObject().GetComponent<RectTransform>() : nullptr;
}

// Places the origin at the pivot: a 200 by 100 rectangle with pivot (0.5, 0) gives x = -100, y =
// 0. The parent's size is found the same way, recursively up to the rectangle root.
UiRect RectTransform::Rect() const {
    RectTransform *parent = ParentRect();
    glm::vec2 parentSize = parent != nullptr ? parent->Size() : glm::vec2(0.0f);
    glm::vec2 size = parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
    return UiRect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::ComputedLocalPosition() const {
    RectTransform *parent = ParentRect();
    UiRect parentRect = parent != nullptr ? parent->Rect() : UiRect{};
    // The anchors' reference point is the pivot's fraction of the way between them: anchors 0 and
    // 1 with pivot 0.5 give 0.5. In a parent 400 wide with a centred pivot, that is -200 + 400 *
    // 0.5 = 0, plus the anchored position.
    glm::vec2 reference = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return parentRect.Min() + parentRect.Size() * reference + _anchoredPosition;
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() {
    RefreshChain();
    UiRect rect = Rect();
    const Transform &transform = GetTransform();
    return {transform.TransformPoint({rect.x, rect.y, 0.0f}),
            transform.TransformPoint({rect.x, rect.y + rect.height, 0.0f}),
            transform.TransformPoint({rect.x + rect.width, rect.y + rect.height, 0.0f}),
            transform.TransformPoint({rect.x + rect.width, rect.y, 0.0f})};
}

void RectTransform::RefreshChain() {
    std::vector<RectTransform *> chain;
    for (RectTransform *at = this; at != nullptr; at = at->ParentRect())
        chain.push_back(at);
    // The list runs from this object up to the root, so it is walked backwards. RefreshSelf leaves
    // siblings alone and fires no size change.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->RefreshSelf();
}

void RectTransform::RefreshSelf() {
    // A rectangle root (a world-space canvas over a building) keeps the placement its transform has.
    if (ParentRect() == nullptr) {
        // With no remembered write, the first refresh under a rectangle parent replaces x and y
        // instead of taking the gap for a move.
        _written.reset();
        return;
    }
    Transform &transform = GetTransform();
    glm::vec3 local = transform.LocalPosition();
    if (_written && (local.x != _written->x || local.y != _written->y)) {
        // If 10 was written and the transform now reads 25, the anchored position grows by 15.
        _anchoredPosition += glm::vec2(local) - *_written;
    }
    glm::vec2 position = ComputedLocalPosition();
    transform.SetLocalPosition({position.x, position.y, local.z});
    _written = position;
}

void RectTransform::Refresh(bool children) {
    RefreshSelf();
    glm::vec2 size = Size();
    // The first refresh has no earlier size to compare with, so it reports no change. The new size
    // is stored before the event fires, so a listener that refreshes again does not set off the
    // same change.
    bool sizeChanged = _lastSize.has_value() && *_lastSize != size;
    _lastSize = size;
    if (children)
        RefreshChildren(GameObject());
    if (sizeChanged) {
        // A layout here arranges in the new size; one on the parent may place its children anew.
        if (auto *layout = GetComponent<LayoutGroup>())
            layout->MarkDirty();
        MarkParentLayout();
        _dimensionsChanged.Invoke(*this);
    }
}

// Goes through objects without a rectangle to reach those further down. Where a rectangle is
// found, its own Refresh continues the descent.
void RectTransform::RefreshChildren(SceneObject &object) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject &child = object.ChildAt(i);
        if (auto *rect = child.GetComponent<RectTransform>())
            rect->Refresh(true);
        else
            RefreshChildren(child);
    }
}

} // namespace engine
