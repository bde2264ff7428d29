/*
 * Moves a content rectangle under a viewport, either by dragging or by a normalised position per
 * axis. Both ways measure the two rectangles as boxes in the viewport's local space, and the
 * content's box is first grown to at least the view's size, so short content needs little special
 * handling. A drag stores the pointer and the content position at its start, and each later drag
 * event works out the content's place from those two, then corrects it with the clamp offset.
 * Listeners receive the horizontal and vertical normalised positions once the content has been
 * moved.
 */
#include "engine/ui/ScrollView.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Offsets below this are rounding, not a gap.
constexpr float kClampSlack = 0.001f;
} // namespace

void ScrollView::RegisterFields(TypeRegistry &registry) {
    registry.Type<ScrollView>("ScrollView")
        .Base<Selectable>()
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical);
}

RectTransform *ScrollView::ViewRect() const {
    RectTransform *view = viewport.Get();
    return view != nullptr ? view : Rect();
}

ScrollView::Bounds ScrollView::ViewBounds() const {
    RectTransform *view = ViewRect();
    if (view == nullptr)
        return {};
    UiRect rect = view->Rect();
    return {rect.Min(), rect.Max()};
}

ScrollView::Bounds ScrollView::ContentBounds() const {
    RectTransform *view = ViewRect();
    RectTransform *list = content.Get();
    if (view == nullptr || list == nullptr)
        return {};
    view->WorldCorners();
    // Starts inside out, so the first corner sets both ends and the rest can only widen the box.
    Bounds bounds{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (const glm::vec3 &corner : list->WorldCorners()) {
        glm::vec2 local(view->GetTransform().InverseTransformPoint(corner));
        bounds.min = glm::min(bounds.min, local);
        bounds.max = glm::max(bounds.max, local);
    }
    Bounds viewBounds = ViewBounds();
    // With a view 100 high, content 40 high and a pivot y of 1, the excess is 60: min drops by 60
    // and max stays, so the grown box matches the view when the content touches its top.
    glm::vec2 excess = viewBounds.Size() - bounds.Size();
    glm::vec2 pivot = list->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0.0f) {
            bounds.min[axis] -= excess[axis] * pivot[axis];
            bounds.max[axis] += excess[axis] * (1.0f - pivot[axis]);
        }
    }
    return bounds;
}

float ScrollView::NormalizedPosition(int axis) {
    Bounds view = ViewBounds();
    Bounds list = ContentBounds();
    float hidden = list.Size()[axis] - view.Size()[axis];
    // Nothing to scroll, so dividing by `hidden` would blow up; the answer is just one end or the
    // other.
    if (hidden <= kClampSlack)
        return view.min[axis] > list.min[axis] + kClampSlack ? 1.0f : 0.0f;
    // Content 300 high in a view 100 high hides 200; with its lower edge 50 below the view's, the
    // position is 0.25.
    return (view.min[axis] - list.min[axis]) / hidden;
}

void ScrollView::SetNormalizedPosition(int axis, float value) {
    Bounds view = ViewBounds();
    Bounds list = ContentBounds();
    float hidden = list.Size()[axis] - view.Size()[axis];
    // The inverse of NormalizedPosition: 0.25 with 200 hidden puts the content's lower edge 50
    // below the view's. When nothing is hidden, every value asks for the same resting place.
    float wantedMin = view.min[axis] - std::clamp(value, 0.0f, 1.0f) * std::max(hidden, 0.0f);
    glm::vec2 delta(0.0f);
    delta[axis] = wantedMin - list.min[axis];
    MoveContent(delta);
}

float ScrollView::VerticalNormalizedPosition() {
    return NormalizedPosition(1);
}
float ScrollView::HorizontalNormalizedPosition() {
    return NormalizedPosition(0);
}
void ScrollView::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition(1, value);
}
void ScrollView::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition(0, value);
}

glm::vec2 ScrollView::ClampOffset() const {
    Bounds view = ViewBounds();
    Bounds list = ContentBounds();
    glm::vec2 offset(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        // A negative minOffset is a gap at the low end, a positive maxOffset a gap at the high
        // end. A view of 0..100 and content of 20..320 give minOffset -20, so the content shifts
        // down by 20.
        float minOffset = view.min[axis] - list.min[axis];
        float maxOffset = view.max[axis] - list.max[axis];
        if (minOffset < -kClampSlack)
            offset[axis] = minOffset;
        else if (maxOffset > kClampSlack)
            offset[axis] = maxOffset;
    }
    return offset;
}

void ScrollView::Clamp() {
    glm::vec2 offset = ClampOffset();
    if (offset != glm::vec2(0.0f))
        MoveContent(offset);
}

void ScrollView::MoveContent(glm::vec2 delta) {
    RectTransform *list = content.Get();
    RectTransform *view = ViewRect();
    if (list == nullptr || view == nullptr || delta == glm::vec2(0.0f))
        return;
    // The delta is in viewport units; the content moves in its parent's.
    Transform *parent = list->GetTransform().Parent();
    // Goes through world space as a vector, so scale and rotation between the two spaces count but
    // their positions do not.
    glm::vec3 worldDelta = view->GetTransform().TransformVector({delta.x, delta.y, 0.0f});
    glm::vec2 parentDelta =
        parent != nullptr ? glm::vec2(parent->InverseTransformVector(worldDelta)) : glm::vec2(worldDelta);
    list->SetAnchoredPosition(list->AnchoredPosition() + parentDelta);
    _valueChanged.Invoke({HorizontalNormalizedPosition(), VerticalNormalizedPosition()});
}

std::optional<glm::vec2> ScrollView::PointerInView(const PointerEventData &data) const {
    RectTransform *view = ViewRect();
    if (view == nullptr || data.IsEmpty())
        return std::nullopt;
    return ui_space::ScreenToLocal(*view, data.position);
}

void ScrollView::OnBeginDrag(const PointerEventData &data) {
    // From where the finger went down, so the content keeps under it past the drag threshold.
    PointerEventData start = data;
    start.position = data.pressPosition;
    // Left empty when the control is not interactable, which makes OnDrag ignore the whole gesture
    // until the next begin.
    _dragStartPointer = IsInteractable() ? PointerInView(start) : std::nullopt;
    if (RectTransform *list = content.Get())
        _dragStartContent = list->AnchoredPosition();
}

void ScrollView::OnDrag(const PointerEventData &data) {
    if (!_dragStartPointer || !IsInteractable())
        return;
    std::optional<glm::vec2> pointer = PointerInView(data);
    RectTransform *list = content.Get();
    if (!pointer || list == nullptr)
        return;
    glm::vec2 moved = *pointer - *_dragStartPointer;
    if (!horizontal)
        moved.x = 0.0f;
    if (!vertical)
        moved.y = 0.0f;
    // From the drag's start, so clamping at an end does not drift the grip.
    glm::vec2 wanted = _dragStartContent + moved;
    // Kept from before the write, so a drag held against an end, which lands where it already was,
    // raises no event.
    glm::vec2 now = list->AnchoredPosition();
    // Written unclamped first because ClampOffset measures the content where it currently stands.
    list->SetAnchoredPosition(wanted);
    glm::vec2 offset = ClampOffset();
    if (!horizontal)
        offset.x = 0.0f;
    if (!vertical)
        offset.y = 0.0f;
    list->SetAnchoredPosition(list->AnchoredPosition() + offset);
    if (list->AnchoredPosition() != now)
        _valueChanged.Invoke({HorizontalNormalizedPosition(), VerticalNormalizedPosition()});
}

void ScrollView::OnEndDrag(const PointerEventData &) {
    _dragStartPointer.reset();
}

} // namespace engine
